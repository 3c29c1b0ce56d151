#ifndef ZF_AGENTS_ZFVORBIS_DVD_PALETTE_H_
#define ZF_AGENTS_ZFVORBIS_DVD_PALETTE_H_

#include <array>
#include <cstdint>
#include <string>

namespace zf {

// The 8-bit RGB colour (0xRRGGBB) of a program chain palette entry
// 0x00YYCrCb, studio-range BT.601.
uint32_t PaletteRgb(uint32_t entry);

// A program chain's 16 palette entries as the subtitle decoder reads them
// from its extra data: "palette: rrggbb, rrggbb, ...".
std::string PaletteText(const std::array<uint32_t, 16>& palette);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_PALETTE_H_
