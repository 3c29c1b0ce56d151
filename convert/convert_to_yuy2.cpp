/*
 * Turns RGB or planar 4:2:0 frames into packed 4:2:2 ones. The constructor settles the source
 * type, field mode and matrix once; each request then picks kernels from the current CPU flags and
 * hands the child's frame to the planar or the RGB walk. FetchPlanar is a shortcut for a 4:2:0
 * consumer, which must fall back to FetchFrame when it returns false.
 */
#include "convert/convert_to_yuy2.h"

#include "convert/convert_to_yuy2_planar.h"
#include "convert/convert_to_yuy2_rgb.h"
#include "convert/kernels/rgb_to_yuy2.h"
#include "convert/kernels/rgb_to_yv12.h"
#include "convert/kernels/yv12_to_yuy2.h"
#include "framework/cpu_features.h"
#include "platform/text_compare.h"

namespace zf {
namespace {

// Passes when all bits of `type` are set, so extra bits in `pixel_type` do not matter.
bool IsOfType(int32_t pixel_type, int32_t type) { return (pixel_type & type) == type; }

bool IsPlanar420(int32_t pixel_type) { return IsOfType(pixel_type, PIXEL_YV12) || IsOfType(pixel_type, PIXEL_I420); }

}  // namespace

ConvertToYUY2::ConvertToYUY2(const ClipRef& child, bool interlaced, const char* matrix_text, FrameEnvironment* env)
    : FilterClip(child), source_pixel_type(info.pixel_type), interlaced(interlaced) {
  const bool planar = IsPlanar420(source_pixel_type);
  // Each field needs the same number of chroma rows: height 6 has 3, two for the even field and
  // one for the odd.
  if (info.height % 4 != 0 && planar && interlaced) {
    env->Report("ConvertToYUY2: Cannot convert from interlaced YV12 if height is not multiple of 4. Use Crop!");
  }
  if ((info.height & 1) != 0 && planar) {
    env->Report("ConvertToYUY2: Cannot convert from YV12 if height is not even. Use Crop!");
  }
  if ((info.width & 1) != 0) env->Report("ConvertToYUY2: Image width must be even. Use Crop!");
  if (matrix_text) {
    if (!info.IsRgb()) env->Report("ConvertToYUY2: invalid \"matrix\" parameter (RGB data only)");
    if (CompareNoCase(matrix_text, "rec709") == 0) {
      matrix = MATRIX_REC709;
    } else if (CompareNoCase(matrix_text, "PC.601") == 0) {
      matrix = MATRIX_PC601;
    } else if (CompareNoCase(matrix_text, "PC.709") == 0) {
      matrix = MATRIX_PC709;
    } else {
      env->Report(
          "ConvertToYUY2: invalid \"matrix\" parameter (must be matrix=\"Rec709\", \"PC.601\" or \"PC.709\")");
    }
  }
  // Changed only after the checks, since IsRgb above must still see the source type; later
  // requests rely on source_pixel_type.
  info.pixel_type = PIXEL_YUY2;
  output_frame = FrameRef(CreateVideoFrame());
}

FrameRef ConvertToYUY2::FetchFrame(int32_t n, FrameEnvironment* env) {
  const FrameRef source = child->FetchFrame(n, env);
  const int32_t flags = env->CpuFlags();
  const bool rgb32 = IsOfType(source_pixel_type, PIXEL_RGB32);
  const bool vector_path = (flags & CPU_MMX) != 0 && (rgb32 || IsOfType(source_pixel_type, PIXEL_RGB24));
  if (!vector_path && IsPlanar420(source_pixel_type)) {
    // Whole groups write 16 bytes: a 24-byte luma row in a 32-byte pitch makes 4 groups, 64 bytes,
    // though the picture needs only 48.
    env->NewFrame(output_frame, info, 32);
    WalkPlanarToYuy2(*source, *output_frame, interlaced, PickYv12ToYuy2(FeaturesWith(flags)));
  } else {
    // RGB takes the vector form with CPU_MMX; the scalar form serves RGB
    // without it and, whatever the processor, any other source, read as
    // 3-byte pixels.
    env->NewFrame(output_frame, info, 16);
    const RgbToYuy2Kernels& kernels = PickRgbToYuy2(FeaturesWith(vector_path ? flags : 0));
    WalkRgbToYuy2(*source, *output_frame, info.width, info.height, rgb32 ? 4 : 3,
                  rgb32 ? kernels.rgb32 : kernels.rgb24, matrix);
  }
  return output_frame;
}

// The CPU, type and kernel tests precede the child's fetch, so refusing there costs no source
// frame.
bool ConvertToYUY2::FetchPlanar(int32_t n, FrameEnvironment* env, VideoFrame& planar) {
  const int32_t flags = env->CpuFlags();
  const bool rgb32 = IsOfType(source_pixel_type, PIXEL_RGB32);
  if ((flags & CPU_MMX) == 0 || !(rgb32 || IsOfType(source_pixel_type, PIXEL_RGB24))) return false;
  const RgbToYv12Kernels& kernels = PickRgbToYv12(FeaturesWith(flags));
  const RgbToYv12RowsFn rows = rgb32 ? kernels.rgb32 : kernels.rgb24;
  if (rows == nullptr) return false;
  const FrameRef source = child->FetchFrame(n, env);
  // A false result leaves `planar` unwritten, so the caller can still fill it another way.
  return WalkRgbToYv12(*source, planar, info.width, info.height, rgb32 ? 4 : 3, rows, matrix);
}

}  // namespace zf
