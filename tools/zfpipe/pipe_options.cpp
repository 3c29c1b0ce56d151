/*
 * Turns the command line into a PipeOptions in two stages: a loop that checks each option and its
 * value alone, then tests that compare several options and so do not depend on their order.
 * Results gather in a local copy that replaces the caller's only at the very end, so a failure
 * leaves *options as it was. An option given twice keeps its last value. Rate, start and end may
 * stay open here, in the form ChooseSpan takes.
 */
#include "tools/zfpipe/pipe_options.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tools/zfpipe/frame_rate_choice.h"

namespace zf {

// The defaults quoted here repeat those of PipeOptions and, for --end and --fps, the values
// ChooseSpan falls back to, so a change in either place has to be made in this text too.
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
    "  --start SECONDS    start of the span, from the source's first picture\n"
    "                     (default 0)\n"
    "  --end SECONDS      end of the span (default: where the source ends; for a\n"
    "                     pattern without an end, 10)\n"
    "  --frames FIRST:COUNT  the span in frames of the rate instead: COUNT frames\n"
    "                     from frame FIRST (FIRST: to the source's end)\n"
    "  --fps RATE         frame rate: 23.976, 24, 25, 29.97, 30, 50, 59.94, 60\n"
    "                     or 48, as a decimal (23.98, 29.970), a fraction\n"
    "                     (24000/1001) or the index 0 to 8; or source, the\n"
    "                     source's own, or the nearest to it (the default; for\n"
    "                     a pattern 23.976)\n"
    "  --stop-at-end      end the run where the source ends, rather than\n"
    "                     repeat its last picture to the end of the span\n"
    "  --force N          written to the settings store as the force parameter\n"
    "                     for agents that read it; the frame server and the\n"
    "                     built-in agent ignore it (default 0)\n"
    "  --synth N          the same for the synth parameter (default 0)\n"
    "  --list [PATH]      print what the path (PATH, when given here) holds (a\n"
    "                     DVD's titles with their streams and chapters, a\n"
    "                     file's streams) and what the span and rate asked for\n"
    "                     serve of each, and exit\n"
    "  --json             with --list: as JSON\n"
    "\n"
    "output:\n"
    "  -o, --output FILE  the video as YUV4MPEG2 (4:2:0, with the source's pixel\n"
    "                     aspect, field order, chroma siting and range)\n"
    "  --wav FILE         the audio as 16-bit WAV (RF64 past 4 GiB)\n"
    "  --quiet            no progress line on standard error\n"
    "\n"
    "  --library PATH     the frame server library (default: the one beside\n"
    "                     zfpipe)\n"
    "  -h, --help         this text\n";

namespace {

// Takes decimal text that is a number to its last character, with an optional sign; on failure
// *value keeps what it had.
bool ParseInteger(const char* text, int* value) {
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  // Text without digits leaves end at its start and "12x" stops at the x, so both fail on *end;
  // only empty text needs a test of its own. The range test matters where long has 64 bits; where
  // it has 32, errno reports the overflow.
  if (*text == '\0' || *end != '\0' || errno != 0 || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *value = static_cast<int>(parsed);
  return true;
}

bool ParseSeconds(const char* text, double* value) {
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  // strtod also reads "inf" and "nan", which isfinite turns away. Negative numbers pass.
  if (*text == '\0' || *end != '\0' || errno != 0 || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

// FIRST:COUNT, or FIRST: for the frames from FIRST to the end; each below
// 2^31, as a clip counts its frames.
bool ParseFrames(const char* text, int64_t* first, int64_t* count) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* colon = std::strchr(text, ':');
  // strtoll would skip leading blanks and accept a sign, so each number must begin with a digit.
  // That also keeps -1 free to mark an open end.
  if (!colon || !digit(text[0]) || (colon[1] != '\0' && !digit(colon[1]))) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed_first = std::strtoll(text, &end, 10);
  // For "12x:5" the number stops at the x, short of the colon, and is refused.
  if (end != colon || errno != 0 || parsed_first > INT32_MAX) return false;
  // "100:50" gives 100 and 50, "100:" gives 100 and -1, and "1:2:3" fails below because its second
  // number stops at another colon.
  long long parsed_count = -1;
  if (colon[1] != '\0') {
    parsed_count = std::strtoll(colon + 1, &end, 10);
    if (*end != '\0' || errno != 0 || parsed_count > INT32_MAX) return false;
  }
  *first = parsed_first;
  *count = parsed_count;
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
    if (option == "--json") {
      parsed.json = true;
      continue;
    }
    if (option == "--stop-at-end") {
      parsed.stop_at_end = true;
      continue;
    }
    // An option that takes a value must be listed here and also have a branch below: one listed
    // without a branch would end up in the last else and be stored as the library path.
    static const char* const VALUE_OPTIONS[] = {"--path",  "--title", "--title-set", "--audio", "--subtitle",
                                                "--force", "--synth", "--start",     "--end",   "--frames",
                                                "--fps",   "-o",      "--output",    "--wav",   "--library"};
    bool known = false;
    for (const char* name : VALUE_OPTIONS) known = known || option == name;
    // Tested before looking for a value, so a mistyped option at the end of the line is reported
    // as unknown and not as lacking a value.
    if (!known) {
      *error = option.rfind('-', 0) == 0 ? "unknown option " + option : "unexpected argument " + option;
      return false;
    }
    if (i + 1 >= argc) {
      *error = "option " + option + " needs a value";
      return false;
    }
    // The next argument is the value even when it starts with a dash, which lets "-o -" and
    // "--start -5" work.
    const char* value = argv[++i];
    // Receives the number only to check it; start and end keep the text.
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
    } else if (option == "--frames") {
      good = ParseFrames(value, &parsed.first_frame, &parsed.frame_count);
    } else if (option == "--fps") {
      // A bad rate returns from here and not through good, because its message also lists the
      // rates that exist.
      if (std::string(value) == "source") {
        parsed.fps = FPS_FROM_SOURCE;
      } else if (!ParseFrameRate(value, &parsed.fps)) {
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
  // This applies even with --help, unlike the tests below.
  if (parsed.json && !parsed.list) {
    *error = "--json goes with --list";
    return false;
  }
  // Neither --help nor --list needs an output, and the span options are not compared for them.
  if (!parsed.help && !parsed.list) {
    double start = 0;
    double end = 0;
    // An empty start fails to parse and leaves the 0 in place; other text has already passed the
    // same check in the loop.
    ParseSeconds(parsed.start.c_str(), &start);
    // first_frame is 0 or more only after --frames, since ParseFrames accepts no sign.
    if (parsed.first_frame >= 0 && (!parsed.start.empty() || !parsed.end.empty())) {
      *error = "give the span as --frames or as --start and --end, not both";
      return false;
    }
    // An end equal to the start is accepted. "--start 10 --end 5" fails as 5 < 10, and "--end 5"
    // alone is compared with 0.
    if (!parsed.end.empty() && ParseSeconds(parsed.end.c_str(), &end) && end < start) {
      *error = "the end (" + parsed.end + " s) lies before the start (" + parsed.start + " s)";
      return false;
    }
    if (parsed.video_output.empty() && parsed.wav_output.empty()) {
      *error = "nothing to write: give -o FILE and/or --wav FILE";
      return false;
    }
    // The bytes of two formats would be mixed in one stream, which no reader could take apart.
    if (parsed.video_output == "-" && parsed.wav_output == "-") {
      *error = "the video and the audio cannot both go to standard output";
      return false;
    }
  }
  *options = parsed;
  return true;
}

}  // namespace zf
