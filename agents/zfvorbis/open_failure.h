#ifndef ZF_AGENTS_ZFVORBIS_OPEN_FAILURE_H_
#define ZF_AGENTS_ZFVORBIS_OPEN_FAILURE_H_

// Why the last open call could not open a stream: one line of text that the
// library fetches through zfvorbis_open_failure and hands to the host.

namespace zf {

// Forgets the reason; called as an open begins.
void ClearOpenFailure();

// Records the reason, formatted as printf does (cut to 1023 characters),
// and writes it to the debug output as "zfVorbis: <reason>". The first
// reason of an open counts; later ones only reach the debug output.
void ReportOpenFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The reason recorded since the last ClearOpenFailure, or "".
const char* OpenFailure();

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_OPEN_FAILURE_H_
