// Plane copies against memcpy of the same bytes: the three planes of a
// 720x480, a 1920x1080 and a 3840x2160 I420 frame, contiguous and with a
// pitch 64 bytes wider than the row, hot in cache and cold (each iteration
// on the next pair of buffers in an arena far larger than the last-level
// cache), with the flag word forced to each form. The limits are memcpy
// (ordinary stores) and CopyRows with the full word (the streaming copy);
// CopyRowsFor, which chooses between them, runs as a copy whose destination
// is read next when hot and as one read later when cold.
//
//   zf_bench --benchmark_filter=Copy

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/copy_rows.h"
#include "framework/cpu_features.h"

namespace zf {
namespace {

constexpr size_t ARENA_BYTES = size_t{256} << 20;  // per side; the last-level cache here is 32 MiB
constexpr size_t PAGE = 4096;

struct Plane {
  const char* name;
  int row_size;
  int height;
};

constexpr Plane PLANES[] = {
    {"720x480_Y", 720, 480},    {"720x480_U", 360, 240},    {"720x480_V", 360, 240},
    {"1920x1080_Y", 1920, 1080}, {"1920x1080_U", 960, 540}, {"1920x1080_V", 960, 540},
    {"3840x2160_Y", 3840, 2160}, {"3840x2160_U", 1920, 1080},
};

enum class Copier { MEMCPY, COPY_ROWS, FAST_COPY, COPY_ROWS_FOR };

struct Form {
  const char* name;
  Copier copier;
  int32_t flags;
};

constexpr Form FORMS[] = {
    {"memcpy", Copier::MEMCPY, 0},
    {"CopyRows_plain", Copier::COPY_ROWS, 0},
    {"CopyRows_ISSE", Copier::COPY_ROWS, CPU_ISSE | CPU_MMX},
    {"CopyRows_SSE2", Copier::COPY_ROWS, CPU_ISSE | CPU_SSE2 | CPU_MMX},
    {"FastCopy_ISSE", Copier::FAST_COPY, CPU_ISSE | CPU_MMX},
    {"FastCopy_SSE2", Copier::FAST_COPY, CPU_ISSE | CPU_SSE2 | CPU_MMX},
    {"CopyRowsFor", Copier::COPY_ROWS_FOR, CPU_ISSE | CPU_SSE2 | CPU_MMX},
};

// Source and destination arenas, touched once so that no page fault is timed.
struct Arena {
  uint8_t* src;
  uint8_t* dst;
};

const Arena& Buffers() {
  static const Arena arena = [] {
    auto* src = static_cast<uint8_t*>(std::aligned_alloc(PAGE, ARENA_BYTES));
    auto* dst = static_cast<uint8_t*>(std::aligned_alloc(PAGE, ARENA_BYTES));
    for (size_t i = 0; i < ARENA_BYTES; ++i) src[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    std::memset(dst, 0, ARENA_BYTES);
    return Arena{src, dst};
  }();
  return arena;
}

void CopyPlaneWith(const Form& form, uint8_t* dst, const uint8_t* src, int pitch, const Plane& plane, bool cold) {
  switch (form.copier) {
    case Copier::MEMCPY:
      if (pitch == plane.row_size) {
        std::memcpy(dst, src, static_cast<size_t>(pitch) * plane.height);
      } else {
        for (int y = 0; y < plane.height; ++y) {
          std::memcpy(dst + static_cast<size_t>(y) * pitch, src + static_cast<size_t>(y) * pitch,
                      static_cast<size_t>(plane.row_size));
        }
      }
      break;
    case Copier::COPY_ROWS:
      CopyRows(dst, pitch, src, pitch, plane.row_size, plane.height);
      break;
    case Copier::FAST_COPY:
      FastCopy(dst, src, static_cast<uint32_t>(pitch) * static_cast<uint32_t>(plane.height));
      break;
    case Copier::COPY_ROWS_FOR:
      CopyRowsFor(cold ? CopyTarget::READ_LATER : CopyTarget::READ_NEXT, dst, pitch, src, pitch, plane.row_size,
                  plane.height);
      break;
  }
}

void BM_CopyPlane(benchmark::State& state, Plane plane, Form form, int pitch, bool cold) {
  if ((DetectCpu() & form.flags) != form.flags) {
    state.SkipWithError("this processor cannot run the form");
    return;
  }
  const Arena& arena = Buffers();
  const size_t span = (static_cast<size_t>(pitch) * plane.height + PAGE - 1) / PAGE * PAGE;
  const size_t slots = cold ? ARENA_BYTES / span : 1;
  const int32_t detected = DetectCpu();
  SetCachedCpuFlags(form.flags);
  size_t slot = 0;
  for (auto _ : state) {
    CopyPlaneWith(form, arena.dst + slot * span, arena.src + slot * span, pitch, plane, cold);
    benchmark::ClobberMemory();
    if (++slot == slots) slot = 0;
  }
  SetCachedCpuFlags(detected);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * plane.row_size * plane.height);
}

int RegisterPlaneCopies() {
  for (const Plane& plane : PLANES) {
    for (bool pitched : {false, true}) {
      for (bool cold : {false, true}) {
        for (const Form& form : FORMS) {
          if (pitched && form.copier == Copier::FAST_COPY) continue;  // not one block
          const int pitch = plane.row_size + (pitched ? 64 : 0);
          const std::string name = std::string("Copy/") + plane.name + (pitched ? "/pitch+64" : "/contiguous") +
                                   (cold ? "/cold/" : "/hot/") + form.name;
          benchmark::RegisterBenchmark(name.c_str(), BM_CopyPlane, plane, form, pitch, cold)->MinTime(0.2);
        }
      }
    }
  }
  return 0;
}

const int registered = RegisterPlaneCopies();

}  // namespace
}  // namespace zf
