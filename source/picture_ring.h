#ifndef ZF_SOURCE_PICTURE_RING_H_
#define ZF_SOURCE_PICTURE_RING_H_

#include <cstdint>

namespace zf {

// Buffers of the ring, and the bytes of one: the ring's memory, 40 MiB,
// allocated with the source. The ring holds at least PICTURE_SLOTS pictures.
inline constexpr int32_t PICTURE_SLOTS = 10;
inline constexpr int32_t SLOT_BYTES = 4194304;

// One planar 4:2:0 picture of width x height as the agent delivers it and a
// slot holds it: width x height luma bytes in rows of width, then U and V of
// (width / 2) x (height / 2) bytes in rows of width / 2.
struct PicturePlanes {
  const uint8_t* y;
  const uint8_t* u;
  const uint8_t* v;
};

// The pictures that audio requests took from the agent on behalf of frame
// requests, with their frame numbers.
//
// Empty (picture_count 0): picture_first = picture_last = the number the next
// picture will get, both slot indices 0. Holding c pictures: frames
// picture_first to picture_last lie in slots picture_read, picture_read + 1,
// ..., picture_write, counted modulo Capacity().
class PictureRing {
 public:
  // Allocates the slots, SLOT_BYTES each. Raises ClipError when one cannot
  // be had; nothing stays allocated then.
  PictureRing();
  ~PictureRing();
  PictureRing(const PictureRing&) = delete;
  PictureRing& operator=(const PictureRing&) = delete;

  // Makes the ring hold pictures of width x height (both positive), each
  // as luma followed by the two chroma planes: as many to a buffer as fit,
  // so that small pictures are held by the hundred; a picture larger than a
  // buffer grows every buffer once, to one picture. Raises ClipError when a
  // buffer cannot grow; the buffers stay owned.
  void FitPictures(int32_t width, int32_t height);

  // The pictures the ring holds at most: PICTURE_SLOTS before FitPictures.
  int64_t Capacity() const { return PICTURE_SLOTS * pictures_per_buffer; }

  // Keeps a delivered picture with the next frame number, forgetting the
  // oldest first when the ring is full. A picture whose size is not the
  // fitted one is never read: the slot is filled black (Y 16, U and V 128)
  // instead and the result is false.
  bool StorePicture(int32_t width, int32_t height, const PicturePlanes& planes);

  // Forgets the pictures before frame n and takes frame n out of the ring;
  // returns its slot, which stays intact until the next StorePicture. Needs
  // picture_count > 0 and picture_first <= n <= picture_last.
  int32_t TakePicture(int64_t n);

  // The planes of a slot.
  PicturePlanes Slot(int32_t slot) const;

  // Forgets every picture; the next to arrive is frame `next`.
  void EmptyAt(int64_t next);

  int64_t picture_first = 0;
  int64_t picture_last = 0;
  int64_t picture_read = 0;   // slot of the oldest picture held
  int64_t picture_write = 0;  // slot of the newest picture held
  int64_t picture_count = 0;

 private:
  void FreeSlots();
  int64_t Advance(int64_t slot, int64_t steps) const { return (slot + steps) % Capacity(); }
  uint8_t* Start(int64_t slot) const;

  uint8_t* picture_slots[PICTURE_SLOTS] = {};
  int32_t width = 0;
  int32_t height = 0;
  int64_t luma_bytes = 0;
  int64_t chroma_bytes = 0;
  int64_t picture_bytes = SLOT_BYTES;  // luma and both chroma planes
  int64_t pictures_per_buffer = 1;
};

}  // namespace zf

#endif  // ZF_SOURCE_PICTURE_RING_H_
