#ifndef ZF_TOOLS_ZFPIPE_OUTPUT_STREAM_H_
#define ZF_TOOLS_ZFPIPE_OUTPUT_STREAM_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace zf {

// A file, or standard output for "-", written in binary. The first failure
// is kept: later writes do nothing, and Close() reports it.
class OutputStream {
 public:
  // Opens (creates or truncates) `path`; check Good().
  explicit OutputStream(const std::string& path);
  ~OutputStream();
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  bool Good() const { return error.empty(); }
  const std::string& Error() const { return error; }

  void Write(const void* data, size_t bytes);

  // Flushes and closes; false, with the reason in Error(), when any write
  // or the close failed.
  bool Close();

 private:
  void Fail(const char* what);

  std::string name;
  std::FILE* file = nullptr;
  bool standard_output = false;
  std::string error;
};

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_OUTPUT_STREAM_H_
