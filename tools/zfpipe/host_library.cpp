/*
 * Loads the frame server library and looks up its functions by exported name, leaving the first
 * problem met in the error text that Ready() tests.
 */
#include "tools/zfpipe/host_library.h"

namespace zf {
namespace {

template <typename Function>
void Bind(const DynamicLibrary& library, const char* name, int argument_bytes, Function* function,
          std::string* error) {
  // The byte count goes into the name looked up, so it must change together with the function's
  // parameters.
  const std::string exported = StdcallExportName(name, argument_bytes);
  *function = reinterpret_cast<Function>(library.Function(exported.c_str()));
  // Later misses don't replace the first, and binding goes on regardless.
  if (!*function && error->empty()) *error = "the library exports no " + exported;
}

}  // namespace

HostLibrary::HostLibrary(const std::string& path) : library(path) {
  if (!library.Loaded()) {
    error = library.Error();
    return;
  }
  Bind(library, "aac_initial", 0, &functions.initial, &error);
  Bind(library, "aac_connect", 12, &functions.connect, &error);
  Bind(library, "aac_transfer", 16, &functions.transfer, &error);
  Bind(library, "aac_getframe", 16, &functions.getframe, &error);
  Bind(library, "aac_disconnect", 8, &functions.disconnect, &error);
  Bind(library, "aac_log", 8, &functions.log, &error);
}

std::string HostLibrary::DefaultPath() { return ExecutableFolder() + SharedLibraryFileName("zarfoaac"); }

}  // namespace zf
