#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_LPCM_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_LPCM_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/input.h"
#include "agents/zfvorbis/ffmpeg/sound_decoding.h"

namespace zf {

// How a decoding begun at a DVD LPCM packet enters the sound: the packet
// cut to its first whole block, and the input position of that block.
struct LpcmEntry {
  PacketHandle packet;
  int64_t position = 0;
};

// Where the packets of a DVD LPCM stream lie when it is played through
// from its beginning. Its sample frames come in blocks (a sample frame in
// 16 bits, groups of samples in 20 and 24 bits) that run on from one packet
// into the next, and a packet is stamped for a sample somewhere inside it,
// which writers do not all point to: only counting from the beginning tells
// where a packet's first whole block begins and which sample it is. The
// walk reads the file a second time, as far as it is asked, with a decoding
// that places the frames as every decoding does but makes no sound.
class LpcmWalk {
 public:
  // The walk of the stream `input` reads, on `line`. Null, with the reason
  // in `why`, when the file cannot be opened again or not decoded.
  static std::unique_ptr<LpcmWalk> Open(const MediaInput& input, const AVCodecParameters* parameters,
                                        const SoundLine& line, std::string* why);

  // How a decoding begun at `packet`, a stamped packet of the stream,
  // enters the sound. False when the walk has not met it, or memory ran
  // out (OutOfMemory).
  bool EntryAt(const AVPacket* packet, LpcmEntry* entry);

  // Whether the last EntryAt failed for want of memory; the walk can go on
  // later.
  bool OutOfMemory() const { return out_of_memory; }

 private:
  // A stamped packet: its byte in the file, the bytes of a block begun in
  // the packets before it, and where the frame decoded from it lies.
  struct Spot {
    int64_t pos = 0;
    int carried = 0;
    int64_t position = 0;
    bool placed = false;
  };

  LpcmWalk() = default;

  // Walks on by one packet; false at the end.
  bool Step();

  std::unique_ptr<MediaInput> input;
  std::unique_ptr<SoundDecoding> decoding;
  PacketHandle packet;
  bool ended = false;
  bool out_of_memory = false;
  uint32_t header = UINT32_MAX;  // of the packet before, as the decoder compares it
  int carried = 0;
  std::vector<Spot> spots;  // in file order
  size_t unplaced = 0;      // the first spot whose frame is not yet placed
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_LPCM_H_
