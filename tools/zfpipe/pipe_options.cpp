#include "tools/zfpipe/pipe_options.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "tools/zfpipe/frame_rate_choice.h"

namespace zf {

const char PIPE_USAGE[] =
    "usage: zfpipe [options] -o VIDEO.y4m [--wav AUDIO.wav]\n"
    "\n"
    "Connects the frame server to the source the options name, pulls every\n"
    "frame and the audio that belongs to it, and writes YUV4MPEG2 video and\n"
    "WAV audio (\"-\" for standard output).\n"
    "\n"
    "source (written to the settings store before the connect):\n"
    "  --path TEXT        what to open (default pattern:bars)\n"
    "  --title N          title number (default 0)\n"
    "  --title-set N      title set number (default 0)\n"
    "  --audio N          audio stream number (default 0)\n"
    "  --subtitle N       subtitle stream number (default 0)\n"
    "  --start SECONDS    start of the span (default 0)\n"
    "  --end SECONDS      end of the span (default 10)\n"
    "  --fps RATE         frame rate: 23.976, 24, 25, 29.97, 30, 50, 59.94, 60\n"
    "                     or 48, as a decimal (23.98, 29.970), a fraction\n"
    "                     (24000/1001) or the index 0 to 8 (default 23.976)\n"
    "  --force N          the force parameter (default 0)\n"
    "  --synth N          the synth parameter (default 0)\n"
    "  --list [PATH]      print what the path (PATH, when given here) holds (a\n"
    "                     DVD's titles with their streams, a file's streams)\n"
    "                     and exit\n"
    "\n"
    "output:\n"
    "  -o, --output FILE  the video as YUV4MPEG2 (4:2:0, progressive)\n"
    "  --wav FILE         the audio as 16-bit WAV (RF64 past 4 GiB)\n"
    "  --quiet            no progress line on standard error\n"
    "\n"
    "  --library PATH     the frame server library (default: the one beside\n"
    "                     zfpipe)\n"
    "  -h, --help         this text\n";

namespace {

bool ParseInteger(const char* text, int* value) {
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ParseSeconds(const char* text, double* value) {
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  if (*text == '\0' || *end != '\0' || errno != 0 || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

}  // namespace

bool ParsePipeOptions(int argc, const char* const* argv, PipeOptions* options, std::string* error) {
  PipeOptions parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "-h" || option == "--help") {
      parsed.help = true;
      continue;
    }
    if (option == "--quiet") {
      parsed.quiet = true;
      continue;
    }
    if (option == "--list") {
      parsed.list = true;
      // What to list may follow it, as a --path would give it.
      if (i + 1 < argc && argv[i + 1][0] != '-') parsed.path = argv[++i];
      continue;
    }
    static const char* const VALUE_OPTIONS[] = {"--path",  "--title", "--title-set", "--audio",  "--subtitle",
                                                "--force", "--synth", "--start",     "--end",    "--fps",
                                                "-o",      "--output", "--wav",      "--library"};
    bool known = false;
    for (const char* name : VALUE_OPTIONS) known = known || option == name;
    if (!known) {
      *error = option.rfind('-', 0) == 0 ? "unknown option " + option : "unexpected argument " + option;
      return false;
    }
    if (i + 1 >= argc) {
      *error = "option " + option + " needs a value";
      return false;
    }
    const char* value = argv[++i];
    double seconds = 0;
    bool good = true;
    if (option == "--path") {
      parsed.path = value;
    } else if (option == "--title") {
      good = ParseInteger(value, &parsed.title);
    } else if (option == "--title-set") {
      good = ParseInteger(value, &parsed.title_set);
    } else if (option == "--audio") {
      good = ParseInteger(value, &parsed.audio);
    } else if (option == "--subtitle") {
      good = ParseInteger(value, &parsed.subtitle);
    } else if (option == "--force") {
      good = ParseInteger(value, &parsed.force);
    } else if (option == "--synth") {
      good = ParseInteger(value, &parsed.synth);
    } else if (option == "--start") {
      good = ParseSeconds(value, &seconds);
      parsed.start = value;
    } else if (option == "--end") {
      good = ParseSeconds(value, &seconds);
      parsed.end = value;
    } else if (option == "--fps") {
      if (!ParseFrameRate(value, &parsed.fps)) {
        *error = "bad value \"" + std::string(value) + "\" for --fps: the rates are " + FrameRateList();
        return false;
      }
    } else if (option == "-o" || option == "--output") {
      parsed.video_output = value;
    } else if (option == "--wav") {
      parsed.wav_output = value;
    } else {  // --library, the last of VALUE_OPTIONS
      parsed.library = value;
    }
    if (!good) {
      *error = "bad value \"" + std::string(value) + "\" for " + option;
      return false;
    }
  }
  if (!parsed.help && !parsed.list) {
    double start = 0;
    double end = 0;
    ParseSeconds(parsed.start.c_str(), &start);
    ParseSeconds(parsed.end.c_str(), &end);
    if (end < start) {
      *error = "the end (" + parsed.end + " s) lies before the start (" + parsed.start + " s)";
      return false;
    }
    if (parsed.video_output.empty() && parsed.wav_output.empty()) {
      *error = "nothing to write: give -o FILE and/or --wav FILE";
      return false;
    }
    if (parsed.video_output == "-" && parsed.wav_output == "-") {
      *error = "the video and the audio cannot both go to standard output";
      return false;
    }
  }
  *options = parsed;
  return true;
}

}  // namespace zf
