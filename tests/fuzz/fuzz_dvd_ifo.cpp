// DVD discs whose information files hold any bytes: the agent refuses the
// disc, saying why, or serves pictures of the size it opened with, around a
// seek. libdvdread's whole reading of the same files (ifoOpen, every table,
// as other readers of a disc take it) runs on them too. The input is the
// title and title set asked for (a byte each), then the video manager's
// VIDEO_TS.IFO and title set 1's VTS_01_0.IFO, each after its length (4
// bytes, little-endian), then the title set's VTS_01_1.VOB.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" {
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
}

#include "agent_delivery.h"
#include "fuzz_support.h"
#include "source/agent_api.h"

namespace {

std::filesystem::path VideoFolder() { return std::filesystem::path(zf::fuzz::SettingsFolder()) / "disc" / "VIDEO_TS"; }

// The next `length`-prefixed part of the input (what is left, if shorter).
std::string TakePart(const uint8_t*& data, size_t& size) {
  uint32_t length = 0;
  for (int i = 0; i < 4 && size > 0; ++i, ++data, --size) length |= uint32_t{*data} << (8 * i);
  const size_t taken = std::min<size_t>(length, size);
  std::string part(reinterpret_cast<const char*>(data), taken);
  data += taken;
  size -= taken;
  return part;
}

void WriteFile(const char* name, const std::string& bytes) {
  std::ofstream(VideoFolder() / name, std::ios::binary | std::ios::trunc) << bytes;
}

void Quiet(void*, dvd_logger_level_t, const char*, va_list) {}

// Every information file of the disc, as ifoOpen reads them.
void OpenWhole() {
  const dvd_logger_cb quiet = {Quiet};
  dvd_reader_t* reader = DVDOpen2(nullptr, &quiet, VideoFolder().parent_path().c_str());
  if (!reader) return;
  for (int title_set = 0; title_set <= 1; ++title_set) ifoClose(ifoOpen(reader, title_set));
  DVDClose(reader);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zf::fuzz::UseOwnSettings();
  std::filesystem::create_directories(VideoFolder());
  zf::fuzz::WriteParam("path", VideoFolder().parent_path().string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int title = data[0] % 4;
  const int title_set = data[1] % 3;
  data += 2;
  size -= 2;
  WriteFile("VIDEO_TS.IFO", TakePart(data, size));
  WriteFile("VTS_01_0.IFO", TakePart(data, size));
  WriteFile("VTS_01_1.VOB", std::string(reinterpret_cast<const char*>(data), size));
  if (!zf::fuzz::PlayAgent(2, 0.5, title, title_set)) {
    zf::fuzz::Require(zfvorbis_open_failure()[0] != '\0', "a disc refused without a reason");
  }
  OpenWhole();
  return 0;
}
