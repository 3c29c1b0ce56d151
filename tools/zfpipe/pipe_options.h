#ifndef ZF_TOOLS_ZFPIPE_PIPE_OPTIONS_H_
#define ZF_TOOLS_ZFPIPE_PIPE_OPTIONS_H_

#include <string>

namespace zf {

// What one run of zfpipe does: the ten conversion parameters it writes to
// the settings store, where the library is, and where the output goes.
struct PipeOptions {
  std::string path = "pattern:bars";
  int title = 0;
  int title_set = 0;
  int audio = 0;
  int subtitle = 0;
  std::string start = "0";  // seconds, as given (checked to be a number)
  std::string end = "10";
  int fps = 0;  // index into FRAME_RATE_TABLE
  int force = 0;
  int synth = 0;
  std::string video_output;  // YUV4MPEG2; "-" for standard output, empty for none
  std::string wav_output;    // WAV; "-" for standard output, empty for none
  std::string library;       // empty: the library beside the executable
  bool quiet = false;
  bool list = false;  // only describe what the path holds (--list [PATH])
  bool help = false;
};

// Parses the command line (argv[0] is the program). False, with the reason
// in `error`, for an unknown option, a missing or malformed value, an end
// before the start, both outputs on standard output, or no output at all
// (unless --help or --list is given).
bool ParsePipeOptions(int argc, const char* const* argv, PipeOptions* options, std::string* error);

// The text --help prints.
extern const char PIPE_USAGE[];

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_PIPE_OPTIONS_H_
