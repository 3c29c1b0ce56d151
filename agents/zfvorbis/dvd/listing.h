#ifndef ZF_AGENTS_ZFVORBIS_DVD_LISTING_H_
#define ZF_AGENTS_ZFVORBIS_DVD_LISTING_H_

#include <string>

namespace zf {

// When `path` names a DVD: true, with the listing's records in `text`
// (ListingRecords): the disc, then every title (title set, its number
// there, length, served size, why it cannot be read where it cannot), its
// pictures as its title set's attributes give them, each audio stream
// (number as `audio` selects it, format, rate, channels, language),
// subtitle stream (number as `subtitle` selects it, language) and chapter
// (where it begins). `*is_disc` says whether `path` names a disc at all;
// when it does and the disc cannot be read, the result is false with the
// reason in `text`; when it does not, `text` is untouched.
bool ListDvd(const std::string& path, std::string* text, bool* is_disc);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_LISTING_H_
