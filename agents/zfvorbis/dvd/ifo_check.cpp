/*
 * Checks the raw bytes of a DVD information file before libdvdread's own readers are let loose on
 * them. The header is read and its mark compared, then each table the agent needs is looked up
 * through the header and measured against the file's size and its own entry count. The first fault
 * found is returned as text for a message, and an empty string means none was found. The same
 * table list also carries the libdvdread reader for each table, so that what is checked and what
 * is read stay in step.
 */
#include "agents/zfvorbis/dvd/ifo_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>

namespace zf {
namespace {

// The offsets are taken from libdvdread's packed header structs, which follow the file's layout,
// so they serve as indexes into the raw header bytes.
constexpr IfoTable MANAGER_TABLES[] = {
    {"title table (TT_SRPT)", offsetof(vmgi_mat_t, tt_srpt), TT_SRPT_SIZE, sizeof(title_info_t), true, true,
     ifoRead_TT_SRPT},
};
// The address table is marked as not counted: its size need only cover its own header, whereas the
// other two must have room for their entries.
constexpr IfoTable TITLE_SET_TABLES[] = {
    {"chapter table (PTT_SRPT)", offsetof(vtsi_mat_t, vts_ptt_srpt), VTS_PTT_SRPT_SIZE, 4, true, true,
     ifoRead_VTS_PTT_SRPT},
    {"program chain table (PGCIT)", offsetof(vtsi_mat_t, vts_pgcit), PGCIT_SIZE, PGCI_SRP_SIZE, true, false,
     ifoRead_PGCIT},
    {"VOBU address table (VOBU_ADMAP)", offsetof(vtsi_mat_t, vts_vobu_admap), VOBU_ADMAP_SIZE, 4, false, false,
     ifoRead_TITLE_VOBU_ADMAP},
};

// Numbers on the disc are big-endian: the bytes 00 00 01 2C give 300. Widening before the shift
// keeps a high top byte out of the sign bit.
uint32_t Big16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
uint32_t Big32(const uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }

// A seek that lands elsewhere or a read that comes up short is a failure, so on true all `count`
// bytes are filled.
bool ReadAt(dvd_file_t* file, uint64_t offset, uint8_t* bytes, size_t count) {
  return DVDFileSeek(file, static_cast<int32_t>(offset)) == static_cast<int32_t>(offset) &&
         DVDReadBytes(file, bytes, count) == static_cast<ssize_t>(count);
}

// What is wrong with `table` of a file of `sectors` sectors whose header
// is `header`, or "".
std::string TableFault(dvd_file_t* file, const uint8_t* header, uint64_t sectors, const IfoTable& table) {
  const std::string its = std::string("its ") + table.name;
  const uint64_t sector = Big32(header + table.sector_at);
  if (sector == 0) return std::string("it has no ") + table.name;
  if (sector >= sectors) {
    return its + " is said to start at sector " + std::to_string(sector) + ", past the end of the file (" +
           std::to_string(sectors) + " sectors)";
  }
  // Must be at least as large as the largest `header_bytes` in the tables above.
  uint8_t start[8];
  if (!ReadAt(file, sector * SECTOR_BYTES, start, table.header_bytes)) return its + " cannot be read";
  const uint64_t entries = table.counted ? Big16(start) : 0;
  const uint64_t needed = table.header_bytes + entries * table.entry_bytes;
  // The header's last four bytes give the offset of the table's last byte, so the length is one
  // more: 27 means 28 bytes, just enough for an 8-byte header and 5 entries of 4. The sum is made
  // in 64 bits, where FFFFFFFF does not wrap to 0.
  uint64_t bytes = uint64_t{Big32(start + table.header_bytes - 4)} + 1;
  // A length of 1 comes from a stored end of 0; where the table allows that, the entry count
  // decides the length instead.
  if (bytes == 1 && table.end_may_be_zero) bytes = needed;
  if (bytes < needed) {
    return its + " is " + std::to_string(bytes) + " bytes long, too short for " +
           (table.counted ? "the " + std::to_string(entries) + " entries it counts" : std::string("its own header"));
  }
  // In a file of 10 sectors, a table at sector 9 may be at most 2048 bytes long.
  if (sector * SECTOR_BYTES + bytes > sectors * SECTOR_BYTES) {
    return its + " runs past the end of the file: " + std::to_string(bytes) + " bytes from sector " +
           std::to_string(sector) + " in a file of " + std::to_string(sectors) + " sectors";
  }
  return "";
}

}  // namespace

std::span<const IfoTable> IfoTables(int title_set) {
  if (title_set == 0) return MANAGER_TABLES;
  return TITLE_SET_TABLES;
}

std::string IfoName(int title_set, bool backup) {
  const char* kind = backup ? "BUP" : "IFO";
  char name[16];
  if (title_set == 0) {
    std::snprintf(name, sizeof name, "VIDEO_TS.%s", kind);
  } else {
    std::snprintf(name, sizeof name, "VTS_%02d_0.%s", title_set, kind);
  }
  return name;
}

// The order matters: the file must exist, have a size, and hold a full header with the right mark
// before the table positions in that header mean anything.
std::string IfoFault(dvd_reader_t* reader, int title_set, bool backup) {
  const std::string name = IfoName(title_set, backup);
  const DvdFileHandle file(DVDOpenFile(reader, title_set, backup ? DVD_READ_INFO_BACKUP_FILE : DVD_READ_INFO_FILE));
  if (!file) return name + " is missing";
  const ssize_t sectors = DVDFileSize(file.get());
  if (sectors <= 0) return name + " is empty";
  const bool manager = title_set == 0;
  // Sized for the larger of the two headers, as either kind may be read into it.
  uint8_t header[std::max(sizeof(vmgi_mat_t), sizeof(vtsi_mat_t))];
  if (!ReadAt(file.get(), 0, header, manager ? sizeof(vmgi_mat_t) : sizeof(vtsi_mat_t))) {
    return name + " is too short to hold its header";
  }
  const char* mark = manager ? "DVDVIDEO-VMG" : "DVDVIDEO-VTS";
  if (std::memcmp(header, mark, std::strlen(mark)) != 0) {
    return name + " is not the information file of a DVD " + (manager ? "video manager" : "title set") +
           ": it lacks the mark " + mark + " at its start";
  }
  for (const IfoTable& table : IfoTables(title_set)) {
    const std::string fault = TableFault(file.get(), header, static_cast<uint64_t>(sectors), table);
    if (!fault.empty()) return name + ": " + fault;
  }
  return "";
}

}  // namespace zf
