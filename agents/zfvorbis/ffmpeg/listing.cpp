/*
 * Builds the text listing of what a path holds. A path that ListDvd recognises as a disc is left
 * to it entirely; any other is opened as a media file and written as a source record, a title
 * record, then a record for each video, audio and subtitle stream. ListFile drives this, handing
 * one ListingRecords to a helper per stream, which opens a record and adds its fields. Stream
 * details come from the container, but the first video stream prefers what the opened backend
 * describes.
 */
#include <cstdio>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include "agents/zfvorbis/dvd/disc.h"
#include "agents/zfvorbis/dvd/listing.h"
#include "agents/zfvorbis/ffmpeg/backend.h"
#include "agents/zfvorbis/ffmpeg/input.h"
#include "agents/zfvorbis/ffmpeg/joined_file.h"
#include "agents/zfvorbis/ffmpeg/log.h"
#include "agents/zfvorbis/file_backend.h"
#include "agents/zfvorbis/listing_records.h"

namespace zf {
namespace {

// The numbers are written as given, not reduced: 50, 2 and '/' give "50/2".
std::string Fraction(int num, int den, char between) {
  return std::to_string(num) + between + std::to_string(den);
}

const char* FieldOrder(int order) {
  switch (order) {
    case FIELDS_PROGRESSIVE:
      return "progressive";
    case FIELDS_TOP_FIRST:
      return "top first";
    case FIELDS_BOTTOM_FIRST:
      return "bottom first";
    default:
      return "unknown";
  }
}

// Mixed orders go by their first letter, TB with TT and BT with BB; an order the container leaves
// unset is unknown.
int FieldsOf(AVFieldOrder order) {
  switch (order) {
    case AV_FIELD_PROGRESSIVE:
      return FIELDS_PROGRESSIVE;
    case AV_FIELD_TT:
    case AV_FIELD_TB:
      return FIELDS_TOP_FIRST;
    case AV_FIELD_BB:
    case AV_FIELD_BT:
      return FIELDS_BOTTOM_FIRST;
    default:
      return FIELDS_UNKNOWN;
  }
}

// A stream without the tag gets no field at all, rather than an empty one.
void Language(const AVStream& stream, ListingRecords* records) {
  const AVDictionaryEntry* language = av_dict_get(stream.metadata, "language", nullptr, 0);
  if (language) records->Text("language", language->value);
}

// The n-th video stream; the first is the one served, described as its
// first picture tells (`served`), the others as the container does.
void ListVideo(const AVStream& stream, int n, const SourceFacts* served, ListingRecords* records) {
  const AVCodecParameters& codec = *stream.codecpar;
  records->Open("video");
  records->Number("number", n);
  records->Text("codec", avcodec_get_name(codec.codec_id));
  records->Number("width", codec.width);
  records->Number("height", codec.height);
  // The average rate is preferred; a numerator of 0 means it is not known, and r_frame_rate stands
  // in.
  const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
  if (served && served->rate_num > 0) {
    records->Text("rate", Fraction(served->rate_num, served->rate_den, '/'));
  } else if (rate.num > 0 && rate.den > 0) {
    records->Text("rate", Fraction(rate.num, rate.den, '/'));
  }
  const AVRational shape = stream.sample_aspect_ratio.num > 0 ? stream.sample_aspect_ratio : codec.sample_aspect_ratio;
  if (served && served->aspect_num > 0) {
    records->Text("aspect", Fraction(served->aspect_num, served->aspect_den, ':'));
  } else if (shape.num > 0 && shape.den > 0) {
    records->Text("aspect", Fraction(shape.num, shape.den, ':'));
  }
  // Unlike rate and aspect, a served order of unknown stands: the container's is not consulted
  // then.
  records->Text("field_order", FieldOrder(served ? served->field_order : FieldsOf(codec.field_order)));
  // Null when the container names no valid format; both fields below are then left out.
  const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(codec.format));
  if (format) {
    records->Text("pixel_format", format->name);
    // Without a raw sample size, the depth of the format's first component serves: 8 for yuv420p.
    records->Number("bit_depth", codec.bits_per_raw_sample > 0 ? codec.bits_per_raw_sample : format->comp[0].depth);
  }
}

void ListAudio(const AVStream& stream, int n, ListingRecords* records) {
  const AVCodecParameters& codec = *stream.codecpar;
  records->Open("audio");
  records->Number("number", n);
  records->Text("codec", avcodec_get_name(codec.codec_id));
  records->Number("rate", codec.sample_rate);
  records->Number("channels", codec.ch_layout.nb_channels);
  Language(stream, records);
}

void ListSubtitle(const AVStream& stream, int n, ListingRecords* records) {
  records->Open("subtitle");
  // The stream at n = 0 is therefore listed as 1, while video and audio count from 0.
  records->Number("number", n + 1);  // 0 burns none
  records->Text("codec", avcodec_get_name(stream.codecpar->codec_id));
  Language(stream, records);
}

}  // namespace

bool ListFile(const std::string& path, std::string* text) {
  bool is_disc = false;
  const bool listed = ListDvd(path, text, &is_disc);
  // A disc that could not be listed ends here too, and is not tried as a media file.
  if (is_disc) return listed;
  const LibraryLogRoute log_route;
  // A reason given here skips both opens below and becomes the error text.
  std::string why = FolderWithoutDisc(path);
  const std::optional<MediaSource> source = why.empty() ? SourceOf(path, &why) : std::nullopt;
  std::unique_ptr<MediaInput> input = source ? MediaInput::Open(*source, &why) : nullptr;
  if (!input) {
    *text = "cannot open \"" + path + "\": " + why + "\n";
    return false;
  }
  // What is served from it: the first picture and the end its streams reach.
  std::unique_ptr<FfmpegBackend> backend = FfmpegBackend::Open(*source, OpenRequest(), &why);
  SourceFacts facts{};
  // A backend that fails to open does not fail the listing: the title then has no size or
  // duration, and the first video stream is described by its container.
  if (backend) backend->Describe(&facts);
  // Owned by `input`, which must stay alive while the streams are listed.
  const AVFormatContext& context = *input->Context();
  ListingRecords records;
  records.Open("source");
  records.Text("path", path);
  records.Text("kind", "file");
  records.Text("container", context.iformat->name);
  records.Open("title");
  if (backend) {
    records.Number("width", facts.width);
    records.Number("height", facts.height);
    if (facts.end_ticks >= 0) records.Seconds("duration", facts.end_ticks);
  }
  // FindStream's -1 ends the loop; it passes over attached pictures, so cover art is not listed as
  // video.
  for (int n = 0, index; (index = input->FindStream(AVMEDIA_TYPE_VIDEO, n)) >= 0; ++n) {
    ListVideo(*context.streams[index], n, n == 0 && backend ? &facts : nullptr, &records);
  }
  for (int n = 0, index; (index = input->FindStream(AVMEDIA_TYPE_AUDIO, n)) >= 0; ++n) {
    ListAudio(*context.streams[index], n, &records);
  }
  for (int n = 0, index; (index = input->FindStream(AVMEDIA_TYPE_SUBTITLE, n)) >= 0; ++n) {
    ListSubtitle(*context.streams[index], n, &records);
  }
  *text = records.Records();
  return true;
}

}  // namespace zf
