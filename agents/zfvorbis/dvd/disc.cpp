#include "agents/zfvorbis/dvd/disc.h"

#include <cctype>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "agents/zfvorbis/dvd/ifo_check.h"
#include "platform/path_text.h"

namespace zf {
namespace {

namespace fs = std::filesystem;

// libdvdread's messages are not shown: a file that is not a disc image
// makes it complain, and the reasons that matter are said by the caller.
void Quiet(void*, dvd_logger_level_t, const char*, va_list) {}
const dvd_logger_cb QUIET_LOGGER = {Quiet};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "VTS_nn_" at the start of a file name: nn, or 0.
int NamedTitleSet(const std::string& name) {
  if (name.size() < 8 || name.compare(0, 4, "VTS_") != 0 || name[6] != '_') return 0;
  if (!std::isdigit(static_cast<unsigned char>(name[4])) || !std::isdigit(static_cast<unsigned char>(name[5]))) {
    return 0;
  }
  return (name[4] - '0') * 10 + (name[5] - '0');
}

// Paths are handled in UTF-8 here, which libdvdread takes, and named to the
// file system in it, whatever the system's own narrow text.
fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Whether the file carries the mark of a disc's file system where its
// volume descriptors begin, at sector 16: an ISO 9660 one ("CD001") or
// the first of a UDF volume recognition sequence ("BEA01"). Any other file,
// whatever its name, is no disc image.
bool IsDiscImage(const fs::path& file) {
  std::ifstream image(file, std::ios::binary);
  char descriptor[6] = {};
  image.seekg(16 * SECTOR_BYTES);
  if (!image.read(descriptor, sizeof descriptor)) return false;
  const std::string_view mark(descriptor + 1, 5);
  return mark == "CD001" || mark == "BEA01";
}

// The disc folder for a VIDEO_TS folder, or for a folder that holds the
// disc's files directly.
std::string DiscFolder(const fs::path& folder) {
  if (Upper(Utf8(folder.filename())) == "VIDEO_TS") {
    return folder.parent_path().empty() ? "." : Utf8(folder.parent_path());
  }
  return folder.empty() ? "." : Utf8(folder);
}

// What libdvdread should open for the path `utf8`: the disc's folder or
// image, or empty when the path cannot name a disc.
std::string DiscRoot(const std::string& utf8, int* named_title_set) {
  std::error_code error;
  fs::path given = PathOf(utf8).lexically_normal();
  if (given.filename().empty() && given.has_parent_path()) given = given.parent_path();
  if (fs::is_directory(given, error)) {
    if (Upper(Utf8(given.filename())) == "VIDEO_TS") return DiscFolder(given);
    return fs::is_directory(given / "VIDEO_TS", error) || fs::is_directory(given / "video_ts", error)
               ? Utf8(given)
               : "";
  }
  if (!fs::is_regular_file(given, error)) return "";
  const std::string name = Upper(Utf8(given.filename()));
  const int set = NamedTitleSet(name);
  if (set > 0 || name.rfind("VIDEO_TS.", 0) == 0) {
    *named_title_set = set;
    return DiscFolder(given.parent_path());
  }
  return IsDiscImage(given) ? Utf8(given) : "";
}

}  // namespace

std::string FolderWithoutDisc(const std::string& path) {
  int named_title_set = 0;
  const std::string utf8 = PathInUtf8(path);
  std::error_code error;
  if (!fs::is_directory(PathOf(utf8), error) || !DiscRoot(utf8, &named_title_set).empty()) return "";
  return "it is a folder, and no DVD: it holds no VIDEO_TS folder";
}

DvdDisc::~DvdDisc() {
  vobs.reset();
  manager.reset();
  if (reader) DVDClose(reader);
}

std::unique_ptr<DvdDisc> DvdDisc::Open(const std::string& path, int* named_title_set, std::string* why) {
  *named_title_set = 0;
  why->clear();
  const std::string root = DiscRoot(PathInUtf8(path), named_title_set);
  if (root.empty()) return nullptr;
  std::unique_ptr<DvdDisc> disc(new DvdDisc);
  disc->reader = DVDOpen2(nullptr, &QUIET_LOGGER, root.c_str());
  if (!disc->reader) {
    *why = "it cannot be opened as a disc";
    return nullptr;
  }
  disc->manager = disc->OpenIfo(0, why);
  if (!disc->manager) return nullptr;
  return disc;
}

IfoHandle DvdDisc::OpenTitleSet(int number, std::string* why) {
  const int title_sets = manager->vmgi_mat->vmg_nr_of_title_sets;
  if (number < 1 || number > title_sets) {
    *why = "VIDEO_TS.IFO names title set " + std::to_string(number) + ", which the disc does not have: it has " +
           (title_sets == 0 ? std::string("none") : "title sets 1 to " + std::to_string(title_sets));
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(lock);
  return OpenIfo(number, why);
}

IfoHandle DvdDisc::OpenIfo(int number, std::string* why) {
  const std::string ifo = IfoName(number, false);
  const std::string bup = IfoName(number, true);
  std::string ifo_fault = IfoFault(reader, number, false);
  const std::string bup_fault = IfoFault(reader, number, true);
  if (!ifo_fault.empty() && !bup_fault.empty()) {
    *why = "neither " + ifo + " nor its backup " + bup + " can be read: " + ifo_fault + "; " + bup_fault;
    return nullptr;
  }
  // Of a sound IFO, only the tables the agent reads: nothing else of it is
  // needed to play a title (the first-play program chain, the menus, the
  // cell address tables), so damage there does not matter.
  if (ifo_fault.empty()) {
    IfoHandle info(number == 0 ? ifoOpenVMGI(reader) : ifoOpenVTSI(reader, number));
    if (!info) ifo_fault = ifo + " cannot be read";
    for (const IfoTable& table : IfoTables(number)) {
      if (ifo_fault.empty() && !table.read(info.get())) ifo_fault = ifo + ": its " + table.name + " is damaged";
    }
    if (ifo_fault.empty()) return info;
  }
  // libdvdread reads the backup only where a whole open of the IFO fails.
  IfoHandle info(ifoOpen(reader, number));
  if (info && (number == 0 ? info->tt_srpt != nullptr
                           : info->vts_ptt_srpt && info->vts_pgcit && info->vts_vobu_admap)) {
    return info;
  }
  *why = "neither " + ifo + " nor its backup " + bup + " can be read: " + ifo_fault + "; " +
         (bup_fault.empty() ? bup + " is damaged too" : bup_fault);
  return nullptr;
}

bool DvdDisc::ReadSectors(int number, uint32_t first, uint32_t count, uint8_t* buffer) {
  std::lock_guard<std::mutex> hold(lock);
  if (number != open_set || !vobs) {
    vobs.reset(DVDOpenFile(reader, number, DVD_READ_TITLE_VOBS));
    open_set = vobs ? number : 0;
    if (!vobs) return false;
  }
  return DVDReadBlocks(vobs.get(), static_cast<int>(first), count, buffer) == static_cast<ssize_t>(count);
}

}  // namespace zf
