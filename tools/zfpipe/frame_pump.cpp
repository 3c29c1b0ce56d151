#include "tools/zfpipe/frame_pump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/stop_request.h"
#include "tools/zfpipe/audio_schedule.h"
#include "tools/zfpipe/end_notice.h"
#include "tools/zfpipe/output_stream.h"
#include "tools/zfpipe/progress_line.h"
#include "tools/zfpipe/wav_header.h"
#include "tools/zfpipe/y4m_writer.h"

namespace zf {
namespace {

// The most sample frames asked for in one call.
constexpr int64_t MOST_SAMPLES_PER_CALL = 1 << 20;

std::string LastError(const HostFunctions& host) {
  // The zeros make this an empty string when the host writes nothing.
  char text[1024] = {};
  host.log(text, sizeof text);
  return text;
}

bool HasAudio(const ConnectInfo& info) { return info.audio_rate > 0 && info.channels > 0; }

// What a connected clip must be for the outputs asked for.
bool CheckClip(const ConnectInfo& info, const PipeOptions& options, std::string* error) {
  if (info.frame_count < 0 || info.sample_count < 0) {
    *error = "the clip reports a negative length";
    return false;
  }
  if (!options.video_output.empty() && info.width == 0) {
    *error = "the clip has no video for -o";
    return false;
  }
  if (!options.video_output.empty() &&
      (info.width <= 0 || info.height <= 0 || info.width % 2 != 0 || info.height % 2 != 0)) {
    *error = "a picture of " + std::to_string(info.width) + "x" + std::to_string(info.height) +
             " cannot be written as 4:2:0 video (both sides must be even)";
    return false;
  }
  if (!options.wav_output.empty() && options.video_output.empty() && !HasAudio(info)) {
    *error = "the clip has no audio for --wav";
    return false;
  }
  return true;
}

// Ends the environment, and the slot once connected, however the run ends
// (an allocation of zfpipe's own may fail anywhere).
struct Connection {
  Connection(const HostFunctions& host, void* env) : host(host), env(env) {}
  ~Connection() { host.disconnect(env, slot); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const HostFunctions& host;
  void* env;
  int32_t slot = -1;
};

// Connected state of one run: the slot, the outputs and the audio buffer.
class Pump {
 public:
  Pump(const HostFunctions& host, void* env, int32_t slot, const ConnectInfo& info, const PipeOptions& options,
       const SourceWatch& watch)
      : host(host), env(env), slot(slot), info(info), options(options), watch(watch),
        schedule(info.rate_num, info.rate_den, info.audio_rate, info.sample_count) {
    if (!options.video_output.empty()) video = std::make_unique<OutputStream>(options.video_output);
    if (!options.wav_output.empty() && HasAudio(info)) wav = std::make_unique<OutputStream>(options.wav_output);
  }

  PumpEnd Run(bool quiet, std::string* error) {
    if (!Opened(video.get(), error) || !Opened(wav.get(), error)) return PumpEnd::FAILED;
    if (wav && !schedule.Valid()) {
      *error = "the clip's frame rate " + std::to_string(info.rate_num) + ":" + std::to_string(info.rate_den) +
               " cannot carry its audio";
      return PumpEnd::FAILED;
    }
    if (video) {
      const std::string header = Y4mHeader(info, watch.facts);
      video->Write(header.data(), header.size());
    }
    if (wav) {
      wav_header = WavHeader(info.channels, info.audio_rate, info.sample_count, info.sample_count);
      wav->Write(wav_header.data(), wav_header.size());
      samples.resize(static_cast<size_t>(std::min(schedule.MostPerFrame(), MOST_SAMPLES_PER_CALL)) * info.channels);
    }
    if (watch.source_end) Announce(*watch.source_end);
    ProgressLine progress(!quiet, info.frame_count);
    int32_t done = 0;
    bool whole = Committed(error);
    bool ended = false;
    for (; whole && done < info.frame_count && !StopRequested(); ++done) {
      PlaneView views[3] = {};
      whole = FetchFrame(done, views, error);
      // Past the end, before the frame is written: a pipe keeps what it is sent.
      if ((ended = whole && PastStreamEnd(done))) break;
      whole = whole && WriteFrame(views, error) &&
              (!wav || PullAudio(schedule.FirstSample(done), schedule.FirstSample(done + 1), error));
      if ((ended = whole && !video && PastStreamEnd(done))) break;
      whole = whole && Committed(error);
      if (!whole) break;
      progress.Update(done + 1);
    }
    if (ended) {
      progress.Finish(done);
      EndEarly();
      for (const OutputStream* out : {video.get(), wav.get()}) {
        if (out && !out->Good()) {
          *error = out->Error();
          return PumpEnd::FAILED;
        }
      }
      return PumpEnd::DONE;
    }
    // The audio after the start of the last frame's successor: the rest of
    // the span.
    const bool all_frames = whole && done == info.frame_count;
    if (all_frames && wav) {
      whole = PullAudio(schedule.FirstSample(info.frame_count), info.sample_count, error) && Committed(error);
    }
    progress.Finish(done);
    if (all_frames && whole) {
      return Closed(video.get(), error) && Closed(wav.get(), error) ? PumpEnd::DONE : PumpEnd::FAILED;
    }
    EndEarly();
    if (whole) *error = "stopped";
    *error += "; " + std::to_string(done) + " of " + std::to_string(info.frame_count) + " frames written";
    return whole ? PumpEnd::STOPPED : PumpEnd::FAILED;
  }

 private:
  static bool Opened(const OutputStream* out, std::string* error) {
    // A null stream is an output that was not asked for and counts as success.
    if (!out || out->Good()) return true;
    *error = out->Error();
    return false;
  }

  static bool Closed(OutputStream* out, std::string* error) {
    if (!out || out->Close()) return true;
    *error = out->Error();
    return false;
  }

  // Both outputs end a unit here: a frame and its audio are whole.
  bool Committed(std::string* error) {
    for (OutputStream* out : {video.get(), wav.get()}) {
      if (out && !out->Commit()) {
        *error = out->Error();
        return false;
      }
    }
    return true;
  }

  // Ends both outputs after what they hold whole; the WAV header then gives
  // the sample frames written.
  void EndEarly() {
    if (video) {
      video->CutToCommitted();
      video->Close();
    }
    if (!wav) return;
    wav->CutToCommitted();
    const int64_t header_bytes = static_cast<int64_t>(wav_header.size());
    if (wav->Committed() >= header_bytes) {
      const int64_t block = int64_t{info.channels} * static_cast<int64_t>(sizeof(int16_t));
      wav->RewriteStart(WavHeader(info.channels, info.audio_rate, (wav->Committed() - header_bytes) / block,
                                  info.sample_count));
    }
    wav->Close();
  }

  bool FetchFrame(int32_t n, PlaneView views[3], std::string* error) {
    if (!video) return true;
    if (host.transfer(env, slot, n, views) != 0) {
      *error = "frame " + std::to_string(n) + ": " + LastError(host);
      return false;
    }
    return true;
  }

  bool WriteFrame(const PlaneView views[3], std::string* error) {
    if (!video) return true;
    WriteY4mFrame(video.get(), views);
    return Written(video.get(), error);
  }

  // The first frame that starts at or after `ticks` from the span's start.
  int64_t FirstFrameFrom(int64_t ticks) const {
    return frame_ticks > 0 ? (std::max<int64_t>(ticks, 0) + frame_ticks - 1) / frame_ticks : 0;
  }

  // Says that the source ends `ticks` after the span's start, where frames
  // of the span lie past it and that was not said of as early a frame.
  void Announce(int64_t ticks) {
    const int64_t first = FirstFrameFrom(ticks);
    if (first >= announced || first >= info.frame_count) return;
    announced = first;
    const double seconds = std::strtod(options.start.c_str(), nullptr) + static_cast<double>(ticks) / TICKS_PER_SECOND;
    std::fprintf(stderr, "zfpipe: %s\n", EndNotice(seconds, info.frame_count - first, options.stop_at_end).c_str());
  }

  // After frame n is fetched: whether the stream has ended at or before it
  // (and so, with --stop-at-end, the run ends before it).
  bool PastStreamEnd(int32_t n) {
    const std::optional<int64_t> end = watch.stream_end ? watch.stream_end() : std::nullopt;
    if (!end) return false;
    Announce(*end);
    return options.stop_at_end && n >= FirstFrameFrom(*end);
  }

  // Sample frames [first, end).
  bool PullAudio(int64_t first, int64_t end, std::string* error) {
    const int64_t most = static_cast<int64_t>(samples.size()) / info.channels;
    // An empty range makes no call. A tail of 5000 with room for 1921 takes three: 1921, 1921 and
    // 1158.
    for (int64_t at = first; at < end;) {
      const SampleRange range{at, std::min(end - at, most)};
      if (host.getframe(env, slot, samples.data(), &range) != 0) {
        *error = "audio at sample " + std::to_string(at) + ": " + LastError(host);
        return false;
      }
      wav->Write(samples.data(), static_cast<size_t>(range.count) * info.channels * sizeof(int16_t));
      if (!Written(wav.get(), error)) return false;
      at += range.count;
    }
    return true;
  }

  static bool Written(const OutputStream* out, std::string* error) {
    if (out->Good()) return true;
    *error = out->Error();
    return false;
  }

  const HostFunctions& host;
  void* env;
  int32_t slot;
  const ConnectInfo info;
  const PipeOptions& options;
  const SourceWatch& watch;
  const AudioSchedule schedule;
  // Ticks of one frame: the library declares 10^7 / ticks in lowest terms.
  const int64_t frame_ticks = info.rate_num > 0 ? TICKS_PER_SECOND * int64_t{info.rate_den} / info.rate_num : 0;
  int64_t announced = INT64_MAX;  // the first frame said to lie past the end
  std::unique_ptr<OutputStream> video;
  std::unique_ptr<OutputStream> wav;
  std::vector<int16_t> samples;
  std::string wav_header;
};

}  // namespace

PumpEnd PumpFrames(const HostFunctions& host, const PipeOptions& options, const SourceWatch& watch,
                   SettingsLock* settings_lock, std::string* error) {
  void* env = host.initial();
  if (!env) {
    *error = "cannot create the environment: " + LastError(host);
    return PumpEnd::FAILED;
  }
  Connection connection(host, env);
  ConnectInfo info = {};
  const int32_t slot = host.connect(env, 0, &info);
  settings_lock->Release();
  if (slot < 0) {
    *error = "cannot connect: " + LastError(host);  // read before the environment ends
    return PumpEnd::FAILED;
  }
  connection.slot = slot;
  if (!CheckClip(info, options, error)) return PumpEnd::FAILED;
  if (!options.wav_output.empty() && !HasAudio(info)) {
    std::fprintf(stderr, "zfpipe: the clip has no audio; no WAV was written\n");
  }
  return Pump(host, env, slot, info, options, watch).Run(options.quiet, error);
}

}  // namespace zf
