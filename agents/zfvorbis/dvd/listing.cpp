#include "agents/zfvorbis/dvd/listing.h"

#include <cstdio>

#include "agents/zfvorbis/dvd/disc.h"
#include "agents/zfvorbis/dvd/title.h"

namespace zf {
namespace {

// h:mm:ss.mmm
std::string Length(int64_t ticks) {
  const int64_t milliseconds = ticks / (DVD_CLOCK / 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d.%03d", static_cast<int>(milliseconds / 3600000),
                static_cast<int>(milliseconds / 60000 % 60), static_cast<int>(milliseconds / 1000 % 60),
                static_cast<int>(milliseconds % 1000));
  return text;
}

// "1 title", "2 titles".
std::string Count(size_t count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

std::string Language(const std::string& code) { return code.empty() ? "no language" : code; }

}  // namespace

bool ListDvd(const std::string& path, std::string* text, bool* is_disc) {
  int named_title_set = 0;
  std::string why;
  std::unique_ptr<DvdDisc> disc = DvdDisc::Open(path, &named_title_set, &why);
  *is_disc = disc || !why.empty();
  if (!disc) {
    if (*is_disc) *text = "cannot read the DVD \"" + path + "\": " + why + "\n";
    return false;
  }
  const std::vector<DvdTitle> titles = ReadTitles(*disc);
  const int longest = SelectTitle(titles, disc->Manager().vmgi_mat->vmg_nr_of_title_sets, 0, 0, &why);
  std::string listing = "DVD \"" + path + "\": " + Count(titles.size(), "title") + " in " +
                        Count(disc->Manager().vmgi_mat->vmg_nr_of_title_sets, "title set");
  if (longest > 0) listing += "; the longest is title " + std::to_string(longest);
  listing += "\n";
  for (const DvdTitle& title : titles) {
    listing += "title " + std::to_string(title.number) + ": title set " + std::to_string(title.title_set) +
               " title " + std::to_string(title.title_in_set) + ", " + Length(title.listed_duration) + ", " +
               Count(title.chapters, "chapter") + "\n";
    if (!title.unreadable.empty()) listing += "  " + title.unreadable + "\n";
    for (size_t k = 0; k < title.audio.size(); ++k) {
      const TitleAudio& audio = title.audio[k];
      listing += "  audio " + std::to_string(k) + ": " + audio.format + ", " + Language(audio.language) + ", " +
                 Count(audio.channels, "channel") + "\n";
    }
    for (size_t k = 0; k < title.subpictures.size(); ++k) {
      listing += "  subtitle " + std::to_string(k + 1) + ": " + Language(title.subpictures[k].language) + "\n";
    }
  }
  *text = listing;
  return true;
}

}  // namespace zf
