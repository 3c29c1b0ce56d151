/*
 * Keeps pictures in a ring of equal slots spread over separately allocated buffers. FitPictures
 * sets the sizes from which slot addresses and plane offsets are computed, so it has to run before
 * the first picture is stored. StorePicture then writes at the newest end, while TakePicture
 * removes from the oldest end and returns a slot number that Slot turns into plane pointers.
 */
#include "source/picture_ring.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/clip_error.h"

namespace zf {

PictureRing::PictureRing() {
  for (uint8_t*& slot : picture_slots) {
    slot = static_cast<uint8_t*>(std::malloc(SLOT_BYTES));
    if (!slot) {
      // The destructor does not run when a constructor throws, so the buffers obtained so far are
      // freed here; the others are still null.
      FreeSlots();
      throw ClipError{"AgentSource: Out of memory allocating the picture ring."};
    }
  }
}

PictureRing::~PictureRing() { FreeSlots(); }

void PictureRing::FreeSlots() {
  for (uint8_t*& slot : picture_slots) {
    std::free(slot);
    slot = nullptr;
  }
}

void PictureRing::FitPictures(int32_t w, int32_t h) {
  width = w;
  height = h;
  luma_bytes = int64_t{w} * h;
  chroma_bytes = int64_t{w / 2} * (h / 2);
  picture_bytes = luma_bytes + 2 * chroma_bytes;
  // A 640 x 480 picture takes 460800 bytes, so 9 fit a buffer and the ring holds 90. The lower
  // bound of 1 covers pictures larger than a buffer.
  pictures_per_buffer = std::max<int64_t>(1, SLOT_BYTES / picture_bytes);
  if (picture_bytes <= SLOT_BYTES) return;
  for (uint8_t*& slot : picture_slots) {
    void* grown = std::realloc(slot, static_cast<size_t>(picture_bytes));
    // A failed realloc leaves the old block valid and slot still pointing to it, so the destructor
    // can free it.
    if (!grown) throw ClipError{"AgentSource: Out of memory sizing the picture ring for the stream."};
    slot = static_cast<uint8_t*>(grown);
  }
}

uint8_t* PictureRing::Start(int64_t slot) const {
  return picture_slots[slot / pictures_per_buffer] + slot % pictures_per_buffer * picture_bytes;
}

bool PictureRing::StorePicture(int32_t w, int32_t h, const PicturePlanes& planes) {
  if (picture_count >= Capacity()) {
    picture_read = Advance(picture_read, 1);
    ++picture_first;
    --picture_count;
  }
  picture_write = picture_count == 0 ? 0 : Advance(picture_write, 1);
  uint8_t* slot = Start(picture_write);
  const int64_t offset_u = luma_bytes;
  const int64_t offset_v = luma_bytes + chroma_bytes;
  const bool fits = w == width && h == height;
  if (fits) {
    std::memcpy(slot, planes.y, static_cast<size_t>(luma_bytes));
    std::memcpy(slot + offset_u, planes.u, static_cast<size_t>(chroma_bytes));
    std::memcpy(slot + offset_v, planes.v, static_cast<size_t>(chroma_bytes));
  } else {
    std::memset(slot, 16, static_cast<size_t>(luma_bytes));
    std::memset(slot + offset_u, 128, static_cast<size_t>(chroma_bytes));
    std::memset(slot + offset_v, 128, static_cast<size_t>(chroma_bytes));
  }
  // In an empty ring picture_last is already this picture's number.
  if (picture_count > 0) ++picture_last;
  ++picture_count;
  return fits;
}

int32_t PictureRing::TakePicture(int64_t n) {
  const int64_t skipped = n - picture_first;
  // Holding frames 5 to 9, a request for 7 drops two, takes 7 and leaves 8 and 9.
  if (skipped > 0) {
    picture_count -= skipped;
    picture_read = Advance(picture_read, skipped);
    picture_first = n;
  }
  const auto slot = static_cast<int32_t>(picture_read);
  --picture_count;
  picture_read = Advance(picture_read, 1);
  if (picture_count == 0) {
    picture_last = n + 1;
    picture_read = picture_write = 0;
  }
  picture_first = n + 1;
  return slot;
}

PicturePlanes PictureRing::Slot(int32_t slot) const {
  const uint8_t* start = Start(slot);
  return {start, start + luma_bytes, start + luma_bytes + chroma_bytes};
}

void PictureRing::EmptyAt(int64_t next) {
  picture_first = picture_last = next;
  picture_count = picture_read = picture_write = 0;
}

}  // namespace zf
