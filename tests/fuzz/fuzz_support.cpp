/*
 * Gives the process a temporary settings folder, writes conversion parameters to the settings
 * store and aborts on a broken rule. UseOwnSettings must run first, since the folder's name is
 * empty until then.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/settings_store.h"

namespace zf::fuzz {
namespace {

std::string folder;

}  // namespace

void UseOwnSettings() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zf-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then names the real folder.
  Require(mkdtemp(pattern.data()) != nullptr, "cannot create a settings folder");
  folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  setenv("ZARFO_SETTINGS_ROOT", folder.c_str(), 1);
  unsetenv("ZARFO_DEBUG");
}

const std::string& SettingsFolder() { return folder; }

void WriteParam(const char* name, const std::string& text) {
  const std::string key = std::string("Software\\zarfo\\Param\\") + name;
  Require(WriteSetting(key.c_str(), text.c_str()), "cannot write a setting");
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken rule: %s\n", what);
  // abort skips the atexit handler, so the folder stays behind after a broken rule.
  std::abort();
}

}  // namespace zf::fuzz
