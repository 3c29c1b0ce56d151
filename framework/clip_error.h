#ifndef ZF_FRAMEWORK_CLIP_ERROR_H_
#define ZF_FRAMEWORK_CLIP_ERROR_H_

namespace zf {

// The framework's exception. It carries a pointer to a zero-terminated
// message that outlives it (a fixed text). The exported entry points catch it
// and turn it into a failed call whose last-error text is the message.
struct ClipError {
  const char* message;
};

}  // namespace zf

#endif  // ZF_FRAMEWORK_CLIP_ERROR_H_
