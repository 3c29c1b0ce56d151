#ifndef ZF_CONVERT_CONVERT_TO_YUY2_RGB_H_
#define ZF_CONVERT_CONVERT_TO_YUY2_RGB_H_

#include <cstdint>

#include "convert/kernels/rgb_to_yuy2.h"
#include "convert/kernels/rgb_to_yv12.h"
#include "framework/video_frame.h"

namespace zf {

// Converts the RGB picture of `src` (pixels of `bytes_per_pixel` bytes, rows
// bottom-up) into the packed 4:2:2 picture of `dst` (top-down), `width` x
// `height` pixels, pixel pairs 2k < width through `row`. Output line y comes
// from source row height - 1 - y.
//
// The last pair of an odd width reads one pixel into the pitch. Source bytes
// beyond a row's pitch are read as 0 and output bytes beyond the output
// pitch are dropped, so nothing outside the frames is touched; a frame
// shorter than `height` shortens the picture to its own height.
void WalkRgbToYuy2(const VideoFrame& src, VideoFrame& dst, int32_t width, int32_t height, int bytes_per_pixel,
                   RgbToYuy2RowFn row, int matrix);

// Converts the RGB picture of `src` straight into the planar 4:2:0 picture
// of `dst` through `rows`, two lines at a time: within the picture, the
// bytes WalkRgbToYuy2 gives with the vector form and the progressive planar
// conversion then makes of them. A last odd line gets its luma only.
//
// Returns false, having written nothing, when the two steps would reach
// outside the rows: a source frame shorter than `height`, a source pitch
// without room for the last pair, or output pitches without room for the
// kernel's writes (2 luma bytes and 1 byte of U and of V a pair).
bool WalkRgbToYv12(const VideoFrame& src, VideoFrame& dst, int32_t width, int32_t height, int bytes_per_pixel,
                   RgbToYv12RowsFn rows, int matrix);

}  // namespace zf

#endif  // ZF_CONVERT_CONVERT_TO_YUY2_RGB_H_
