#ifndef ZF_AGENTS_ZFVORBIS_SOURCE_CHOICE_H_
#define ZF_AGENTS_ZFVORBIS_SOURCE_CHOICE_H_

#include <string>

namespace zf {

// Whether this build's media libraries are made for processors with SSE2
// as a whole (the 32-bit Windows build, so that their floating point gives
// the sound of the 64-bit build to the bit).
#if defined(ZF_MEDIA_NEEDS_SSE2)
inline constexpr bool MEDIA_NEEDS_SSE2 = true;
#else
inline constexpr bool MEDIA_NEEDS_SSE2 = false;
#endif

// What kind of source a path names, as the agent opens and lists it.
enum class SourceKind { kNone, kPattern, kMedia };

// The kind of source `path` names on a processor with SSE2 (`sse2` true)
// or without: a "pattern:" path is a pattern on any processor; any other
// path is a media file or a disc, which a build whose media libraries need
// SSE2 serves only on a processor that has it. kNone, with the reason in
// `why`, for an empty path and for a media path on a processor it cannot
// be decoded on.
SourceKind ChooseSource(const std::string& path, bool sse2, std::string* why);

// ChooseSource for this processor.
SourceKind ChooseSource(const std::string& path, std::string* why);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_SOURCE_CHOICE_H_
