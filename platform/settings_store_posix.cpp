/*
 * Keeps each setting as a small file whose path is the key below a root folder taken from the
 * environment. ReadSetting goes through ReadSettingText, so both trim a value by the same rules,
 * and WriteSetting creates the folders before it opens the file.
 */
#include "platform/settings_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zf {
namespace {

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

}  // namespace

bool ReadSettingText(const char* key, std::string* text) {
  std::FILE* file = std::fopen(SettingPath(key).c_str(), "rb");
  if (!file) return false;
  std::string content;
  char chunk[4096];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) content.append(chunk, got);
  // Must be asked before fclose, which ends the stream's life; a failed read leaves *text
  // unchanged.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return false;
  if (!content.empty() && content.back() == '\n') content.pop_back();
  // A text value ends at its first zero byte, as a registry string does.
  content.resize(std::strlen(content.c_str()));
  *text = std::move(content);
  return true;
}

bool ReadSetting(const char* key, char* buffer, int32_t size) {
  std::string text;
  if (size < 1 || !ReadSettingText(key, &text)) return false;
  // A text of 4 characters needs a size of at least 5.
  if (text.size() + 1 > static_cast<size_t>(size)) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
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
