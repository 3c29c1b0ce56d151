#ifndef ZF_PLATFORM_DYNAMIC_LIBRARY_H_
#define ZF_PLATFORM_DYNAMIC_LIBRARY_H_

// Loading a library at run time the way a host does: LoadLibraryA and
// GetProcAddress on Windows, dlopen and dlsym elsewhere, and the names the
// two platforms give the same files and functions.

#include <string>

namespace zf {

class DynamicLibrary {
 public:
  // Loads the library at `path` (a path with a folder also finds the DLLs
  // the library imports in that folder); on failure Loaded() is false and Error()
  // holds the system's reason.
  explicit DynamicLibrary(const std::string& path);
  ~DynamicLibrary();  // unloads it
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool Loaded() const { return handle != nullptr; }
  const std::string& Error() const { return error; }

  // The address of the export `name`, spelt as the export table has it
  // (see StdcallExportName), or null when there is none.
  void* Function(const char* name) const;

 private:
  void* handle = nullptr;
  std::string error;
};

// The exported name of a function of the standard calling convention whose
// arguments take `argument_bytes` bytes: "_name@N" on 32-bit Windows, the
// plain name elsewhere.
std::string StdcallExportName(const char* name, int argument_bytes);

// The file name of the shared library `stem`: "stem.dll" on Windows,
// "libstem.so" elsewhere.
std::string SharedLibraryFileName(const char* stem);

// The export `name` of the library `file` (its file name, as
// SharedLibraryFileName gives it) when that library is already loaded into
// the process; null when it is not loaded or lacks the export. Loads and
// unloads nothing.
void* LoadedLibraryFunction(const char* file, const char* name);

// The folder of the running executable, ending in a separator; empty when
// the system cannot tell.
std::string ExecutableFolder();

}  // namespace zf

#endif  // ZF_PLATFORM_DYNAMIC_LIBRARY_H_
