#include "convert/convert_to_yv12.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "convert/convert_to_yuy2.h"
#include "convert/kernels/yuy2_to_yv12.h"
#include "framework/cpu_features.h"

namespace zf {
namespace {

// Source bytes, luma bytes and bytes of U and of V in one group of 8 pixels.
constexpr int GROUP_SOURCE = 16;
constexpr int GROUP_LUMA = 8;
constexpr int GROUP_CHROMA = 4;

// Bytes of a row that a group may use: `limit` counts from the row's start.
int Within(int limit, int group, int group_bytes) {
  return std::clamp(limit - group * group_bytes, 0, group_bytes);
}

// The rows of one source frame and one output frame, and the kernels that
// convert them. A line takes `groups` groups of 8 pixels: the kernels run
// directly on the groups that fit in every pitch (all of them in frames laid
// out with alignment 16); the rest go one at a time through scratch groups,
// reading and writing only the bytes within each row's pitch.
class FrameRows {
 public:
  FrameRows(const Yuy2ToYv12Kernels& kernels, const VideoFrame& source, VideoFrame& output)
      : kernels(kernels),
        src(source.ReadPtr(PLANE_Y)),
        src_pitch(source.pitch),
        dst_y(output.WritePtr(PLANE_Y)),
        dst_u(output.WritePtr(PLANE_U)),
        dst_v(output.WritePtr(PLANE_V)),
        pitch_y(output.PlanePitch(PLANE_Y)),
        pitch_uv(output.PlanePitch(PLANE_U)) {
    // (row_size + 3) / 4 chroma samples, taken in groups of 4.
    const int64_t row_size = std::max(source.row_size, 0);
    groups = static_cast<int>(((row_size + 3) / 4 + GROUP_CHROMA - 1) / GROUP_CHROMA);
    direct = std::max(0, std::min({groups, src_pitch / GROUP_SOURCE, pitch_y / GROUP_LUMA,
                                   pitch_uv / GROUP_CHROMA}));
  }

  const Yuy2ToYv12Kernels& Kernels() const { return kernels; }

  void Luma(int line) {
    const uint8_t* s = SourceLine(line);
    uint8_t* y = dst_y + static_cast<ptrdiff_t>(line) * pitch_y;
    kernels.luma(s, y, direct);
    for (int g = direct; g < groups && g * GROUP_LUMA < pitch_y; ++g) {
      uint8_t in[GROUP_SOURCE];
      uint8_t out[GROUP_LUMA];
      Gather(in, s, g);
      kernels.luma(in, out, 1);
      std::memcpy(y + g * GROUP_LUMA, out, Within(pitch_y, g, GROUP_LUMA));
    }
  }

  void Chroma(ChromaRowFn rule, int near_line, int far_line, int chroma_row) {
    const uint8_t* n = SourceLine(near_line);
    const uint8_t* f = SourceLine(far_line);
    uint8_t* u = dst_u + static_cast<ptrdiff_t>(chroma_row) * pitch_uv;
    uint8_t* v = dst_v + static_cast<ptrdiff_t>(chroma_row) * pitch_uv;
    rule(n, f, u, v, direct);
    for (int g = direct; g < groups && g * GROUP_CHROMA < pitch_uv; ++g) {
      uint8_t in_near[GROUP_SOURCE];
      uint8_t in_far[GROUP_SOURCE];
      uint8_t out_u[GROUP_CHROMA];
      uint8_t out_v[GROUP_CHROMA];
      Gather(in_near, n, g);
      Gather(in_far, f, g);
      rule(in_near, in_far, out_u, out_v, 1);
      const int bytes = Within(pitch_uv, g, GROUP_CHROMA);
      std::memcpy(u + g * GROUP_CHROMA, out_u, bytes);
      std::memcpy(v + g * GROUP_CHROMA, out_v, bytes);
    }
  }

 private:
  const uint8_t* SourceLine(int line) const { return src + static_cast<ptrdiff_t>(line) * src_pitch; }

  // Group g of a source line, its bytes beyond the pitch taken as 0.
  void Gather(uint8_t* in, const uint8_t* line, int g) const {
    const int bytes = Within(src_pitch, g, GROUP_SOURCE);
    std::memset(in, 0, GROUP_SOURCE);
    std::memcpy(in, line + g * GROUP_SOURCE, bytes);
  }

  const Yuy2ToYv12Kernels& kernels;
  const uint8_t* src;
  int src_pitch;
  uint8_t* dst_y;
  uint8_t* dst_u;
  uint8_t* dst_v;
  int pitch_y;
  int pitch_uv;
  int groups = 0;
  int direct = 0;
};

// Progressive: every line pair gives one chroma row; a last odd line only
// its luma.
void ConvertProgressive(FrameRows& rows, int lines) {
  int y = 0;
  for (; y + 2 <= lines; y += 2) {
    rows.Luma(y);
    rows.Luma(y + 1);
    rows.Chroma(rows.Kernels().average, y, y + 1, y / 2);
  }
  if (y < lines) rows.Luma(y);
}

// Interlaced: every four lines give two chroma rows, each from the two lines
// of one field, weighted toward the line nearer to the row (the first line
// for the upper row, the last for the lower). Of a shorter rest, three lines
// give the upper row of their field; two lines, which hold no whole field
// pair, give their one row by the progressive rule.
void ConvertInterlaced(FrameRows& rows, int lines) {
  const Yuy2ToYv12Kernels& k = rows.Kernels();
  int y = 0;
  for (; y + 4 <= lines; y += 4) {
    for (int i = 0; i < 4; ++i) rows.Luma(y + i);
    rows.Chroma(k.blend, y, y + 2, y / 2);
    rows.Chroma(k.blend, y + 3, y + 1, y / 2 + 1);
  }
  for (int i = y; i < lines; ++i) rows.Luma(i);
  if (lines - y == 3) rows.Chroma(k.blend, y, y + 2, y / 2);
  if (lines - y == 2) rows.Chroma(k.average, y, y + 1, y / 2);
}

}  // namespace

ConvertToYV12::ConvertToYV12(const ClipRef& child, bool interlaced, FrameEnvironment* env, ConvertToYUY2* rgb_stage)
    : FilterClip(child), interlaced(interlaced), rgb_stage(rgb_stage) {
  if ((info.width & 1) != 0) env->Report("ConvertToYV12: Image width must be multiple of 2");
  if (interlaced && (info.height & 3) != 0) {
    env->Report("ConvertToYV12: Interlaced image height must be multiple of 4");
  }
  if (!interlaced && (info.height & 1) != 0) env->Report("ConvertToYV12: Image height must be multiple of 2");
  source_is_yuy2 = info.IsType(PIXEL_YUY2);
  info.pixel_type = PIXEL_YV12;
  if ((env->CpuFlags() & CPU_MMX) == 0) {
    env->Report("ConvertToYV12: YV12 support require a MMX capable processor.");
  }
  output_frame = FrameRef(CreateVideoFrame());
}

FrameRef ConvertToYV12::FetchFrame(int32_t n, FrameEnvironment* env) {
  env->NewFrame(output_frame, info, 16);
  // Over RGB the packed frame need not be made: both rules run on two lines
  // at a time, straight from the RGB frame.
  if (source_is_yuy2 && !interlaced && rgb_stage && rgb_stage->FetchPlanar(n, env, *output_frame)) {
    return output_frame;
  }
  const FrameRef source = child->FetchFrame(n, env);
  if (source_is_yuy2) {
    FrameRows rows(PickYuy2ToYv12(FeaturesWith(env->CpuFlags())), *source, *output_frame);
    // A source frame taller than the output converts only the output's lines.
    const int lines = std::min(source->height, output_frame->height);
    if (interlaced) {
      ConvertInterlaced(rows, lines);
    } else {
      ConvertProgressive(rows, lines);
    }
  }
  return output_frame;
}

Value CreateConvertToYV12(const Value& args, FrameEnvironment* env) {
  const ClipRef clip = args.ElementAt(0).GetClip();
  const bool interlaced = args.ElementAt(1).GetBool(false);
  const StreamInfo& source = clip->Info();
  if (source.IsRgb()) {
    // The packed stage is always progressive; the interlaced flag belongs to
    // the planar stage.
    auto* rgb_stage = new ConvertToYUY2(clip, false, args.ElementAt(2).GetString(nullptr), env);
    const ClipRef packed(rgb_stage);
    return Value(new ConvertToYV12(packed, interlaced, env, rgb_stage));
  }
  if (!args.ElementAt(2).IsVoid()) env->Report("ConvertToYV12: invalid \"matrix\" parameter (RGB data only)");
  if (source.IsType(PIXEL_YUY2)) return Value(new ConvertToYV12(clip, interlaced, env));
  return Value(clip);
}

}  // namespace zf
