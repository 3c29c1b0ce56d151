#ifndef ZF_AGENTS_ZFVORBIS_DVD_LISTING_H_
#define ZF_AGENTS_ZFVORBIS_DVD_LISTING_H_

#include <string>

namespace zf {

// When `path` names a DVD: true, with every title in `text`, one line for
// the title (title set, its number there, length, chapters) and one for
// each audio stream (number as `audio` selects it, format, language,
// channels) and subtitle stream (number as `subtitle` selects it,
// language). `*is_disc` says whether `path` names a disc at all; when it
// does and the disc cannot be read, the result is false with the reason in
// `text`; when it does not, `text` is untouched.
bool ListDvd(const std::string& path, std::string* text, bool* is_disc);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_LISTING_H_
