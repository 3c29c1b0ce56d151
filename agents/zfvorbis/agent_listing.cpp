// The agent's listing: what a path holds, for a user choosing what to open.
// No exception leaves it.

#include <algorithm>
#include <cstring>
#include <string>

#include "agents/zfvorbis/file_backend.h"
#include "agents/zfvorbis/listing_records.h"
#include "agents/zfvorbis/pattern/backend.h"
#include "agents/zfvorbis/source_choice.h"
#include "source/agent_api.h"

namespace {

// True with the records in `text`, or false with a one-line reason there; nothing else in `text`
// tells the two apart, so the caller must keep the result.
bool ListPattern(const std::string& path, std::string* text) {
  zf::PatternOptions options;
  std::string why;
  // The backend is opened only to see that it can be, and is dropped at once; the second call
  // parses the same path again for the options that the records are made from.
  if (!zf::OpenPatternBackend(path, zf::OpenRequest()) ||
      !zf::ParsePatternPath(path, zf::OpenRequest(), &options, &why)) {
    *text = "cannot open \"" + path + "\"\n";
    return false;
  }
  zf::ListingRecords records;
  records.Open("source");
  records.Text("path", path);
  records.Text("kind", "pattern");
  records.Open("title");
  records.Number("width", options.width);
  records.Number("height", options.height);
  // Counted in pictures of whatever rate it is served at.
  if (options.frames >= 0) records.Number("pictures", options.frames);
  // A pattern of width 0 gets no video record, just as one with an audio rate of 0 gets no audio
  // record.
  if (options.width > 0) {
    records.Open("video");
    records.Number("number", 0);
    records.Text("codec", options.name);
    records.Number("width", options.width);
    records.Number("height", options.height);
    records.Text("aspect", "1:1");
    records.Text("field_order", "progressive");
    records.Text("pixel_format", "yuv420p");
    records.Number("bit_depth", 8);
  }
  if (options.audio_rate > 0) {
    records.Open("audio");
    records.Number("number", 0);
    records.Text("codec", "pcm_s16le");
    records.Number("rate", options.audio_rate);
    records.Number("channels", 2);
  }
  *text = records.Records();
  return true;
}

}  // namespace

extern "C" int zfvorbis_list(const char* path, char* text, int size) {
  std::string listing;
  bool listed = false;
  try {
    const std::string name = path ? path : "";
    std::string why;
    switch (zf::ChooseSource(name, &why)) {
      case zf::SourceKind::kPattern:
        listed = ListPattern(name, &listing);
        break;
      case zf::SourceKind::kMedia:
        listed = zf::ListFile(name, &listing);
        break;
      case zf::SourceKind::kNone:
        listing = "cannot list \"" + name + "\": " + why + "\n";
        break;
    }
  } catch (...) {
    listing = "cannot list it: out of memory\n";
    listed = false;
  }
  // A text too long for the buffer is cut and still ends in a null: with `size` 10 and a listing
  // of 25 bytes, 9 bytes are copied and text[9] is the null. A null `text` or a `size` of 0 or
  // less writes nothing.
  if (text && size > 0) {
    const size_t copied = std::min(listing.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, listing.data(), copied);
    text[copied] = '\0';
  }
  // The length is that of the whole listing, without the null, even where the copy was cut, so a
  // result of `size` or more tells the caller to come again with a larger buffer. After -1 the
  // buffer holds the reason instead.
  return listed ? static_cast<int>(listing.size()) : -1;
}
