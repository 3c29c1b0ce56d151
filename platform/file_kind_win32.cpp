#include "platform/file_kind.h"

#include <windows.h>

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

// The identity of the stored file at `path`: its volume and index. False
// when it cannot be opened to ask.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION* identity) {
  const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(file, identity) != 0;
  CloseHandle(file);
  return known;
}

std::string FullName(const std::string& path) {
  char full[MAX_PATH * 4];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION identity_a;
  BY_HANDLE_FILE_INFORMATION identity_b;
  const bool a_exists = FileIdentity(a, &identity_a);
  const bool b_exists = FileIdentity(b, &identity_b);
  if (a_exists && b_exists) {
    return identity_a.dwVolumeSerialNumber == identity_b.dwVolumeSerialNumber &&
           identity_a.nFileIndexHigh == identity_b.nFileIndexHigh &&
           identity_a.nFileIndexLow == identity_b.nFileIndexLow;
  }
  return !a_exists && !b_exists && lstrcmpiA(FullName(a).c_str(), FullName(b).c_str()) == 0;
}

bool IsStreamOrDevice(const std::string& path) {
  // Pipes and devices by their full names (\\.\pipe\..., \\.\COM1).
  if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
  return IsReservedDeviceName(path);
}

}  // namespace zf
