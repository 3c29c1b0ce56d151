#ifndef ZF_HOST_HOST_API_H_
#define ZF_HOST_HOST_API_H_

// The frame server's interface to its host. On 32-bit Windows the functions
// use the standard calling convention and are exported by their decorated
// names (_aac_initial@0 ... _aac_log@8); elsewhere by their plain names.

#include <stdint.h>

#if defined(_WIN32)
#define AAC_CALL __stdcall
#define AAC_EXPORT
#else
#define AAC_CALL
#define AAC_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Filled by aac_connect: the final clip's description.
struct ConnectInfo {
  int32_t width;
  int32_t height;
  uint32_t rate_num;
  uint32_t rate_den;
  int32_t fixed_words[4];  // always 0, 1, 0, 0
  int32_t frame_count;
  int32_t audio_rate;
  int64_t sample_count;
  int32_t sample_type;
  int32_t channels;
};

// One plane of a delivered picture; aac_transfer fills three: luma, U, V.
struct PlaneView {
  int32_t width;
  int32_t height;
  int32_t pitch;
  const uint8_t* address;
};

// The run of audio a host asks aac_getframe for, in sample frames.
struct SampleRange {
  int64_t first;
  int64_t count;
};

// Creates the environment of one connect; null on failure.
AAC_EXPORT void* AAC_CALL aac_initial(void);
// Connects the source the settings name; the slot index 0 to 9, or -1.
AAC_EXPORT int32_t AAC_CALL aac_connect(void* env, int32_t reserved, ConnectInfo* info);
// Delivers frame n of a slot as three planes; 0, or -1.
AAC_EXPORT int32_t AAC_CALL aac_transfer(void* env, int32_t slot, int32_t n, PlaneView* views);
// Fills `buffer` with range->count 16-bit sample frames from range->first; 0, or -1.
AAC_EXPORT int32_t AAC_CALL aac_getframe(void* env, int32_t slot, void* buffer, const SampleRange* range);
// Closes a slot and destroys the environment; 0.
AAC_EXPORT int32_t AAC_CALL aac_disconnect(void* env, int32_t slot);
// Copies the last error text into buffer (size bytes); its length.
AAC_EXPORT int32_t AAC_CALL aac_log(char* buffer, int32_t size);
}

#endif  // ZF_HOST_HOST_API_H_
