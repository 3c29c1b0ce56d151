#ifndef ZF_TOOLS_ZFPIPE_HOST_LIBRARY_H_
#define ZF_TOOLS_ZFPIPE_HOST_LIBRARY_H_

#include <string>

#include "host/host_api.h"
#include "platform/dynamic_library.h"

namespace zf {

// The six functions of the frame server, found by their exported names.
struct HostFunctions {
  decltype(&aac_initial) initial = nullptr;
  decltype(&aac_connect) connect = nullptr;
  decltype(&aac_transfer) transfer = nullptr;
  decltype(&aac_getframe) getframe = nullptr;
  decltype(&aac_disconnect) disconnect = nullptr;
  decltype(&aac_log) log = nullptr;
};

// The frame server loaded as a host loads it. Unloaded at destruction.
class HostLibrary {
 public:
  explicit HostLibrary(const std::string& path);

  // True when the library loaded and exports all six functions; otherwise
  // Error() says what is missing.
  bool Ready() const { return error.empty(); }
  const std::string& Error() const { return error; }
  const HostFunctions& Functions() const { return functions; }

  // Where the library is looked for without --library: beside zfpipe.
  static std::string DefaultPath();

 private:
  DynamicLibrary library;
  HostFunctions functions;
  std::string error;
};

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_HOST_LIBRARY_H_
