#include "agents/zfvorbis/dvd/nav_pack.h"

#include <cstring>

namespace zf {
namespace {

// A navigation pack: the pack header and system header, then the private
// stream 2 packet of the presentation control information, whose general
// part gives the VOBU's start and end times (big-endian). They are read
// here, not by libdvdread's reader of the whole packet, which writes its
// complaints about the rest of a damaged one to standard error.
constexpr int PCI_PACKET_AT = 0x26;
constexpr int PCI_DATA_AT = 0x2D;
constexpr uint8_t PCI_PACKET_START[] = {0x00, 0x00, 0x01, 0xBF};
constexpr int VOBU_START_AT = PCI_DATA_AT + 0x0C;
constexpr int VOBU_END_AT = PCI_DATA_AT + 0x10;

int64_t Big32(const uint8_t* p) {
  return int64_t{p[0]} << 24 | int64_t{p[1]} << 16 | int64_t{p[2]} << 8 | p[3];
}

// A pack: its header (14 bytes and the stuffing its last byte counts),
// then a packet whose header's seventh byte holds the scrambling bits.
constexpr uint8_t PACK_START[] = {0x00, 0x00, 0x01, 0xBA};
constexpr int PACK_HEADER_BYTES = 14;
constexpr uint8_t SCRAMBLING_BITS = 0x30;

bool IsScrambled(const uint8_t* sector) {
  if (std::memcmp(sector, PACK_START, sizeof PACK_START) != 0) return false;
  const int packet = PACK_HEADER_BYTES + (sector[PACK_HEADER_BYTES - 1] & 0x07);
  if (packet + 7 > SECTOR_BYTES || sector[packet] != 0 || sector[packet + 1] != 0 || sector[packet + 2] != 1) {
    return false;
  }
  const uint8_t id = sector[packet + 3];
  // Video, MPEG audio and private stream 1 (the other audio, subpictures)
  // are what an encrypted disc scrambles.
  const bool carried = (id >= 0xE0 && id <= 0xEF) || (id >= 0xC0 && id <= 0xDF) || id == 0xBD;
  return carried && (sector[packet + 6] & SCRAMBLING_BITS) != 0;
}

}  // namespace

bool HoldsScrambledPacks(DvdDisc& disc, int title_set, uint32_t first, uint32_t count) {
  uint8_t data[SECTOR_BYTES];
  for (uint32_t i = 0; i < count; ++i) {
    if (disc.ReadSectors(title_set, first + i, 1, data) && IsScrambled(data)) return true;
  }
  return false;
}

bool ReadVobuTimes(DvdDisc& disc, int title_set, uint32_t sector, VobuTimes* times) {
  uint8_t data[SECTOR_BYTES];
  if (!disc.ReadSectors(title_set, sector, 1, data)) return false;
  if (std::memcmp(data + PCI_PACKET_AT, PCI_PACKET_START, sizeof PCI_PACKET_START) != 0) return false;
  times->start = Big32(data + VOBU_START_AT);
  times->end = Big32(data + VOBU_END_AT);
  return times->end >= times->start;
}

}  // namespace zf
