/*
 * Bytes gather in pending and reach the file through Send when the buffer would overflow, at
 * Commit or at Close. The first failure is stored in error, and from then on Write and Send do
 * nothing. Each unit has to end with Commit, because CutToCommitted goes back to the byte count
 * stored by the last one that succeeded.
 */
#include "tools/zfpipe/output_stream.h"

#include <cerrno>
#include <cstring>

#include "platform/binary_stream.h"

namespace zf {
namespace {

// Rows of a few kilobytes each: gathering them saves most of the system calls.
constexpr size_t WRITE_BUFFER_BYTES = 1 << 20;

}  // namespace

OutputStream::OutputStream(const std::string& path) : name(path == "-" ? "standard output" : path) {
  standard_output = path == "-";
  if (standard_output) {
    file = stdout;
    UseBinaryMode(stdout);
  } else {
    file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("cannot create");
  }
  // With stdio buffering off, pending is the one place in the program where unsent bytes wait, so
  // clearing it really drops them.
  if (file) std::setvbuf(file, nullptr, _IONBF, 0);
  pending.reserve(WRITE_BUFFER_BYTES);
}

OutputStream::~OutputStream() {
  if (file && !standard_output) std::fclose(file);
}

void OutputStream::Fail(const char* what) {
  if (!error.empty()) return;
  error = std::string(what) + " " + name + ": " + std::strerror(errno);
}

void OutputStream::Send(const void* data, size_t bytes) {
  if (!Good() || std::fwrite(data, 1, bytes, file) == bytes) return;
  if (WriteFoundReaderGone(file)) {
    error = "output closed: " + name;
  } else {
    Fail("cannot write");
  }
}

void OutputStream::Flush() {
  if (!pending.empty()) Send(pending.data(), pending.size());
  pending.clear();
}

void OutputStream::Write(const void* data, size_t bytes) {
  if (!Good() || bytes == 0) return;
  written += static_cast<int64_t>(bytes);
  // Older bytes go out first, so a large block sent directly below cannot overtake them.
  if (pending.size() + bytes > WRITE_BUFFER_BYTES) Flush();
  if (bytes >= WRITE_BUFFER_BYTES) {
    Send(data, bytes);
    return;
  }
  const char* p = static_cast<const char*>(data);
  pending.insert(pending.end(), p, p + bytes);
}

bool OutputStream::Commit() {
  Flush();
  if (Good()) committed = written;
  return Good();
}

void OutputStream::CutToCommitted() {
  pending.clear();
  if (file && written != committed) TruncateStream(file, committed);
}

// Bypasses both pending and error, so it can run after a failed write. Gathered bytes must be
// flushed before it, and the file position is left just behind the new bytes.
bool OutputStream::RewriteStart(const std::string& bytes) {
  if (!file) return false;
  std::clearerr(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool OutputStream::Close() {
  Flush();
  if (file && std::fflush(file) != 0) Fail("cannot write");
  if (file && !standard_output && std::fclose(file) != 0) Fail("cannot close");
  // The null pointer keeps the destructor from closing the file a second time.
  if (!standard_output) file = nullptr;
  return Good();
}

}  // namespace zf
