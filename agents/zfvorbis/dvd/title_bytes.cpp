/*
 * Presents the scattered cells of a title as one run of bytes and one unbroken timeline. Open lays
 * the cells end to end, adding up their bytes and durations, and refuses a title it cannot play. A
 * Cursor then turns byte positions into sector reads, Place turns a packet's stamp into title
 * time, and PositionBefore finds the byte offset at which to start reading for a given time. The
 * three share the cell table that Open fills, which must not be empty.
 */
#include "agents/zfvorbis/dvd/title_bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "agents/zfvorbis/dvd/nav_pack.h"
#include "agents/zfvorbis/dvd/palette.h"

namespace zf {
namespace {

constexpr AVRational DVD_TIME_BASE = {1, DVD_CLOCK};

// Sectors one read takes at most.
constexpr uint32_t READ_SECTORS = 32;

// Sectors at the start of a title looked at for encryption.
constexpr uint32_t SCRAMBLE_CHECK_SECTORS = 64;

}  // namespace

// A read position over a title. It holds only a reference, so the TitleBytes must outlive it;
// position and sector buffer are its own, so several cursors can stand at different places.
class TitleBytes::Cursor : public ByteCursor {
 public:
  explicit Cursor(const TitleBytes& title) : title(title) {}

  // Returns 0 at the end and -1 when the disc cannot be read, leaving the position as it was. It
  // may return fewer bytes than asked, so callers must go on reading until they have enough.
  int Read(uint8_t* buffer, int size) override {
    if (position >= title.size || size <= 0) return 0;
    const Cell& cell = title.CellAtByte(position);
    const int64_t into_cell = position - cell.first_byte;
    const auto sector = static_cast<uint32_t>(cell.first_sector + into_cell / SECTOR_BYTES);
    const int64_t skip = into_cell % SECTOR_BYTES;
    // A read stops at the end of the cell, since the next cell need not follow it on the disc.
    const uint32_t left_in_cell = cell.last_sector - sector + 1;
    // Rounds up to whole sectors, counting the bytes skipped in the first. With 2048-byte sectors,
    // 4000 bytes from position 3000 skip 952, and 952 + 4000 bytes touch 3 sectors.
    const auto wanted = static_cast<uint32_t>((skip + size + SECTOR_BYTES - 1) / SECTOR_BYTES);
    const uint32_t count = std::min({wanted, left_in_cell, READ_SECTORS});
    if (!title.disc->ReadSectors(title.title_set, sector, count, sectors)) return -1;
    const int got = static_cast<int>(std::min<int64_t>(size, count * SECTOR_BYTES - skip));
    std::memcpy(buffer, sectors + skip, static_cast<size_t>(got));
    position += got;
    return got;
  }

  bool MoveTo(int64_t offset) override {
    // The end itself is a valid place, where Read returns 0. A refused move keeps the old
    // position.
    if (offset < 0 || offset > title.size) return false;
    position = offset;
    return true;
  }

 private:
  const TitleBytes& title;
  int64_t position = 0;
  uint8_t sectors[READ_SECTORS * SECTOR_BYTES];
};

std::shared_ptr<TitleBytes> TitleBytes::Open(std::shared_ptr<DvdDisc> disc, const DvdTitle& title,
                                             std::string* why) {
  std::shared_ptr<TitleBytes> bytes(new TitleBytes);
  bytes->disc = std::move(disc);
  bytes->title_set = title.title_set;
  bytes->vobu_sectors = title.vobu_sectors;
  for (const TitleSubpicture& subpicture : title.subpictures) bytes->subpictures.push_back(subpicture.substream);
  bytes->palette_text = PaletteText(title.palette);
  for (size_t i = 0; i < title.cells.size(); ++i) {
    const TitleCell& listed = title.cells[i];
    // The cell's last VOBU, where its playing time ends.
    const auto after = std::upper_bound(title.vobu_sectors.begin(), title.vobu_sectors.end(), listed.last_sector);
    // With VOBUs starting at 100, 200 and 300, a cell of sectors 100 to 250 has its last one at
    // 200. If the table has none inside the cell, its first sector stands in.
    const uint32_t last_vobu =
        after != title.vobu_sectors.begin() && *(after - 1) >= listed.first_sector ? *(after - 1) : listed.first_sector;
    VobuTimes first;
    VobuTimes last;
    if (!ReadVobuTimes(*bytes->disc, title.title_set, listed.first_sector, &first) ||
        !ReadVobuTimes(*bytes->disc, title.title_set, last_vobu, &last)) {
      char vob[16];
      std::snprintf(vob, sizeof vob, "VTS_%02d_1.VOB", title.title_set);
      *why = std::string(vob) + ", the first VOB of title set " + std::to_string(title.title_set) +
             "'s titles, is missing, or the VOBs end before cell " + std::to_string(i + 1) + " of title " +
             std::to_string(title.number) + " (sectors " + std::to_string(listed.first_sector) + " to " +
             std::to_string(listed.last_sector) + ")";
      return nullptr;
    }
    Cell cell;
    cell.first_sector = listed.first_sector;
    cell.last_sector = listed.last_sector;
    // The running totals are taken before this cell is added to them, so they are where it begins
    // in bytes and in time.
    cell.first_byte = bytes->size;
    cell.start = bytes->duration;
    cell.first_stamp = first.start;
    bytes->cells.push_back(cell);
    // Both sectors belong to the cell, hence the 1. The sum is done in 64 bits because a title can
    // exceed 4 GB.
    bytes->size += (int64_t{listed.last_sector} - listed.first_sector + 1) * SECTOR_BYTES;
    // A cell shows whole pictures: what its navigation packs give beyond
    // the last whole one (an authoring tool may count its sound there) is
    // not part of it.
    const int64_t span = std::max<int64_t>(0, last.end - first.start);
    // A span of 10000 ticks with NTSC pictures loses 991 and counts as 9009, three pictures.
    // Stamps that run backwards count as 0.
    bytes->duration += span - span % title.picture_ticks;
  }
  if (bytes->cells.empty()) {
    *why = "title " + std::to_string(title.number) + " has no cells to play";
    return nullptr;
  }
  const Cell& first = bytes->cells.front();
  if (HoldsScrambledPacks(*bytes->disc, title.title_set, first.first_sector,
                          std::min<uint32_t>(SCRAMBLE_CHECK_SECTORS, first.last_sector - first.first_sector + 1))) {
    *why = "its VOBs are encrypted; only unencrypted discs can be read";
    return nullptr;
  }
  return bytes;
}

std::unique_ptr<ByteCursor> TitleBytes::OpenCursor() const { return std::make_unique<Cursor>(*this); }

// Finds the last cell that begins at or before the position; one past the end yields the last
// cell.
const TitleBytes::Cell& TitleBytes::CellAtByte(int64_t position) const {
  const auto after = std::upper_bound(cells.begin(), cells.end(), position,
                                      [](int64_t at, const Cell& cell) { return at < cell.first_byte; });
  return after == cells.begin() ? cells.front() : *(after - 1);
}

// The same search by time. A cell without duration shares its start with the next, and the later
// one wins.
const TitleBytes::Cell& TitleBytes::CellAtTime(int64_t time) const {
  const auto after = std::upper_bound(cells.begin(), cells.end(), time,
                                      [](int64_t at, const Cell& cell) { return at < cell.start; });
  return after == cells.begin() ? cells.front() : *(after - 1);
}

// Stamps may start anew in each cell, so the byte position decides which cell a packet belongs to;
// a negative position counts as 0. In a cell that starts at 90000 with first stamp 5000, stamp
// 5900 becomes 90900.
int64_t TitleBytes::Place(int, int64_t position, int64_t stamp, AVRational time_base) const {
  const Cell& cell = CellAtByte(std::max<int64_t>(position, 0));
  const int64_t within = av_rescale_q(stamp, time_base, DVD_TIME_BASE) - cell.first_stamp;
  return av_rescale_q(cell.start + within, DVD_TIME_BASE, time_base);
}

int64_t TitleBytes::PositionBefore(int64_t stamp, AVRational time_base) const {
  const int64_t time = av_rescale_q(stamp, time_base, DVD_TIME_BASE);
  if (time <= 0) return 0;
  const Cell& cell = CellAtTime(time);
  // The reverse of Place: title time back to the cell's own clock, in which the navigation packs
  // are stamped.
  const int64_t wanted = cell.first_stamp + (time - cell.start);
  // The cell's VOBUs, and the last of them that starts by `wanted`.
  auto low = std::lower_bound(vobu_sectors.begin(), vobu_sectors.end(), cell.first_sector);
  auto high = std::upper_bound(low, vobu_sectors.end(), cell.last_sector);
  uint32_t sector = cell.first_sector;
  // Each step reads one navigation pack, so halving keeps a seek to a few reads. It relies on
  // start times rising within the cell. A pack that cannot be read ends the search with the best
  // VOBU so far, or the cell's start.
  while (low < high) {
    const auto middle = low + (high - low) / 2;
    VobuTimes times;
    if (!ReadVobuTimes(*disc, title_set, *middle, &times)) break;
    if (times.start <= wanted) {
      sector = *middle;
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return cell.first_byte + (int64_t{sector} - cell.first_sector) * SECTOR_BYTES;
}

void TitleBytes::Complete(AVStream* stream) const {
  AVCodecParameters* parameters = stream->codecpar;
  if (parameters->codec_id != AV_CODEC_ID_DVD_SUBTITLE) return;
  // The stream's parameters own this memory and FFmpeg frees it, so it must come from av_mallocz,
  // with zeroed padding that the decoder may read past the end.
  auto* data = static_cast<uint8_t*>(av_mallocz(palette_text.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!data) return;
  std::memcpy(data, palette_text.data(), palette_text.size());
  // The old data is released only once the new block exists, so a failed allocation leaves the
  // stream unchanged.
  av_freep(&parameters->extradata);
  parameters->extradata = data;
  // The padding is not counted in the size.
  parameters->extradata_size = static_cast<int>(palette_text.size());
}

}  // namespace zf
