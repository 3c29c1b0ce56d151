/*
 * Opens the disc at a path, reads its titles and writes them as text records. The source record
 * comes first; each title then gets a title record, followed by the video, audio, subtitle and
 * chapter records that belong to it, so the order of the calls is the structure of the listing.
 * Title descriptions come from ReadTitles, while picture attributes and chapter starts are read
 * from the title set's own IFO handle. Those handles are kept for the length of the call.
 */
#include "agents/zfvorbis/dvd/listing.h"

#include <map>
#include <numeric>

#include "agents/zfvorbis/dvd/chapters.h"
#include "agents/zfvorbis/dvd/disc.h"
#include "agents/zfvorbis/dvd/title.h"
#include "agents/zfvorbis/listing_records.h"

namespace zf {
namespace {

// DVD_CLOCK ticks as ticks of 100 ns.
int64_t Ticks(int64_t dvd_ticks) { return dvd_ticks * 1000 / 9; }

struct PictureSize {
  int width;
  int height;
};

// Sizes 0 and 1 are 720 and 704 wide, the others 352; only size 3 halves the height too. PAL with
// size 3 thus gives 352x288, and NTSC 352x240.
PictureSize SizeOf(const video_attr_t& video) {
  return {video.picture_size == 0 ? 720 : video.picture_size == 1 ? 704 : 352,
          (video.video_format == 1 ? 576 : 480) / (video.picture_size == 3 ? 2 : 1)};
}

// The pictures of a title set, as its video attributes give them.
void ListVideo(const video_attr_t& video, bool wide, ListingRecords* records) {
  const bool pal = video.video_format == 1;
  const auto [width, height] = SizeOf(video);
  records->Open("video");
  records->Number("number", 0);
  records->Text("codec", video.mpeg_version == 0 ? "mpeg1video" : "mpeg2video");
  records->Number("width", width);
  records->Number("height", height);
  records->Text("rate", pal ? "25/1" : "30000/1001");
  // The pixel's shape from the picture's: 4:3 or 16:9 over the size.
  const int num = (wide ? 16 : 4) * height;
  // At 720x480 shown wide, num is 16 * 480 = 7680 and den 9 * 720 = 6480; their common divisor 240
  // makes the aspect 32:27.
  const int den = (wide ? 9 : 3) * width;
  const int common = std::gcd(num, den);
  records->Text("aspect", std::to_string(num / common) + ":" + std::to_string(den / common));
  records->Text("field_order", "unknown");
  records->Text("pixel_format", "yuv420p");
  records->Number("bit_depth", 8);
}

}  // namespace

bool ListDvd(const std::string& path, std::string* text, bool* is_disc) {
  int named_title_set = 0;
  std::string why;
  std::unique_ptr<DvdDisc> disc = DvdDisc::Open(path, &named_title_set, &why);
  *is_disc = disc || !why.empty();
  // No disc and an empty `why` means the path names something else, so the caller may try other
  // readers; `text` is then left alone.
  if (!disc) {
    if (*is_disc) *text = "cannot read the DVD \"" + path + "\": " + why + "\n";
    return false;
  }
  const std::vector<DvdTitle> titles = ReadTitles(*disc);
  const int title_sets = disc->Manager().vmgi_mat->vmg_nr_of_title_sets;
  // Selecting 0, 0 asks for the longest title. On a disc without titles the result is 0, and the
  // record below is left out.
  const int longest = SelectTitle(titles, title_sets, 0, 0, &why);
  ListingRecords records;
  records.Open("source");
  records.Text("path", path);
  records.Text("kind", "dvd");
  records.Number("title_sets", title_sets);
  if (longest > 0) records.Number("longest_title", longest);
  std::map<int, IfoHandle> sets;
  for (const DvdTitle& title : titles) {
    auto set = sets.find(title.title_set);
    // Titles often share a title set, so each set is opened once. A failed open is stored as well,
    // as an empty handle, which keeps it from being tried again for the next title.
    if (set == sets.end()) {
      std::string ignored;  // ReadTitles has said it in `unreadable`
      set = sets.emplace(title.title_set, disc->OpenTitleSet(title.title_set, &ignored)).first;
    }
    records.Open("title");
    records.Number("number", title.number);
    records.Number("title_set", title.title_set);
    records.Number("title_in_set", title.title_in_set);
    // Ticks turns 90 kHz into 100 ns units: 90000 ticks become 10000000, one second.
    records.Seconds("duration", Ticks(title.listed_duration));
    if (!title.unreadable.empty()) records.Text("unreadable", title.unreadable);
    // A title whose set did not open keeps its title record, without a size or a video record.
    if (set->second && set->second->vtsi_mat) {
      const video_attr_t& video = set->second->vtsi_mat->vts_video_attr;
      records.Number("width", SizeOf(video).width);
      records.Number("height", SizeOf(video).height);
      ListVideo(video, title.wide, &records);
    }
    for (size_t k = 0; k < title.audio.size(); ++k) {
      const TitleAudio& audio = title.audio[k];
      records.Open("audio");
      records.Number("number", static_cast<int64_t>(k));
      records.Text("codec", audio.format);
      records.Number("rate", audio.rate);
      records.Number("channels", audio.channels);
      if (!audio.language.empty()) records.Text("language", audio.language);
    }
    for (size_t k = 0; k < title.subpictures.size(); ++k) {
      records.Open("subtitle");
      // Subtitle numbers begin at 1, whereas audio numbers above begin at 0.
      records.Number("number", static_cast<int64_t>(k + 1));
      records.Text("codec", "dvd_subtitle");
      if (!title.subpictures[k].language.empty()) records.Text("language", title.subpictures[k].language);
    }
    const std::vector<int64_t> starts = set->second ? ChapterStarts(*set->second, title) : std::vector<int64_t>();
    for (size_t c = 0; c < starts.size(); ++c) {
      records.Open("chapter");
      records.Number("number", static_cast<int64_t>(c + 1));
      records.Seconds("start", Ticks(starts[c]));
    }
  }
  *text = records.Records();
  return true;
}

}  // namespace zf
