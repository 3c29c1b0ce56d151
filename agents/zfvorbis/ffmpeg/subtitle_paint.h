#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_SUBTITLE_PAINT_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_SUBTITLE_PAINT_H_

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/media_backend.h"

namespace zf {

// Paints a bitmap subtitle rectangle (palette indices with a palette of
// 0xAARRGGBB colours) over a `width` x `height` 4:2:0 picture, blending by
// each colour's alpha. The colours are taken as BT.601 for pictures up to
// 576 lines and BT.709 above, in studio range. Whatever lies outside the
// picture is cut off; a rectangle that is not a bitmap paints nothing.
void PaintSubtitle(const AVSubtitleRect& rect, int width, int height, const PicturePlanes& planes);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_SUBTITLE_PAINT_H_
