#include "tools/zfpipe/wav_header.h"

namespace zf {
namespace {

void Put(std::string* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i)));
}

constexpr uint64_t SIZE_FIELD_MAX = 0xFFFFFFFF;

// RIFF counts everything after its own size field: "WAVE", the format
// chunk of 8 + 16 bytes and the data chunk's 8 bytes and data.
uint64_t RiffBytes(uint64_t data_bytes) { return 4 + 24 + 8 + data_bytes; }

}  // namespace

std::string WavHeader(int32_t channels, int32_t rate, int64_t frames, int64_t planned_frames) {
  const uint32_t block = static_cast<uint32_t>(channels) * 2;
  const uint64_t data_bytes = static_cast<uint64_t>(frames) * block;
  const uint64_t riff_bytes = RiffBytes(data_bytes);
  const bool large = RiffBytes(static_cast<uint64_t>(planned_frames) * block) > SIZE_FIELD_MAX;
  std::string header;
  header += large ? "RF64" : "RIFF";
  Put(&header, large ? SIZE_FIELD_MAX : riff_bytes, 4);
  header += "WAVE";
  if (large) {
    header += "ds64";
    Put(&header, 28, 4);
    Put(&header, riff_bytes + 36, 8);  // the ds64 chunk counts too
    Put(&header, data_bytes, 8);
    Put(&header, static_cast<uint64_t>(frames), 8);
    Put(&header, 0, 4);  // no further table entries
  }
  header += "fmt ";
  Put(&header, 16, 4);
  Put(&header, 1, 2);  // integer PCM
  Put(&header, static_cast<uint32_t>(channels), 2);
  Put(&header, static_cast<uint32_t>(rate), 4);
  Put(&header, static_cast<uint64_t>(static_cast<uint32_t>(rate)) * block, 4);
  Put(&header, block, 2);
  Put(&header, 16, 2);
  header += "data";
  Put(&header, large ? SIZE_FIELD_MAX : data_bytes, 4);
  return header;
}

}  // namespace zf
