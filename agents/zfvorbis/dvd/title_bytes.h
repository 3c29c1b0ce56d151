#ifndef ZF_AGENTS_ZFVORBIS_DVD_TITLE_BYTES_H_
#define ZF_AGENTS_ZFVORBIS_DVD_TITLE_BYTES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "agents/zfvorbis/dvd/disc.h"
#include "agents/zfvorbis/dvd/title.h"
#include "agents/zfvorbis/ffmpeg/media_source.h"

namespace zf {

// A title's cells read in playing order, across the VOB files of its title
// set, as one stream of bytes whose clock starts at 0 with the first cell:
// each cell starts where the cells before it end, and a packet is placed
// at its cell's start plus its time within the cell, whatever clock the
// cell carries; a cell lasts the whole pictures its navigation packs
// span. Times are found again through the title set's VOBU table
// and the times of the navigation packs.
class TitleBytes : public PlacedBytes {
 public:
  // Lays the title out, reading the navigation packs at the ends of its
  // cells. Null, with the reason in `why`, when the title has no cells or
  // they cannot be read.
  static std::shared_ptr<TitleBytes> Open(std::shared_ptr<DvdDisc> disc, const DvdTitle& title, std::string* why);

  // The title's playing time, in DVD_CLOCK ticks.
  int64_t Duration() const { return duration; }

  int64_t Size() const override { return size; }
  std::unique_ptr<ByteCursor> OpenCursor() const override;
  int64_t Place(int stream_id, int64_t position, int64_t stamp, AVRational time_base) const override;
  int64_t PositionBefore(int64_t stamp, AVRational time_base) const override;
  void Complete(AVStream* stream) const override;
  const std::vector<int>* ListedSubtitles() const override { return &subpictures; }

 private:
  struct Cell {
    uint32_t first_sector = 0;
    uint32_t last_sector = 0;
    int64_t first_byte = 0;   // where it begins in the title's bytes
    int64_t start = 0;        // where it begins on the title's clock
    int64_t first_stamp = 0;  // the time its own clock gives its beginning
  };
  class Cursor;

  TitleBytes() = default;

  // The cell that holds byte `position`, and the cell playing at `time` of
  // the title's clock.
  const Cell& CellAtByte(int64_t position) const;
  const Cell& CellAtTime(int64_t time) const;

  std::shared_ptr<DvdDisc> disc;
  int title_set = 0;
  std::vector<Cell> cells;
  std::vector<uint32_t> vobu_sectors;
  std::vector<int> subpictures;  // the stream ids of the title's subpicture streams
  std::string palette_text;  // what the subtitle decoder takes as its palette
  int64_t size = 0;
  int64_t duration = 0;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_TITLE_BYTES_H_
