#ifndef ZF_TOOLS_ZFPIPE_PIPE_OPTIONS_H_
#define ZF_TOOLS_ZFPIPE_PIPE_OPTIONS_H_

#include <cstdint>
#include <string>

namespace zf {

// The frame rate asked for as the source's own (--fps source, or no --fps).
inline constexpr int FPS_FROM_SOURCE = -1;

// What one run of zfpipe does: the ten conversion parameters it writes to
// the settings store, where the library is, and where the output goes.
struct PipeOptions {
  std::string path = "pattern:bars";
  int title = 0;
  int title_set = 0;
  int audio = 0;
  int subtitle = 0;
  std::string start;  // seconds, as given (checked to be a number); empty: 0
  std::string end;    // likewise; empty: the source's end
  int64_t first_frame = -1;  // --frames FIRST:COUNT, in frames of the rate; -1: the span is in seconds
  int64_t frame_count = -1;  // -1: to the source's end
  int fps = FPS_FROM_SOURCE;  // index into FRAME_RATE_TABLE, or FPS_FROM_SOURCE
  bool stop_at_end = false;   // end the run where the source ends
  int force = 0;
  int synth = 0;
  std::string video_output;  // YUV4MPEG2; "-" for standard output, empty for none
  std::string wav_output;    // WAV; "-" for standard output, empty for none
  std::string library;       // empty: the library beside the executable
  bool quiet = false;
  bool list = false;  // only describe what the path holds (--list [PATH])
  bool json = false;  // the listing as JSON
  bool help = false;
};

// Parses the command line (argv[0] is the program). False, with the reason
// in `error`, for an unknown option, a missing or malformed value, an end
// before the start, --frames beside --start or --end, both outputs on
// standard output, or no output at all (unless --help or --list is given).
bool ParsePipeOptions(int argc, const char* const* argv, PipeOptions* options, std::string* error);

// The text --help prints.
extern const char PIPE_USAGE[];

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_PIPE_OPTIONS_H_
