/*
 * Buffers binary output to a file or standard output and keeps the first error, so callers can
 * write freely and check once, at Close().
 */
#include "tools/zfpipe/output_stream.h"

#include <cerrno>
#include <cstring>

#include "platform/binary_stream.h"

namespace zf {
namespace {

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
  // Rows of a few kilobytes each: a large buffer saves most of the system calls.
  if (file) std::setvbuf(file, nullptr, _IOFBF, WRITE_BUFFER_BYTES);
}

OutputStream::~OutputStream() {
  if (file && !standard_output) std::fclose(file);
}

void OutputStream::Fail(const char* what) {
  // The text comes from errno, so call this straight after the failed operation.
  if (error.empty()) error = std::string(what) + " " + name + ": " + std::strerror(errno);
}

void OutputStream::Write(const void* data, size_t bytes) {
  if (!Good() || bytes == 0) return;
  if (std::fwrite(data, 1, bytes, file) != bytes) Fail("cannot write");
}

bool OutputStream::Close() {
  // Buffered bytes may reach the disk only here, so a full disk can first show up at this flush.
  if (file && std::fflush(file) != 0) Fail("cannot write");
  if (file && !standard_output && std::fclose(file) != 0) Fail("cannot close");
  // Keeps the destructor from closing the file a second time.
  if (!standard_output) file = nullptr;
  return Good();
}

}  // namespace zf
