#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_AUDIO_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_AUDIO_H_

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/input.h"
#include "agents/zfvorbis/ffmpeg/lpcm.h"
#include "agents/zfvorbis/ffmpeg/sound_decoding.h"

namespace zf {

// One audio stream of a file as 16-bit stereo at the output rate, resampled
// and mixed as needed. Sample frame s lies s / rate seconds after the
// file's first picture; sound before it is cut, and a late start is
// preceded by silence.
//
// Sample s has one value whatever was asked before it. The output is cut
// into blocks of one second on a grid from sample 0, and each block is
// decoded on its own (SoundDecoding): by a fresh decoder from the packet
// at a fixed point half a second before it, for the codec's priming,
// overlap and bit reservoir, and a fresh resampler from a point shortly
// before it where the input and the output rate meet, so that its phase is
// the one playing through gives. Reading on uses the same blocks, decoded
// from the packets already read; a request elsewhere finds the block's
// packets by a seek. A block of DVD LPCM begins where a play-through from
// the beginning puts its first packet (LpcmWalk), since the packets' own
// time stamps do not say.
class AudioReader {
 public:
  // Opens the n-th audio stream of `source`, for Open; may run on any
  // thread. Null, with the reason in `why`, when there is none or it cannot
  // be read.
  static std::unique_ptr<MediaInput> OpenInput(const MediaSource& source, int n, std::string* why);

  // The stream `input` reads, whose first picture has the time stamp
  // `origin` in units of `origin_base`; AV_NOPTS_VALUE when it has no
  // pictures: the first time stamp of the sound is then the start. Null,
  // with the reason in `why`, when the stream cannot be decoded.
  static std::unique_ptr<AudioReader> Open(std::unique_ptr<MediaInput> input, int rate, int64_t origin,
                                           AVRational origin_base, std::string* why);

  // Writes sample frames `first` to `first + frames` (not included) into
  // `samples`, left and right interleaved; silence where the stream has
  // none (past its end, or where it cannot be decoded).
  void Read(int64_t first, int32_t frames, int16_t* samples);

  // Whether the stream has sound (or a gap within it) at sample frame
  // `sample`; false past its end.
  bool SoundAt(int64_t sample);

  // Whether memory ran out in the last Read or SoundAt: what it gave is
  // then not the stream's sound. The next call tries again.
  bool OutOfMemory() const { return out_of_memory; }

 private:
  struct Block {
    int64_t index = -1;
    int64_t sound_end = 0;  // where the stream's sound ends, when within or before the block
    std::vector<int16_t> samples;
  };

  // Where the decoding of block k begins: its resampler at input position
  // `input`, its decoder at the last packet stamped `threshold` or earlier
  // (from the stream's first packet when `from_beginning`).
  struct BlockStart {
    int64_t input = 0;
    int64_t threshold = 0;
    bool from_beginning = false;
  };

  AudioReader(std::unique_ptr<MediaInput> input, int rate) : input(std::move(input)), rate(rate) {}

  // Decodes the stream's first frame: the line of the frames after it.
  bool FindLine(int64_t origin, AVRational origin_base, std::string* why);

  BlockStart StartOf(int64_t k) const;
  const Block& BlockAt(int64_t k);
  void Decode(int64_t k, Block* block);

  // For DVD LPCM, how a decoding begun at `packet` enters the sound, as
  // counted from the beginning; false for other streams, or where the
  // count is not known: the packet's time stamp then places it.
  bool EnterLpcm(const AVPacket* packet, LpcmEntry* entry);

  // Reads the next packet of the stream into `history`. False at the end.
  bool ReadOn();

  // Makes `history` hold the packet a decoding from `start` begins with,
  // and gives its index; from the file's beginning where need be.
  size_t Locate(const BlockStart& start);

  // The index in `history` of the last packet stamped at `threshold` or
  // before, reading on as far as that needs; false when `history` holds
  // none.
  bool Find(int64_t threshold, size_t* index);

  // Fills `history` from a point of the file before `threshold`.
  void SeekBefore(int64_t threshold);

  // Starts reading again at the beginning of the file.
  void Rewind();

  // Forgets the packets no decoding from `threshold` on needs.
  void Forget(int64_t threshold);

  std::unique_ptr<MediaInput> input;  // null once it cannot be read any more
  const int rate;
  int64_t block_frames = 0;
  ParametersHandle parameters;
  SoundLine line;
  bool has_sound = false;
  int64_t first_stamp = 0;      // of the stream's first stamped packet
  int64_t known_end = INT64_MAX;  // where the sound ends, once a decoding has reached it

  std::deque<PacketHandle> history;  // packets read in a row, up to where the file is read
  bool history_from_beginning = false;
  int64_t history_bytes = 0;
  int64_t last_stamp = AV_NOPTS_VALUE;  // of the newest stamped packet in `history`
  bool input_ended = false;
  bool read_out_of_memory = false;  // the last ReadOn failed for want of memory
  bool out_of_memory = false;

  std::unique_ptr<LpcmWalk> lpcm_walk;  // for DVD LPCM, once a decoding begins within the stream
  bool lpcm_walk_failed = false;

  std::array<Block, 3> blocks;
  size_t next_block = 0;  // the one to reuse next
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_AUDIO_H_
