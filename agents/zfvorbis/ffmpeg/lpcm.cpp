#include "agents/zfvorbis/ffmpeg/lpcm.h"

#include <algorithm>
#include <cstring>

namespace zf {
namespace {

// Each packet begins with three bytes of its own: emphasis, mute and a
// frame number; bits, rate and channels; dynamic range.
constexpr int HEADER_BYTES = 3;

// The blocks of a packet's header, as the decoder reads them.
struct Blocks {
  int bytes = 0;
  int samples = 0;
};

// The header as the decoder compares it with the one before: everything but
// the frame number.
uint32_t HeaderOf(const uint8_t* header) {
  return (header[0] & 0xe0u) | static_cast<uint32_t>(header[1]) << 8 | static_cast<uint32_t>(header[2]) << 16;
}

// False for a header the decoder refuses.
bool BlocksOf(const uint8_t* header, Blocks* blocks) {
  const int quantisation = header[1] >> 6 & 3;
  if (quantisation == 3) return false;
  const int group_bytes = (16 + 4 * quantisation) / 2;  // 4 samples of 16, 20 or 24 bits
  const int channels = 1 + (header[1] & 7);
  if (quantisation == 0) {
    *blocks = {2 * channels, 1};
  } else if (channels == 1 || channels == 2 || channels == 4) {
    *blocks = {group_bytes, 4 / channels};  // one group
  } else if (channels == 8) {
    *blocks = {2 * group_bytes, 1};  // two groups
  } else {
    *blocks = {channels * group_bytes, 4};  // a group for each channel
  }
  return true;
}

}  // namespace

std::unique_ptr<LpcmWalk> LpcmWalk::Open(const MediaInput& input, const AVCodecParameters* parameters,
                                         const SoundLine& line, std::string* why) {
  std::unique_ptr<LpcmWalk> walk(new LpcmWalk());
  walk->input = input.Reopen(why);
  if (!walk->input) return nullptr;
  walk->decoding = SoundDecoding::OpenWalk(parameters, line, why);
  if (!walk->decoding) return nullptr;
  walk->packet.reset(av_packet_alloc());
  if (!walk->packet) {
    *why = "out of memory";
    return nullptr;
  }
  return walk;
}

bool LpcmWalk::Step() {
  if (ended) return false;
  av_packet_unref(packet.get());
  if (!input->ReadPacket(packet.get())) {
    if ((out_of_memory = input->OutOfMemory())) return false;
    ended = true;
    decoding->Feed(nullptr);
  } else {
    // The bytes of a block left over for the next packet, as the decoder
    // keeps them: dropped where the header changes.
    if (packet->size >= HEADER_BYTES) {
      const uint32_t now = HeaderOf(packet->data);
      if (now != header) carried = 0;
      const int before = carried;
      Blocks blocks;
      if (BlocksOf(packet->data, &blocks)) {
        header = now;
        carried = static_cast<int>((carried + packet->size - HEADER_BYTES) % blocks.bytes);
      } else {
        header = UINT32_MAX;
        carried = 0;
      }
      if (packet->pts != AV_NOPTS_VALUE || packet->dts != AV_NOPTS_VALUE) {
        spots.push_back({packet->pos, before, 0, false});
      }
    }
    decoding->Feed(packet.get());
    if ((out_of_memory = decoding->OutOfMemory())) return false;
  }
  for (const SoundDecoding::Placed& placed : decoding->TakePlaced()) {
    while (unplaced < spots.size() && spots[unplaced].pos < placed.pos) ++unplaced;
    if (unplaced < spots.size() && spots[unplaced].pos == placed.pos) {
      spots[unplaced].position = placed.position;
      spots[unplaced].placed = true;
      ++unplaced;
    }
  }
  return !ended;
}

bool LpcmWalk::EntryAt(const AVPacket* at, LpcmEntry* entry) {
  out_of_memory = false;
  if (at->pos < 0 || at->size < HEADER_BYTES) return false;
  while ((unplaced == 0 || spots[unplaced - 1].pos < at->pos) && Step()) {
  }
  const auto spot =
      std::lower_bound(spots.begin(), spots.end(), at->pos, [](const Spot& s, int64_t pos) { return s.pos < pos; });
  if (spot == spots.end() || spot->pos != at->pos || !spot->placed) return false;
  Blocks blocks;
  if (!BlocksOf(at->data, &blocks)) return false;
  // A block begun in the packet before is the frame's first: the decoding
  // begins after it.
  const int skip = spot->carried > 0 ? blocks.bytes - spot->carried : 0;
  if (at->size - HEADER_BYTES < skip) return false;
  PacketHandle cut(av_packet_alloc());
  if (!cut || av_new_packet(cut.get(), at->size - skip) < 0 || av_packet_copy_props(cut.get(), at) < 0) {
    out_of_memory = true;
    return false;
  }
  std::memcpy(cut->data, at->data, HEADER_BYTES);
  std::memcpy(cut->data + HEADER_BYTES, at->data + HEADER_BYTES + skip, at->size - HEADER_BYTES - skip);
  entry->packet = std::move(cut);
  entry->position = spot->position + (skip > 0 ? blocks.samples : 0);
  return true;
}

}  // namespace zf
