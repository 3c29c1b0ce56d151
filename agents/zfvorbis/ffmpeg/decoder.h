#ifndef ZF_AGENTS_ZFVORBIS_FFMPEG_DECODER_H_
#define ZF_AGENTS_ZFVORBIS_FFMPEG_DECODER_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "agents/zfvorbis/ffmpeg/handles.h"
#include "agents/zfvorbis/ffmpeg/input.h"

namespace zf {

// How a decoder spreads its work over threads: one for each processor, up
// to four.
enum class Threading {
  kFrames,  // over frames (or slices, where it cannot): the most throughput
  kSlices,  // within each picture only: a frame comes out once decoded, as
            // on one thread, and no later frame is begun for it
};

// Opens the decoder for `stream` with `threading`. Null, with the reason
// in `why`, when there is no decoder for it or it cannot be opened.
CodecHandle OpenCodec(const AVStream* stream, Threading threading, std::string* why);

// The same for a stream of `parameters` whose packets count in `time_base`.
CodecHandle OpenCodec(const AVCodecParameters* parameters, AVRational time_base, Threading threading,
                      std::string* why);

// One stream of a media file, decoded frame by frame in presentation order.
// Packets the decoder rejects are skipped, as a player skips them.
class StreamDecoder {
 public:
  // Opens the n-th stream of `type` of `source` (as MediaInput::FindStream
  // counts them) and its decoder with `threading` (as OpenCodec). Null,
  // with the reason in `why`, on failure.
  static std::unique_ptr<StreamDecoder> Open(const MediaSource& source, AVMediaType type, int n,
                                             Threading threading, std::string* why);

  // Before the first Next: keeps what is read, so that Again reads it
  // again rather than the file opened anew.
  void KeepWhatIsRead() { input->Keep(); }

  // Frames come out with their sizes and times as ever, but without the
  // inverse transform and the loop filter, so their pictures are not to be
  // shown: for a decoder that only finds where the stream begins.
  void SkipPictureWork() {
    codec->skip_idct = AVDISCARD_ALL;
    codec->skip_loop_filter = AVDISCARD_ALL;
  }

  // The same stream on `codec` (opened for it), started again at the
  // beginning exactly as after Open, on the input `used` has read: what it
  // kept is read again, or else the file is opened anew. `used` is gone;
  // the buffers of its pictures serve `codec`. Null, with the reason in
  // `why`, on failure.
  static std::unique_ptr<StreamDecoder> Again(std::unique_ptr<StreamDecoder> used, CodecHandle codec,
                                              std::string* why);

  const MediaInput& Input() const { return *input; }
  const AVStream* Stream() const { return input->Context()->streams[index]; }
  AVRational TimeBase() const { return Stream()->time_base; }

  // Decodes the next frame into `frame` (which it unreferences first).
  // False at the end of the stream, or when memory ran out (OutOfMemory).
  bool Next(AVFrame* frame);

  // Whether the last Next gave nothing for want of memory: the stream goes
  // on, and a seek takes it up again.
  bool OutOfMemory() const { return out_of_memory; }

  // Moves to a key frame at or before `timestamp` (in the stream's time
  // base) and drops everything the decoder still held. False when the
  // container cannot seek there.
  bool SeekBefore(int64_t timestamp);

  // After SeekBefore: the time stamp of the key frame decoding begins at,
  // read before anything is decoded, so that a seek that landed too late
  // costs no decoding; AV_NOPTS_VALUE when the packet does not say.
  int64_t Landed() const { return landed; }

  // Starts again at the beginning of the file, exactly as after Open: the
  // file is opened anew, since a container's seek to its start can land
  // elsewhere. False, with the reason on the debug output, when it cannot.
  bool Rewind();

 private:
  StreamDecoder() = default;

  // Next, but for the libraries' own word on memory.
  bool Decode(AVFrame* frame);

  // Drops the decoder's frames and the packet waiting for it.
  void Reset();

  // Allocates the packet; false, with the reason in `why`, when it cannot.
  bool AllocatePacket(std::string* why);

  int index = -1;
  std::unique_ptr<MediaInput> input;
  CodecHandle codec;
  PacketHandle packet;
  bool packet_waiting = false;  // `packet` holds data the decoder has not taken yet
  bool draining = false;        // the end of the file has been passed to the decoder
  bool out_of_memory = false;
  int64_t landed = AV_NOPTS_VALUE;  // see Landed
  std::deque<PacketHandle> peeked;  // read after a seek, to be decoded before the file is read on
  bool peek_short_of_memory = false;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_FFMPEG_DECODER_H_
