/*
 * Settles the rate first, then the start, then the end, since each step uses the one before: frame
 * numbers become times only through a rate, and an end is judged against the start. Times are
 * compared as whole ticks but stored back into the options as text. Adjustments the user should
 * hear of are added to the notices, and a span that cannot be served ends in an error.
 */
#include "tools/zfpipe/span_choice.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/zfpipe/end_notice.h"
#include "tools/zfpipe/frame_rate_choice.h"

namespace zf {
namespace {

// Ticks as the seconds the settings hold, exactly: "12.3456789".
std::string Seconds(int64_t ticks) {
  // Ticks must not be negative, or the remainder would print a sign of its own. The padding keeps
  // small fractions right: 5 ticks give "0.0000005".
  char text[40];
  std::snprintf(text, sizeof text, "%" PRId64 ".%07" PRId64, ticks / TICKS_PER_SECOND, ticks % TICKS_PER_SECOND);
  return text;
}

double SecondsOf(int64_t ticks) { return static_cast<double>(ticks) / TICKS_PER_SECOND; }

int64_t TicksOf(const std::string& seconds) {
  // Rounds to the nearest tick, because a decimal fraction may be held as a double slightly below
  // its value.
  return seconds.empty() ? 0 : std::llround(std::strtod(seconds.c_str(), nullptr) * TICKS_PER_SECOND);
}

int ChooseRate(const std::optional<SourceFacts>& facts, std::vector<std::string>* notices) {
  // Without a usable rate the first table entry is taken, and no notice is given.
  if (!facts || facts->rate_num <= 0 || facts->rate_den <= 0) return 0;
  bool exact = false;
  const int fps = NearestFrameRate(facts->rate_num, facts->rate_den, &exact);
  if (!exact) {
    char text[160];
    std::snprintf(text, sizeof text, "the source's rate of %.3f pictures a second (%d/%d) is not among the rates; "
                  "it is served at the nearest, %s", static_cast<double>(facts->rate_num) / facts->rate_den,
                  facts->rate_num, facts->rate_den, FrameRateName(fps).c_str());
    notices->push_back(text);
  }
  return fps;
}

}  // namespace

bool ChooseSpan(const std::optional<SourceFacts>& facts, PipeOptions* options, SpanChoice* choice,
                std::string* error) {
  // This must come before the table is used below, as FPS_FROM_SOURCE is -1 and no valid index.
  if (options->fps == FPS_FROM_SOURCE) options->fps = ChooseRate(facts, &choice->notices);
  const bool end_known = facts && facts->end_ticks >= 0;
  const int64_t source_end = end_known ? facts->end_ticks : 0;
  const int64_t frame_ticks = FrameTicks(options->fps);
  if (options->first_frame >= 0) {
    // Frame FIRST of a run from 0 shows the picture FIRST frames of the
    // exact rate in; the count is of the library's frames, and the half
    // tick over keeps the division that counts them off the edge.
    const FrameRate rate = FRAME_RATE_TABLE[options->fps];
    // Near the largest frame number the product with a denominator of 1001 passes 64 bits, hence
    // long double. Frame 50 at 25/1 gives 20000000 ticks, "2.0000000".
    const long double first = static_cast<long double>(options->first_frame) * TICKS_PER_SECOND * rate.den / rate.num;
    const int64_t start = std::llround(first);
    options->start = Seconds(start);
    // The extra digit is an eighth decimal, half a tick: an end at 40000000 ticks becomes
    // "4.00000005". Without a count the end stays empty and is filled in below.
    if (options->frame_count >= 0) options->end = Seconds(start + options->frame_count * frame_ticks) + "5";
  }
  const int64_t start = TicksOf(options->start);
  if (options->start.empty()) options->start = "0";
  if (options->end.empty()) {
    // The 10 is a position and not a length, so a start at 12 with no known end is refused further
    // down.
    options->end = end_known ? Seconds(source_end) : "10";
  } else if (options->stop_at_end && end_known && TicksOf(options->end) > source_end) {
    options->end = Seconds(source_end);
    choice->notices.push_back(EndNotice(SecondsOf(source_end), 0, true));
  }
  // Tested before the end, so that a start past the source is explained as such and not as a
  // reversed span. Starting exactly at the source's end is allowed.
  if (end_known && start > source_end) {
    *error = "the span starts at " + options->start + " s, after the source's end at " + Seconds(source_end) + " s";
    return false;
  }
  if (TicksOf(options->end) < start) {
    *error = "the end (" + options->end + " s) lies before the start (" + options->start + " s)";
    return false;
  }
  // Counted from the span's start and never negative after the test above: a start at 3 s and a
  // source end at 10 s leave 7 s in ticks.
  if (end_known) choice->source_end = source_end - start;
  return true;
}

}  // namespace zf
