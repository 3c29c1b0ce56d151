/*
 * Builds the list of a disc's titles from its IFO tables and picks one of them by number or by
 * length. ReadTitles goes through the title table, opening each title set once, and DescribeTitle
 * follows a title's chapters to the program chains they name. The chains supply cells, streams,
 * palette and playing time. The finished DvdTitle values hold copies, so they outlive the IFO
 * handles. SelectTitle needs only that list, and relies on a title's number being its index plus
 * one.
 */
#include "agents/zfvorbis/dvd/title.h"

#include <algorithm>
#include <map>

namespace zf {
namespace {

// Each half of the byte is a decimal digit: 0x59 gives 5 * 10 + 9 = 59.
int Bcd(uint8_t value) { return (value >> 4) * 10 + (value & 0x0F); }

// The code is two ASCII letters, the first in the high byte: 0x656E is "en". Whatever is not two
// lower-case letters, 0 included, becomes an empty string, which the listing leaves out.
std::string Language(uint16_t code) {
  const char first = static_cast<char>(code >> 8);
  const char second = static_cast<char>(code & 0xFF);
  if (first < 'a' || first > 'z' || second < 'a' || second > 'z') return "";
  return std::string{first, second};
}

// The stream id of an audio stream: what its packs are tagged with.
bool DescribeAudio(const audio_attr_t& attr, int number, TitleAudio* audio) {
  // The base tells the formats apart and `number` the streams within one: the second AC-3 stream,
  // number 1, is 0x81. A format not named here returns false, and the caller drops the stream.
  switch (attr.audio_format) {
    case 0: audio->format = "ac3"; audio->substream = 0x80 + number; break;
    case 2:
    case 3: audio->format = "mpeg"; audio->substream = 0x1C0 + number; break;
    case 4: audio->format = "lpcm"; audio->substream = 0xA0 + number; break;
    case 6: audio->format = "dts"; audio->substream = 0x88 + number; break;
    default: return false;
  }
  audio->language = attr.lang_type == 1 ? Language(attr.lang_code) : "";
  // The field holds one less than the count: 5 stands for six channels.
  audio->channels = attr.channels + 1;
  audio->rate = attr.sample_frequency == 1 ? 96000 : 48000;
  return true;
}

// Chain numbers start at 1. The result is null for a number outside the table and may be null for
// an entry inside it, so callers must test it. The chain belongs to `set` and is valid only as
// long as that is open.
const pgc_t* ProgramChain(const ifo_handle_t& set, int pgcn) {
  const pgcit_t& table = *set.vts_pgcit;
  if (pgcn < 1 || pgcn > table.nr_of_pgci_srp) return nullptr;
  return table.pgci_srp[pgcn - 1].pgc;
}

// The cells of a program chain, in playing order: of an angle block, the
// first angle only.
void AddCells(const pgc_t& chain, DvdTitle* title) {
  for (int i = 0; i < chain.nr_of_cells && chain.cell_playback; ++i) {
    const cell_playback_t& cell = chain.cell_playback[i];
    if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && cell.block_mode != BLOCK_MODE_FIRST_CELL) continue;
    // TitleBytes computes sizes as last - first + 1 and needs that to be at least 1, so a cell
    // that ends before it begins must not get into the list.
    if (cell.last_sector < cell.first_sector) continue;
    title->cells.push_back({cell.first_sector, cell.last_sector});
  }
}

void DescribeStreams(const ifo_handle_t& set, const pgc_t& chain, DvdTitle* title) {
  const vtsi_mat_t& info = *set.vtsi_mat;
  title->picture_ticks = info.vts_video_attr.video_format == 1 ? DVD_CLOCK / 25 : 3003;
  title->wide = info.vts_video_attr.display_aspect_ratio == 3;
  // The title set lists the streams and their attributes; the chain says which of them it carries.
  // The limits 8 and 32 are the lengths of the chain's control arrays, and hold even if the IFO
  // counts more.
  for (int k = 0; k < info.nr_of_vts_audio_streams && k < 8; ++k) {
    // The top bit marks the stream as present and bits 8 to 10 give its number in the packs, which
    // may differ from `k`: 0x8200 is present with number 2, so an AC-3 stream gets 0x82.
    if (!(chain.audio_control[k] & 0x8000)) continue;
    TitleAudio audio;
    if (DescribeAudio(info.vts_audio_attr[k], (chain.audio_control[k] >> 8) & 0x07, &audio)) {
      title->audio.push_back(audio);
    }
  }
  for (int k = 0; k < info.nr_of_vts_subp_streams && k < 32; ++k) {
    // Laid out like the audio control, but in 32 bits: 0x83020100 is present, and its 4:3 number 3
    // gives stream id 0x23.
    const uint32_t control = chain.subp_control[k];
    if (!(control & 0x80000000u)) continue;
    // The stream shown on a 4:3 screen.
    title->subpictures.push_back({0x20 + static_cast<int>((control >> 24) & 0x1F),
                                  info.vts_subp_attr[k].type == 1 ? Language(info.vts_subp_attr[k].lang_code) : ""});
  }
  for (int i = 0; i < 16; ++i) title->palette[i] = chain.palette[i];
}

void DescribeTitle(const ifo_handle_t& set, DvdTitle* title) {
  const vts_ptt_srpt_t& parts = *set.vts_ptt_srpt;
  if (title->title_in_set < 1 || title->title_in_set > parts.nr_of_srpts) return;
  const ttu_t& unit = parts.title[title->title_in_set - 1];
  title->chapters = unit.nr_of_ptts;
  // A title may run through several program chains; each is played once,
  // in the order its chapters name them.
  int last_pgcn = 0;
  for (int p = 0; p < unit.nr_of_ptts; ++p) {
    const int pgcn = unit.ptt[p].pgcn;
    // Neighbouring chapters usually lie in the same chain: for chapters in chains 1, 1, 1, 2 the
    // cells of chain 1 are added once, then those of chain 2.
    if (pgcn == last_pgcn) continue;
    last_pgcn = pgcn;
    const pgc_t* chain = ProgramChain(set, pgcn);
    // The fault is recorded and the walk goes on, so the title keeps the cells of its other
    // chains. Of several faults the last one remains.
    if (!chain) {
      title->unreadable = "program chain " + std::to_string(pgcn) + " of title set " +
                          std::to_string(title->title_set) + ", which title " + std::to_string(title->number) +
                          " plays, is missing or damaged";
      continue;
    }
    // Once a chain has given cells, later chains add only cells and time; otherwise the streams
    // would be appended again.
    if (title->cells.empty()) DescribeStreams(set, *chain, title);
    AddCells(*chain, title);
    // The chain's own playing time, as players show it: its cells' times
    // added up can come to a frame or more past it.
    title->listed_duration += PlayingTimeTicks(chain->playback_time);
  }
  // The size test comes first because the subtraction below is unsigned and would wrap for a table
  // shorter than its header. Ten entries take 40 bytes after the header, and 40 / 4 = 10.
  if (set.vts_vobu_admap && set.vts_vobu_admap->vobu_start_sectors &&
      set.vts_vobu_admap->last_byte + 1 >= VOBU_ADMAP_SIZE) {
    const vobu_admap_t& map = *set.vts_vobu_admap;
    const uint32_t entries = (map.last_byte + 1 - VOBU_ADMAP_SIZE) / 4;
    title->vobu_sectors.assign(map.vobu_start_sectors, map.vobu_start_sectors + entries);
    // Searched by sector; a table out of order would hide VOBUs.
    std::sort(title->vobu_sectors.begin(), title->vobu_sectors.end());
  }
}

std::string Range(const char* what, int count) {
  return count == 0 ? std::string("no ") + what + "s" : std::string(what) + "s 1 to " + std::to_string(count);
}

}  // namespace

int64_t PlayingTimeTicks(const dvd_time_t& time) {
  const int64_t seconds = (Bcd(time.hour) * 60 + Bcd(time.minute)) * 60 + Bcd(time.second);
  const int frames = Bcd(time.frame_u & 0x3F);
  // 1: 25 frames per second; 3: 30000/1001, counted as 30 a second.
  const bool ntsc = (time.frame_u >> 6) == 3;
  // An NTSC second is 30 pictures of 3003 ticks, 90090 in all, slightly more than DVD_CLOCK. One
  // minute and 10 frames is 1810 * 3003 = 5435430 ticks; at 25 frames it is 5400000 + 36000 =
  // 5436000.
  return ntsc ? (seconds * 30 + frames) * 3003 : seconds * DVD_CLOCK + frames * (DVD_CLOCK / 25);
}

std::vector<DvdTitle> ReadTitles(DvdDisc& disc) {
  const tt_srpt_t& table = *disc.Manager().tt_srpt;
  std::map<int, IfoHandle> sets;
  std::map<int, std::string> faults;
  std::vector<DvdTitle> titles;
  for (int t = 0; t < table.nr_of_srpts; ++t) {
    DvdTitle title;
    title.number = t + 1;
    title.title_set = table.title[t].title_set_nr;
    title.title_in_set = table.title[t].vts_ttn;
    auto found = sets.find(title.title_set);
    if (found == sets.end()) {
      // The handle is stored even when opening failed, and the reason stays in `faults`, so that
      // later titles of the same set report it without opening the set again.
      found = sets.emplace(title.title_set, disc.OpenTitleSet(title.title_set, &faults[title.title_set])).first;
    }
    if (found->second) {
      DescribeTitle(*found->second, &title);
    } else {
      title.unreadable = "title set " + std::to_string(title.title_set) + " of title " + std::to_string(title.number) +
                         " cannot be read: " + faults[title.title_set];
    }
    titles.push_back(std::move(title));
  }
  return titles;
}

// Bad numbers are refused first, then a disc title number is answered directly. What reaches the
// loop is either a title within a given set or a search for the longest.
int SelectTitle(const std::vector<DvdTitle>& titles, int title_sets, int title_set, int title, std::string* why) {
  const int count = static_cast<int>(titles.size());
  if (title_set < 0 || title_set > title_sets) {
    *why = "no title set " + std::to_string(title_set) + ": the disc has " + Range("title set", title_sets);
    return 0;
  }
  if (title < 0) {
    *why = "no title " + std::to_string(title) + ": the disc has " + Range("title", count);
    return 0;
  }
  if (title_set == 0 && title > 0) {
    if (title > count) {
      *why = "no title " + std::to_string(title) + ": the disc has " + Range("title", count);
      return 0;
    }
    return title;
  }
  int chosen = 0;
  int in_set = 0;
  for (const DvdTitle& candidate : titles) {
    if (title_set > 0 && candidate.title_set != title_set) continue;
    ++in_set;
    if (title > 0) {
      // The match is on the number within the set, but the result is the number on the disc.
      if (candidate.title_in_set == title) return candidate.number;
    } else if (chosen == 0 || candidate.listed_duration > titles[chosen - 1].listed_duration) {
      // Only a strictly longer title replaces the choice, so lengths 50, 90, 90 select title 2.
      // The first candidate is taken whatever its length, even 0.
      chosen = candidate.number;
    }
  }
  if (chosen == 0) {
    *why = title > 0 ? "no title " + std::to_string(title) + " in title set " + std::to_string(title_set) +
                           ": it has " + Range("title", in_set)
           : title_set > 0 ? "title set " + std::to_string(title_set) + " has no titles"
                           : "the disc has no titles";
  }
  return chosen;
}

}  // namespace zf
