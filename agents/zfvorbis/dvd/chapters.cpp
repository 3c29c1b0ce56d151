#include "agents/zfvorbis/dvd/chapters.h"

namespace zf {
namespace {

const pgc_t* ProgramChainOf(const ifo_handle_t& set, int pgcn) {
  if (pgcn < 1 || pgcn > set.vts_pgcit->nr_of_pgci_srp) return nullptr;
  return set.vts_pgcit->pgci_srp[pgcn - 1].pgc;
}

}  // namespace

std::vector<int64_t> ChapterStarts(const ifo_handle_t& set, const DvdTitle& title) {
  std::vector<int64_t> starts;
  if (!set.vts_ptt_srpt || !set.vts_pgcit || title.title_in_set < 1 ||
      title.title_in_set > set.vts_ptt_srpt->nr_of_srpts) {
    return starts;
  }
  const ttu_t& unit = set.vts_ptt_srpt->title[title.title_in_set - 1];
  // The title plays each of its program chains once, in the order its
  // chapters name them; a chapter begins with its program's first cell,
  // after the chains before and the cells before it in its own (of an angle
  // block, the first angle's).
  int64_t chains_before = 0;
  const pgc_t* playing = nullptr;
  for (int p = 0; p < unit.nr_of_ptts; ++p) {
    const pgc_t* chain = ProgramChainOf(set, unit.ptt[p].pgcn);
    if (!chain || !chain->program_map || !chain->cell_playback) continue;
    if (chain != playing) {
      if (playing) chains_before += PlayingTimeTicks(playing->playback_time);
      playing = chain;
    }
    const int pgn = unit.ptt[p].pgn;
    if (pgn < 1 || pgn > chain->nr_of_programs) continue;
    const int first_cell = chain->program_map[pgn - 1];
    if (first_cell < 1 || first_cell > chain->nr_of_cells) continue;
    int64_t start = chains_before;
    for (int c = 0; c + 1 < first_cell; ++c) {
      const cell_playback_t& cell = chain->cell_playback[c];
      if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && cell.block_mode != BLOCK_MODE_FIRST_CELL) continue;
      start += PlayingTimeTicks(cell.playback_time);
    }
    starts.push_back(start);
  }
  return starts;
}

}  // namespace zf
