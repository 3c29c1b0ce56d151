#include "tools/zfpipe/frame_rate_choice.h"

#include <cstdlib>
#include <cstring>

#include "source/agent_api.h"

namespace zf {
namespace {

// The rates people write with three decimals or fewer.
constexpr const char* NAMES[FRAME_RATE_COUNT] = {"23.976", "24", "25", "29.97", "30", "50", "59.94", "60", "48"};

// Digits only, at most `most` of them, at least one.
bool ReadDigits(const char* text, size_t length, size_t most, int64_t* value) {
  if (length == 0 || length > most) return false;
  int64_t parsed = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    parsed = parsed * 10 + (text[i] - '0');
  }
  *value = parsed;
  return true;
}

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// N/D with N and D from 1 to 10^9.
bool ParseFraction(const char* text, int* index) {
  const char* slash = std::strchr(text, '/');
  int64_t num = 0;
  int64_t den = 0;
  if (!ReadDigits(text, static_cast<size_t>(slash - text), 9, &num) ||
      !ReadDigits(slash + 1, std::strlen(slash + 1), 9, &den) || num == 0 || den == 0) {
    return false;
  }
  for (int i = 0; i < FRAME_RATE_COUNT; ++i) {
    if (num * FRAME_RATE_TABLE[i].den == den * FRAME_RATE_TABLE[i].num) {
      *index = i;
      return true;
    }
  }
  return false;
}

// W[.F] with up to 4 whole and 6 fractional digits: the value W.F written
// with k digits after the point is X / 10^k, and a rate num / den rounds to
// it when |X * den - num * 10^k| <= den / 2.
bool ParseDecimal(const char* text, int* index) {
  const char* point = std::strchr(text, '.');
  const size_t whole_length = point ? static_cast<size_t>(point - text) : std::strlen(text);
  int64_t whole = 0;
  int64_t fraction = 0;
  size_t digits = 0;
  if (!ReadDigits(text, whole_length, 4, &whole)) return false;
  if (point) {
    digits = std::strlen(point + 1);
    if (!ReadDigits(point + 1, digits, 6, &fraction)) return false;
  }
  int64_t scale = 1;
  for (size_t i = 0; i < digits; ++i) scale *= 10;
  const int64_t written = whole * scale + fraction;
  int best = -1;
  int64_t best_distance = 0;
  for (int i = 0; i < FRAME_RATE_COUNT; ++i) {
    const FrameRate rate = FRAME_RATE_TABLE[i];
    const int64_t distance = Distance(written * rate.den, rate.num * scale);
    if (2 * distance > rate.den) continue;
    // Distances in units of 1 / (scale * den): compared across rates by
    // cross-multiplying with the other's den.
    if (best < 0 || distance * FRAME_RATE_TABLE[best].den < best_distance * rate.den) {
      best = i;
      best_distance = distance;
    }
  }
  if (best < 0) return false;
  *index = best;
  return true;
}

}  // namespace

bool ParseFrameRate(const char* text, int* index) {
  // A lone digit is an index: no table rate is below 10.
  if (text[0] >= '0' && text[0] <= '9' && text[1] == '\0') {
    if (text[0] - '0' >= FRAME_RATE_COUNT) return false;
    *index = text[0] - '0';
    return true;
  }
  return std::strchr(text, '/') ? ParseFraction(text, index) : ParseDecimal(text, index);
}

std::string FrameRateList() {
  std::string list;
  for (int i = 0; i < FRAME_RATE_COUNT; ++i) {
    if (i > 0) list += ", ";
    list += NAMES[i];
    if (FRAME_RATE_TABLE[i].den != 1) {
      list += " (" + std::to_string(FRAME_RATE_TABLE[i].num) + "/" + std::to_string(FRAME_RATE_TABLE[i].den) + ")";
    }
  }
  return list;
}

std::string FrameRateName(int fps) { return NAMES[FrameRateIndex(fps)]; }

int NearestFrameRate(int64_t num, int64_t den, bool* exact) {
  // |num / den - a / b| is |num * b - a * den| / (den * b): with den common
  // to all, distances compare as |num * b - a * den| / b, cross-multiplied.
  int best = 0;
  int64_t best_distance = -1;
  for (int i = 0; i < FRAME_RATE_COUNT; ++i) {
    const FrameRate rate = FRAME_RATE_TABLE[i];
    const int64_t distance = Distance(num * rate.den, rate.num * den);
    if (best_distance < 0 || distance * FRAME_RATE_TABLE[best].den < best_distance * rate.den) {
      best = i;
      best_distance = distance;
    }
  }
  *exact = best_distance == 0;
  return best;
}

}  // namespace zf
