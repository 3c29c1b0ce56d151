#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_POOL_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_POOL_H_

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace zf {

// Has the video decoder `codec`, not yet opened, take the buffers of its
// pictures from a pool of its own, in zeroed pages from the system, laid
// out as the library's own buffers are. The library zeroes each new buffer
// of its own while the decoder sets up the picture, which a decoder whose
// threads take a picture each does one picture at a time: here the pages
// are only touched by the thread that decodes into them. Decoders that
// cannot take such buffers are left to the library's.
void UsePicturePool(AVCodecContext* codec);

// Frees `codec` and its pool, whose buffers go back to the system as the
// pictures that hold them are freed.
void FreeCodec(AVCodecContext* codec);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_POOL_H_
