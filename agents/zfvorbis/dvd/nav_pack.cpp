#include "agents/zfvorbis/dvd/nav_pack.h"

#include <cstring>

extern "C" {
#include <dvdread/nav_read.h>
}

namespace zf {
namespace {

// A navigation pack: the pack header and system header, then the private
// stream 2 packet of the presentation control information.
constexpr int PCI_PACKET_AT = 0x26;
constexpr int PCI_DATA_AT = 0x2D;
constexpr uint8_t PCI_PACKET_START[] = {0x00, 0x00, 0x01, 0xBF};

}  // namespace

bool ReadVobuTimes(DvdDisc& disc, int title_set, uint32_t sector, VobuTimes* times) {
  uint8_t data[SECTOR_BYTES];
  if (!disc.ReadSectors(title_set, sector, 1, data)) return false;
  if (std::memcmp(data + PCI_PACKET_AT, PCI_PACKET_START, sizeof PCI_PACKET_START) != 0) return false;
  pci_t pci;
  navRead_PCI(&pci, data + PCI_DATA_AT);
  times->start = pci.pci_gi.vobu_s_ptm;
  times->end = pci.pci_gi.vobu_e_ptm;
  return times->end >= times->start;
}

}  // namespace zf
