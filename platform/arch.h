#ifndef ZF_PLATFORM_ARCH_H_
#define ZF_PLATFORM_ARCH_H_

// The one switch between x86 builds (32- and 64-bit), which detect processor
// features and may run vector kernels, and every other architecture, whose
// flag word is 0 so that every kernel takes its plain form.
#if defined(__i386__) || defined(__x86_64__)
#define ZF_ARCH_X86 1
#else
#define ZF_ARCH_X86 0
#endif

#endif  // ZF_PLATFORM_ARCH_H_
