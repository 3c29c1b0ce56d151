#ifndef ZF_SOURCE_PICTURE_RING_H_
#define ZF_SOURCE_PICTURE_RING_H_

#include <cstdint>

namespace zf {

// Picture buffers of the ring, and the bytes and plane offsets of one.
inline constexpr int32_t PICTURE_SLOTS = 10;
inline constexpr int32_t SLOT_BYTES = 4194304;
inline constexpr int32_t SLOT_OFFSET_U = 2097152;
inline constexpr int32_t SLOT_OFFSET_V = 3145728;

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
// ..., picture_write, counted modulo PICTURE_SLOTS.
class PictureRing {
 public:
  // Allocates the slots, SLOT_BYTES each. Raises ClipError when one cannot
  // be had; nothing stays allocated then.
  PictureRing();
  ~PictureRing();
  PictureRing(const PictureRing&) = delete;
  PictureRing& operator=(const PictureRing&) = delete;

  // Makes every slot hold pictures of width x height (both positive). The
  // offsets above serve any picture whose luma fits below SLOT_OFFSET_U; for
  // a larger one every slot grows once, to luma followed by the two chroma
  // planes. Raises ClipError when a slot cannot grow; the slots stay owned.
  void FitPictures(int32_t width, int32_t height);

  // Forgets every picture; numbering goes on after picture_last.
  void DropPictures();

  // Keeps a delivered picture with the next frame number, dropping all held
  // pictures first when the ring is full. A picture whose size is not the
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

  uint8_t* picture_slots[PICTURE_SLOTS] = {};
  int32_t width = 0;
  int32_t height = 0;
  int64_t luma_bytes = 0;
  int64_t chroma_bytes = 0;
  int64_t offset_u = SLOT_OFFSET_U;
  int64_t offset_v = SLOT_OFFSET_V;
};

}  // namespace zf

#endif  // ZF_SOURCE_PICTURE_RING_H_
