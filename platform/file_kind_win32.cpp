#include "platform/file_kind.h"

#include <cctype>

namespace zf {
namespace {

// The names Windows keeps for devices in every folder, with or without an
// extension ("NUL", "com1.mpg", "C:\films\CON").
bool IsReservedDeviceName(const std::string& path) {
  const size_t start = path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1;
  std::string base = path.substr(start, path.find('.', start) - start);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$") {
    return true;
  }
  return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
         std::isdigit(static_cast<unsigned char>(base[3]));
}

}  // namespace

bool IsStreamOrDevice(const std::string& path) {
  // Pipes and devices by their full names (\\.\pipe\..., \\.\COM1).
  if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
  return IsReservedDeviceName(path);
}

}  // namespace zf
