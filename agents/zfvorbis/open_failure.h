#ifndef ZF_AGENTS_ZFVORBIS_OPEN_FAILURE_H_
#define ZF_AGENTS_ZFVORBIS_OPEN_FAILURE_H_

// Why an open call could not open a stream: one line of text that the
// library fetches through the open failure of that stream and hands to the
// host. Each open records into a text of its own, so that the reason of
// one stream's open stays whatever other streams open later.

namespace zf {

// Bytes of a reason, terminator included.
inline constexpr int OPEN_FAILURE_BYTES = 1024;

// The open in progress on this thread while it lives: ReportOpenFailure
// records into `reason`, which it empties first. Scopes nest; the one
// before comes back at the end.
class OpenFailureScope {
 public:
  explicit OpenFailureScope(char (&reason)[OPEN_FAILURE_BYTES]);
  ~OpenFailureScope();
  OpenFailureScope(const OpenFailureScope&) = delete;
  OpenFailureScope& operator=(const OpenFailureScope&) = delete;

 private:
  char* previous;
};

// Records the reason, formatted as printf does (cut to 1023 characters),
// in the open in progress on this thread, and writes it to the debug
// output as "zfVorbis: <reason>". The first reason of an open counts;
// later ones, and those outside any open, only reach the debug output.
void ReportOpenFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether the open in progress on this thread has recorded a reason.
bool OpenHasFailed();

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_OPEN_FAILURE_H_
