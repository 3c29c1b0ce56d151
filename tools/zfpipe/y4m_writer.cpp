/*
 * Builds the text header that opens a YUV4MPEG2 stream and writes pictures behind it through an
 * OutputStream. Y4mHeader joins fields from the connection with those from the source's facts, and
 * the small helpers choose a value even when the facts are absent. WriteY4mFrame returns nothing
 * and does not commit: failures stay in the stream, and marking the unit is left to the caller.
 */
#include "tools/zfpipe/y4m_writer.h"

#include <string>

namespace zf {

namespace {

// num:den as written: the table's fraction where the library's rate is that
// of one of its entries (10^7 / ticks), else the rate as declared.
std::string Rate(uint32_t num, uint32_t den) {
  for (int i = 0; i < FRAME_RATE_COUNT; ++i) {
    // Compares num/den with 10^7/ticks by cross-multiplying in 64 bits, so nothing is rounded and
    // unreduced fractions match too: 25/1 and 10000000/400000 both equal a frame of 400000 ticks.
    if (uint64_t{num} * static_cast<uint64_t>(FrameTicks(i)) == uint64_t{den} * TICKS_PER_SECOND) {
      return std::to_string(FRAME_RATE_TABLE[i].num) + ":" + std::to_string(FRAME_RATE_TABLE[i].den);
    }
  }
  return std::to_string(num) + ":" + std::to_string(den);
}

const char* Fields(const std::optional<SourceFacts>& facts) {
  switch (facts ? facts->field_order : FIELDS_UNKNOWN) {
    case FIELDS_PROGRESSIVE:
      return "p";
    case FIELDS_TOP_FIRST:
      return "t";
    case FIELDS_BOTTOM_FIRST:
      return "b";
    default:
      return "?";
  }
}

const char* Siting(const std::optional<SourceFacts>& facts) {
  // Missing facts and values without a case of their own both end as "420jpeg".
  switch (facts ? facts->chroma_siting : CHROMA_CENTRE) {
    case CHROMA_LEFT:
      return "420mpeg2";
    case CHROMA_TOP_LEFT:
      return "420paldv";
    default:
      return "420jpeg";
  }
}

}  // namespace

std::string Y4mHeader(const ConnectInfo& info, const std::optional<SourceFacts>& facts) {
  // Both parts must be positive; otherwise the aspect is written as unknown.
  const bool aspect = facts && facts->aspect_num > 0 && facts->aspect_den > 0;
  std::string header = "YUV4MPEG2 W" + std::to_string(info.width) + " H" + std::to_string(info.height) + " F" +
                       Rate(info.rate_num, info.rate_den) + " I" + Fields(facts) + " A" +
                       (aspect ? std::to_string(facts->aspect_num) + ":" + std::to_string(facts->aspect_den) : "0:0") +
                       " C" + Siting(facts);
  // Without facts the range is left out altogether.
  if (facts) header += facts->full_range ? " XCOLORRANGE=FULL" : " XCOLORRANGE=LIMITED";
  return header + "\n";
}

void WriteY4mFrame(OutputStream* out, const PlaneView views[3]) {
  static const char FRAME[] = "FRAME\n";
  // The size less one leaves out the string's terminating zero.
  out->Write(FRAME, sizeof FRAME - 1);
  for (int plane = 0; plane < 3; ++plane) {
    const PlaneView& view = views[plane];
    // A plane whose rows lie back to back goes out in one write.
    if (view.pitch == view.width) {
      out->Write(view.address, static_cast<size_t>(view.width) * static_cast<size_t>(view.height));
      continue;
    }
    // Only width bytes of each row are written: with a pitch of 768 and a width of 720, 48 bytes
    // are skipped. Widening y first keeps the offset from overflowing 32 bits.
    for (int32_t y = 0; y < view.height; ++y) out->Write(view.address + static_cast<ptrdiff_t>(y) * view.pitch, view.width);
  }
}

}  // namespace zf
