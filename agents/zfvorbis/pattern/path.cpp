/*
 * Parses a pattern path into PatternOptions. ParsePatternPath starts from the values of the
 * request, takes the name up to the first comma and lets ApplyOption overwrite one field for each
 * option after it. Limits on the result are checked only at the end, so they cover values from the
 * request as well. The name itself is not checked here; OpenPatternBackend does that.
 */
#include "agents/zfvorbis/pattern/path.h"

#include <string_view>

namespace zf {
namespace {

constexpr int64_t MAX_FRAMES = int64_t{1} << 53;

// A decimal number of digits only, at most `limit`.
bool ParseCount(std::string_view text, int64_t limit, int64_t* value) {
  if (text.empty()) return false;
  int64_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
    // Checked after each digit, so the result cannot overflow however long the text is: with a
    // limit of 8192, "8193" passes at 819 and fails at the last digit.
    if (result > limit) return false;
  }
  *value = result;
  return true;
}

bool ParseSize(std::string_view text, int* width, int* height) {
  const size_t x = text.find('x');
  int64_t w = 0;
  int64_t h = 0;
  // Splits at the first 'x', so "640x480x2" fails on the second 'x' as a non-digit. Neither side
  // is written unless both parse.
  if (x == std::string_view::npos || !ParseCount(text.substr(0, x), PATTERN_MAX_SIDE, &w) ||
      !ParseCount(text.substr(x + 1), PATTERN_MAX_SIDE, &h)) {
    return false;
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool ApplyOption(std::string_view option, PatternOptions* options, std::string* why) {
  const size_t equals = option.find('=');
  const std::string_view key = option.substr(0, equals);
  // An option without '=' gets an empty value, which ParseCount refuses, so "rate" alone is an
  // error.
  const std::string_view value = equals == std::string_view::npos ? std::string_view() : option.substr(equals + 1);
  int64_t number = 0;
  if (key == "size" && ParseSize(value, &options->width, &options->height)) return true;
  if (key == "rate" && ParseCount(value, PATTERN_MAX_AUDIO_RATE, &number)) {
    options->audio_rate = static_cast<int>(number);
    return true;
  }
  if (key == "frames" && ParseCount(value, MAX_FRAMES, &number)) {
    options->frames = number;
    return true;
  }
  *why = "bad option \"" + std::string(option) + "\" (size=WxH, rate=N or frames=N)";
  return false;
}

}  // namespace

bool ParsePatternPath(const std::string& path, const OpenRequest& request, PatternOptions* options,
                      std::string* why) {
  std::string_view rest(path);
  if (rest.substr(0, sizeof PATTERN_PREFIX - 1) != PATTERN_PREFIX) {
    *why = "not a pattern path";
    return false;
  }
  rest.remove_prefix(sizeof PATTERN_PREFIX - 1);
  // Filled apart from `*options`, which stays untouched when the path is refused.
  PatternOptions parsed;
  parsed.width = request.width;
  parsed.height = request.height;
  parsed.audio_rate = request.audio_rate;
  parsed.fps = request.fps;
  size_t comma = rest.find(',');
  parsed.name = std::string(rest.substr(0, comma));
  // Each round drops the text up to the last comma found. A trailing comma leaves an empty option,
  // which is refused as a bad one.
  while (comma != std::string_view::npos) {
    rest.remove_prefix(comma + 1);
    comma = rest.find(',');
    if (!ApplyOption(rest.substr(0, comma), &parsed, why)) return false;
  }
  // Both sides must be 0 to mean sound only; 0x480 falls through to the size check and fails.
  const bool no_pictures = parsed.width == 0 && parsed.height == 0;
  if (!no_pictures && (parsed.width < 2 || parsed.height < 2 || parsed.width > PATTERN_MAX_SIDE ||
                       parsed.height > PATTERN_MAX_SIDE || parsed.width % 2 != 0 || parsed.height % 2 != 0)) {
    *why = "picture size " + std::to_string(parsed.width) + "x" + std::to_string(parsed.height) +
           " is not even on both sides within 2 to " + std::to_string(PATTERN_MAX_SIDE) + ", nor 0x0";
    return false;
  }
  if (parsed.audio_rate < 0 || parsed.audio_rate > PATTERN_MAX_AUDIO_RATE) {
    *why = "audio rate " + std::to_string(parsed.audio_rate) + " is outside 0 to " +
           std::to_string(PATTERN_MAX_AUDIO_RATE);
    return false;
  }
  if (no_pictures && parsed.audio_rate == 0) {
    *why = "a pattern of 0x0 without audio has nothing to serve";
    return false;
  }
  *options = parsed;
  return true;
}

}  // namespace zf
