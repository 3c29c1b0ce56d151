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

// Has `to`, a decoder of the same stream as `from` that has not decoded
// yet, take its pictures from `from`'s pool, so that the buffers `from`
// has touched serve `to` once `from` gives them back.
void SharePicturePool(const AVCodecContext* from, AVCodecContext* to);

// Whether a picture's buffer could not be had for want of memory since
// the last call (the decoder then drops the picture and goes on, saying
// nothing of it in what it returns).
bool PictureBufferFailed(AVCodecContext* codec);

// Has the next PictureBufferFailed of the decoder whose context (or a copy
// of it that one of its threads decodes with) is `codec` say that memory
// ran out: the library said so of it. Nothing for a decoder without a pool.
void NoteAllocationFailure(AVCodecContext* codec);

// Frees `codec`, and its pool when no other decoder shares it.
void FreeCodec(AVCodecContext* codec);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_PICTURE_POOL_H_
