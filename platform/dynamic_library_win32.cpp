/*
 * Wraps the Windows loader: a DynamicLibrary owns one module handle, released in its destructor,
 * and a failed load leaves the handle null and a readable reason in the error text. The free
 * functions need no such object.
 */
#include "platform/dynamic_library.h"

#include <windows.h>

namespace zf {
namespace {

// System messages end in a line break, trimmed here so the text can close a longer message. A code
// without a message gives its number, such as "error 5".
std::string SystemErrorText(DWORD code) {
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      text, sizeof text, nullptr);
  std::string result(text, length);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) {
    result.pop_back();
  }
  return result.empty() ? "error " + std::to_string(code) : result;
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& path) {
  // A library named with its folder finds the DLLs it imports in that
  // folder too, not only beside the program (the flag needs a full path).
  char full[MAX_PATH];
  // When the buffer is too small the result is the size needed, so a length of MAX_PATH or more
  // means no usable full path, and the plain load is used.
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  const bool in_folder = path.find_first_of("\\/") != std::string::npos && length > 0 && length < sizeof full;
  handle = in_folder ? LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH) : LoadLibraryA(path.c_str());
  if (!handle) error = "cannot load " + path + ": " + SystemErrorText(GetLastError());
}

DynamicLibrary::~DynamicLibrary() {
  if (handle) FreeLibrary(static_cast<HMODULE>(handle));
}

void* DynamicLibrary::Function(const char* name) const {
  if (!handle) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void* LoadedLibraryFunction(const char* file, const char* name) {
  // GetModuleHandleA takes no reference, so there is nothing to release.
  const HMODULE loaded = GetModuleHandleA(file);
  return loaded ? reinterpret_cast<void*>(GetProcAddress(loaded, name)) : nullptr;
}

std::string StdcallExportName(const char* name, int argument_bytes) {
  // "aac_log" with 8 argument bytes gives "_aac_log@8".
  return "_" + std::string(name) + "@" + std::to_string(argument_bytes);
}

std::string SharedLibraryFileName(const char* stem) { return std::string(stem) + ".dll"; }

std::string ExecutableFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // A result equal to the buffer size means the path was cut.
  if (length == 0 || length >= sizeof path) return "";
  const std::string executable(path, length);
  return executable.substr(0, executable.find_last_of("\\/") + 1);
}

}  // namespace zf
