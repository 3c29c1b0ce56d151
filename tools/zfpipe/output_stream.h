#ifndef ZF_TOOLS_ZFPIPE_OUTPUT_STREAM_H_
#define ZF_TOOLS_ZFPIPE_OUTPUT_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zf {

// A file, or standard output for "-", written in binary, in whole units (a
// header, a frame, a run of samples) marked by Commit(). Writes are
// gathered in a buffer of its own, so that after a failure nothing of the
// failed unit is left to reach the file later. The first failure
// is kept: later writes do nothing, and Close() reports it. A reader that
// has gone away is reported as "output closed".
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

  // What was written so far ends a unit: it is pushed out to the file, so
  // that a later failure can cut the file back to here. False when it
  // cannot be written.
  bool Commit();

  // Bytes written up to the last successful Commit().
  int64_t Committed() const { return committed; }

  // Drops what was written since the last Commit(): what is still gathered,
  // and what reached the file, where the file can be cut (not a pipe or a
  // device). Writing on is for nothing after it; Close() follows.
  void CutToCommitted();

  // Writes `bytes` over the start of the file, where it can seek (a file,
  // or standard output redirected to one); a pipe keeps what it was sent.
  // False when it was not written.
  bool RewriteStart(const std::string& bytes);

  // Flushes and closes; false, with the reason in Error(), when any write
  // or the close failed.
  bool Close();

 private:
  void Fail(const char* what);
  void Send(const void* data, size_t bytes);
  void Flush();

  std::string name;
  std::FILE* file = nullptr;
  bool standard_output = false;
  int64_t written = 0;
  int64_t committed = 0;
  std::vector<char> pending;
  std::string error;
};

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_OUTPUT_STREAM_H_
