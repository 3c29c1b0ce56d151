#ifndef ZF_AGENTS_ZFVORBIS_DVD_TITLE_H_
#define ZF_AGENTS_ZFVORBIS_DVD_TITLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "agents/zfvorbis/dvd/disc.h"

namespace zf {

// Time on a DVD is counted at 90 kHz, the clock of its packets.
inline constexpr int64_t DVD_CLOCK = 90000;

// One cell of a title as its program chain lists it: sectors of its title
// set's VOBs.
struct TitleCell {
  uint32_t first_sector = 0;
  uint32_t last_sector = 0;
};

// An audio stream of a title's stream table.
struct TitleAudio {
  int substream = 0;  // the stream id its packs carry, as the demuxer names it
  std::string format;  // "ac3", "mpeg", "lpcm", "dts"
  std::string language;  // two letters, or empty
  int channels = 0;
  int rate = 48000;  // sample frames per second
};

// A subpicture stream of a title's stream table.
struct TitleSubpicture {
  int substream = 0;
  std::string language;
};

// A title of the disc as its IFO files describe it (nothing of its VOBs is
// read): where its cells lie, what it holds, how long it plays.
struct DvdTitle {
  int number = 0;  // on the disc, from 1, as players number titles
  int title_set = 0;
  int title_in_set = 0;
  int chapters = 0;
  int64_t listed_duration = 0;  // DVD_CLOCK ticks, its program chains' playing time as players show it
  int64_t picture_ticks = 3003;  // one picture: 3003 for NTSC, 3600 for PAL
  bool wide = false;             // shown at 16:9, else at 4:3
  std::vector<TitleCell> cells;  // in playing order, first angle
  std::vector<TitleAudio> audio;
  std::vector<TitleSubpicture> subpictures;
  std::array<uint32_t, 16> palette{};  // 0x00YYCrCb entries of its program chain
  std::vector<uint32_t> vobu_sectors;  // the title set's VOBU start sectors, rising
  std::string unreadable;  // why its title set or program chains cannot be read; empty when they can
};

// A playing time of the IFO (hours, minutes, seconds and frames in BCD,
// the frame rate in the two high bits of the frame byte) in DVD_CLOCK
// ticks.
int64_t PlayingTimeTicks(const dvd_time_t& time);

// Every title of the disc, in disc order, from its IFOs. A title whose
// title set cannot be read is listed without cells or streams; it, and a
// title of which a program chain cannot be read, says why in `unreadable`.
std::vector<DvdTitle> ReadTitles(DvdDisc& disc);

// The title (its number, from 1) that a title set and title number select
// on a disc of `title_sets` title sets: 0, 0 the longest on the disc; 0, N
// disc title N; S, 0 the longest of title set S; S, N title N of title set
// S. The longest of several of equal length is the lowest numbered. 0, with
// the reason in `why`, when the disc has no such title.
int SelectTitle(const std::vector<DvdTitle>& titles, int title_sets, int title_set, int title, std::string* why);

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_DVD_TITLE_H_
