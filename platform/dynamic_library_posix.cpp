/*
 * Wraps the dl functions: a DynamicLibrary owns one handle from constructor to destructor, and its
 * lookups give null when the load failed.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace zf {

DynamicLibrary::DynamicLibrary(const std::string& path) {
  // RTLD_NOW makes unresolved functions fail the load here, not at their first call.
  handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
  }
}

DynamicLibrary::~DynamicLibrary() {
  if (handle) dlclose(handle);
}

void* DynamicLibrary::Function(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

void* LoadedLibraryFunction(const char* file, const char* name) {
  void* loaded = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
  if (!loaded) return nullptr;
  void* function = dlsym(loaded, name);
  dlclose(loaded);  // drops only the reference RTLD_NOLOAD took
  return function;
}

std::string StdcallExportName(const char* name, int) { return name; }

std::string SharedLibraryFileName(const char* stem) { return std::string("lib") + stem + ".so"; }

std::string ExecutableFolder() {
  char path[PATH_MAX];
  // readlink writes no terminator, so the returned length bounds the string.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string executable(path, static_cast<size_t>(length));
  // "/opt/app/run" gives "/opt/app/"; the + 1 keeps the separator.
  return executable.substr(0, executable.rfind('/') + 1);
}

}  // namespace zf
