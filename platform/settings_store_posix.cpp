#include "platform/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zf {
namespace {

// Keys name the registry's tree below the current user; the store's tree
// starts below "Software".
constexpr char SOFTWARE_PREFIX[] = "Software\\";

// The folder that holds the settings tree, without a trailing slash.
std::string SettingsRoot() {
  // An empty variable counts as unset, so the next choice applies.
  if (const char* root = std::getenv("ZARFO_SETTINGS_ROOT"); root && *root) return root;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) return config;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  return ".config";
}

// The file behind a key: each backslash separates folders.
std::string SettingPath(const char* key) {
  if (std::strncmp(key, SOFTWARE_PREFIX, sizeof SOFTWARE_PREFIX - 1) == 0) key += sizeof SOFTWARE_PREFIX - 1;
  std::string path = SettingsRoot();
  path += '/';
  for (const char* c = key; *c; ++c) path += *c == '\\' ? '/' : *c;
  return path;
}

bool MakeFolders(const std::string& file) {
  // Starting at 1 skips the slash of an absolute path, and the part after the last slash is the
  // file itself: /a/b/c makes /a, then /a/b.
  for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
    const std::string folder = file.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// An open regular file, closed at the end of the scope. Opening never
// blocks: a FIFO or a device is refused, not waited on.
class SettingFile {
 public:
  explicit SettingFile(const char* key) {
    fd = open(SettingPath(key).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd);
      fd = -1;
    }
  }
  ~SettingFile() {
    if (fd >= 0) close(fd);
  }
  SettingFile(const SettingFile&) = delete;
  SettingFile& operator=(const SettingFile&) = delete;

  bool Opened() const { return fd >= 0; }

  // Reads up to `size` bytes; the count read, or -1 on a failure.
  int64_t Read(char* buffer, int64_t size) const {
    int64_t got = 0;
    while (got < size) {
      const ssize_t n = read(fd, buffer + got, static_cast<size_t>(size - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      got += n;
    }
    return got;
  }

 private:
  int fd = -1;
};

// The value in the `got` bytes read: one trailing newline is not part of
// it, and a text value ends at its first zero byte, as a registry string
// does.
size_t ValueLength(const char* text, size_t got) {
  if (got > 0 && text[got - 1] == '\n') --got;
  const void* zero = std::memchr(text, '\0', got);
  return zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : got;
}

}  // namespace

bool ReadSettingText(const char* key, std::string* text) {
  const SettingFile file(key);
  if (!file.Opened()) return false;
  std::string content;
  char chunk[4096];
  for (;;) {
    const int64_t got = file.Read(chunk, sizeof chunk);
    if (got < 0) return false;
    content.append(chunk, static_cast<size_t>(got));
    if (got < static_cast<int64_t>(sizeof chunk)) break;
  }
  content.resize(ValueLength(content.data(), content.size()));
  *text = std::move(content);
  return true;
}

bool ReadSetting(const char* key, char* buffer, int32_t size) {
  if (size < 1) return false;
  const SettingFile file(key);
  if (!file.Opened()) return false;
  // The value and a newline fill at most size bytes; one byte more shows
  // that the value does not fit.
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  const int64_t got = file.Read(bytes.data(), size + 1);
  if (got < 0) return false;
  const size_t length = ValueLength(bytes.data(), static_cast<size_t>(got));
  if (length + 1 > static_cast<size_t>(size) || (got > size && length == static_cast<size_t>(got))) return false;
  std::memcpy(buffer, bytes.data(), length);
  buffer[length] = '\0';
  return true;
}

SettingsLock::SettingsLock() {
  const std::string path = SettingsRoot() + "/zarfo/settings.lock";
  if (!MakeFolders(path)) {
    error = "cannot create the folder of " + path + ": " + std::strerror(errno);
    return;
  }
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  int locked = 0;
  while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    error = "cannot lock " + path + ": " + std::strerror(errno);
    close(fd);
    return;
  }
  handle = fd;
  held = true;
}

void SettingsLock::Release() {
  if (!held) return;
  close(static_cast<int>(handle));  // closing lets the lock go
  held = false;
}

bool WriteSetting(const char* key, const char* text) {
  const std::string path = SettingPath(key);
  if (!MakeFolders(path)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const size_t length = std::strlen(text);
  const bool written = std::fwrite(text, 1, length, file) == length;
  // fclose runs first so that the file is closed even after a short write; it also flushes
  // buffered bytes, whose failure may show only here.
  return std::fclose(file) == 0 && written;
}

}  // namespace zf
