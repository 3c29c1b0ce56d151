/*
 * Points the settings root and the debug output at a fresh temporary folder for the life of an
 * AgentSettings object. The constructor saves both environment variables before it overrides them;
 * the destructor puts them back and then deletes the folder.
 */
#include "agent_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zf::test {
namespace {

std::string DebugFile(const std::string& folder) { return folder + "/debug.txt"; }

// Sets `name` for the test's life and gives it back its old value after.
void Restore(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

std::optional<std::string> Current(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

AgentSettings::AgentSettings()
    : previous_root(Current("ZARFO_SETTINGS_ROOT")), previous_debug(Current("ZARFO_DEBUG")) {
  std::string pattern = (std::filesystem::temp_directory_path() / "zf-agent-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so `pattern` holds the folder's real name afterwards.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a settings folder";
  folder = pattern;
  setenv("ZARFO_SETTINGS_ROOT", folder.c_str(), 1);
  setenv("ZARFO_DEBUG", DebugFile(folder).c_str(), 1);
}

AgentSettings::~AgentSettings() {
  Restore("ZARFO_SETTINGS_ROOT", previous_root);
  Restore("ZARFO_DEBUG", previous_debug);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

std::optional<std::string> AgentSettings::TakeDebugText() {
  std::stringstream text;
  // Where no file exists yet, nothing is inserted and the result is an empty string, not nullopt.
  text << std::ifstream(DebugFile(folder)).rdbuf();
  std::filesystem::remove(DebugFile(folder));
  return text.str();
}

}  // namespace zf::test
