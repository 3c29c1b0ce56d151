#ifndef ZF_FRAMEWORK_STREAM_INFO_H_
#define ZF_FRAMEWORK_STREAM_INFO_H_

#include <cstdint>

namespace zf {

// Colour-space codes: property bits (interleaved 0x40000000, planar
// 0x80000000, RGB 0x10000000, YUV 0x20000000) and one format bit.
inline constexpr int32_t PIXEL_RGB24 = 0x50000001;
inline constexpr int32_t PIXEL_RGB32 = 0x50000002;
inline constexpr int32_t PIXEL_YUY2 = 0x60000004;
inline constexpr int32_t PIXEL_YV12 = static_cast<int32_t>(0xA0000008u);  // V plane before U
inline constexpr int32_t PIXEL_I420 = static_cast<int32_t>(0xA0000010u);  // U plane before V

// Audio sample-type codes; the samples of one instant lie channel after channel.
inline constexpr int32_t SAMPLE_U8 = 1;   // unsigned, 128 is silence
inline constexpr int32_t SAMPLE_S16 = 2;
inline constexpr int32_t SAMPLE_S24 = 4;  // three bytes, least significant first
inline constexpr int32_t SAMPLE_S32 = 8;
inline constexpr int32_t SAMPLE_F32 = 16;  // full scale +-1.0

// The frames are separated fields.
inline constexpr int32_t IMAGE_FIELD_BASED = 4;

// The description of a clip's video and audio.
struct StreamInfo {
  int32_t width;  // 0: no video
  int32_t height;
  uint32_t rate_num;  // frames per second = rate_num / rate_den
  uint32_t rate_den;
  int32_t frame_count;
  int32_t pixel_type;
  int32_t audio_rate;  // 0: no audio
  int32_t sample_type;
  int64_t sample_count;  // per channel
  int32_t channels;
  int32_t image_flags;

  // True when every bit of the code `type` is set in pixel_type.
  bool IsType(int32_t type) const { return (pixel_type & type) == type; }
  bool IsPlanar() const { return pixel_type < 0; }
  bool IsRgb() const { return (pixel_type & 0x10000000) != 0; }

  // Bytes in one row of the first plane: 1 per pixel for the planar codes,
  // 3 for RGB24, 4 for RGB32, 2 for YUY2, 0 for any other code (exact match).
  int32_t RowBytes() const;

  // Bytes of one sample of sample_type; 0 for an unknown code.
  int32_t BytesPerSample() const;
};

}  // namespace zf

#endif  // ZF_FRAMEWORK_STREAM_INFO_H_
