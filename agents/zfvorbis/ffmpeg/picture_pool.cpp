#include "agents/zfvorbis/ffmpeg/picture_pool.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/page_memory.h"

namespace zf {
namespace {

// Each plane starts on this boundary and is followed by this many spare
// bytes, which the library's readers may touch past a plane's last row.
constexpr size_t PLANE_ALIGN = 64;
constexpr size_t PLANE_SPARE = 16 + PLANE_ALIGN;

struct PicturePool {
  std::atomic<int> users{1};  // the decoders that take pictures from it
  std::mutex lock;
  AVBufferPool* buffers = nullptr;
  // The pictures the pool's buffers are laid out for.
  int width = -1;
  int height = -1;
  int format = -1;
  int linesize[4] = {};
  size_t offset[4] = {};
  bool present[4] = {};  // a palette is a plane without rows
  // A buffer could not be had for want of memory: decoders drop such a
  // picture and go on, so it is told through here.
  std::atomic<bool> short_of_memory{false};
};

void GiveBackPages(void* bytes, uint8_t* pages) { FreePages(pages, reinterpret_cast<uintptr_t>(bytes)); }

AVBufferRef* AllocateBuffer(void*, size_t bytes) {
  void* pages = AllocatePages(bytes);
  if (!pages) return nullptr;
  AVBufferRef* buffer = av_buffer_create(static_cast<uint8_t*>(pages), bytes, GiveBackPages,
                                         reinterpret_cast<void*>(static_cast<uintptr_t>(bytes)), 0);
  if (!buffer) FreePages(pages, bytes);
  return buffer;
}

// As the library lays out its own: the decoder's padded size, and the
// narrowest padded width whose rows are all as aligned as it asks. 0, or
// the error.
int LayOut(PicturePool* pool, AVCodecContext* codec, const AVFrame* frame) {
  const auto format = static_cast<AVPixelFormat>(frame->format);
  int width = frame->width;
  int height = frame->height;
  int row_align[AV_NUM_DATA_POINTERS];
  avcodec_align_dimensions2(codec, &width, &height, row_align);
  for (bool aligned = false; !aligned; width += width & -width) {
    if (av_image_fill_linesizes(pool->linesize, format, width) < 0) return AVERROR(EINVAL);
    aligned = true;
    for (int i = 0; i < 4; ++i) aligned = aligned && pool->linesize[i] % row_align[i] == 0;
  }
  size_t sizes[4];
  const ptrdiff_t linesizes[4] = {pool->linesize[0], pool->linesize[1], pool->linesize[2], pool->linesize[3]};
  if (av_image_fill_plane_sizes(sizes, format, height, linesizes) < 0) return AVERROR(EINVAL);
  size_t bytes = 0;
  for (int i = 0; i < 4; ++i) {
    pool->offset[i] = bytes;
    pool->present[i] = sizes[i] > 0;
    if (sizes[i] > 0) bytes += (sizes[i] + PLANE_SPARE + PLANE_ALIGN - 1) / PLANE_ALIGN * PLANE_ALIGN;
  }
  // Buffers of the old layout still in pictures go back to the system as
  // those are freed.
  av_buffer_pool_uninit(&pool->buffers);
  pool->buffers = av_buffer_pool_init2(bytes, nullptr, AllocateBuffer, nullptr);
  if (!pool->buffers) return AVERROR(ENOMEM);
  pool->width = frame->width;
  pool->height = frame->height;
  pool->format = frame->format;
  return 0;
}

int GetPicture(AVCodecContext* codec, AVFrame* frame, int flags) {
  const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
  auto* pool = static_cast<PicturePool*>(codec->opaque);
  if (!(codec->codec->capabilities & AV_CODEC_CAP_DR1) || !format || (format->flags & AV_PIX_FMT_FLAG_HWACCEL)) {
    const int result = avcodec_default_get_buffer2(codec, frame, flags);
    if (result == AVERROR(ENOMEM)) pool->short_of_memory = true;
    return result;
  }
  std::lock_guard<std::mutex> guard(pool->lock);
  if (frame->width != pool->width || frame->height != pool->height || frame->format != pool->format) {
    const int laid_out = LayOut(pool, codec, frame);
    if (laid_out < 0) {
      pool->width = -1;
      if (laid_out == AVERROR(ENOMEM)) pool->short_of_memory = true;
      return laid_out;
    }
  }
  frame->buf[0] = av_buffer_pool_get(pool->buffers);
  if (!frame->buf[0]) {
    pool->short_of_memory = true;
    return AVERROR(ENOMEM);
  }
  for (int i = 0; i < 4; ++i) {
    frame->linesize[i] = pool->linesize[i];
    frame->data[i] = pool->present[i] ? frame->buf[0]->data + pool->offset[i] : nullptr;
  }
  frame->extended_data = frame->data;
  return 0;
}

// The last decoder to leave frees the pool; its buffers go back to the
// system as the pictures that hold them are freed.
void LeavePool(PicturePool* pool) {
  if (--pool->users > 0) return;
  av_buffer_pool_uninit(&pool->buffers);
  delete pool;
}

}  // namespace

void UsePicturePool(AVCodecContext* codec) {
  // Without room for the pool the library's own buffers serve.
  auto* pool = new (std::nothrow) PicturePool;
  if (!pool) return;
  codec->opaque = pool;
  codec->get_buffer2 = GetPicture;
#if LIBAVCODEC_VERSION_MAJOR < 60
  // Until the library takes every callback to be safe from any thread, it
  // has to be told so: else each picture's buffer is asked for by the
  // thread that hands out the packets, and given back only when it hands
  // out the next.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  codec->thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
}

void SharePicturePool(const AVCodecContext* from, AVCodecContext* to) {
  if (from->get_buffer2 != GetPicture || to->get_buffer2 != GetPicture) return;
  auto* shared = static_cast<PicturePool*>(from->opaque);
  ++shared->users;
  LeavePool(static_cast<PicturePool*>(to->opaque));
  to->opaque = shared;
}

bool PictureBufferFailed(AVCodecContext* codec) {
  if (codec->get_buffer2 != GetPicture) return false;
  return static_cast<PicturePool*>(codec->opaque)->short_of_memory.exchange(false);
}

void NoteAllocationFailure(AVCodecContext* codec) {
  if (codec->get_buffer2 == GetPicture) static_cast<PicturePool*>(codec->opaque)->short_of_memory = true;
}

void FreeCodec(AVCodecContext* codec) {
  auto* pool = codec && codec->get_buffer2 == GetPicture ? static_cast<PicturePool*>(codec->opaque) : nullptr;
  avcodec_free_context(&codec);
  if (pool) LeavePool(pool);
}

}  // namespace zf
