/*
 * Writes uncompressed video as a text header followed by marked frames of raw planes; write
 * failures stay in the OutputStream for the caller to check.
 */
#include "tools/zfpipe/y4m_writer.h"

#include <string>

namespace zf {

void WriteY4mHeader(OutputStream* out, int32_t width, int32_t height, uint32_t rate_num, uint32_t rate_den) {
  const std::string header = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" +
                             std::to_string(rate_num) + ":" + std::to_string(rate_den) + " Ip A0:0 C420jpeg\n";
  out->Write(header.data(), header.size());
}

void WriteY4mFrame(OutputStream* out, const PlaneView views[3]) {
  static const char FRAME[] = "FRAME\n";
  // Leaves out the string's terminating zero: 6 bytes, not 7.
  out->Write(FRAME, sizeof FRAME - 1);
  for (int plane = 0; plane < 3; ++plane) {
    const PlaneView& view = views[plane];
    // A plane whose rows lie back to back goes out in one write.
    if (view.pitch == view.width) {
      out->Write(view.address, static_cast<size_t>(view.width) * static_cast<size_t>(view.height));
      continue;
    }
    // Skips the padding: with width 720 and pitch 768, 48 bytes after each row stay unwritten.
    for (int32_t y = 0; y < view.height; ++y) out->Write(view.address + static_cast<ptrdiff_t>(y) * view.pitch, view.width);
  }
}

}  // namespace zf
