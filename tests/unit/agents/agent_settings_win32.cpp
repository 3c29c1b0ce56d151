#include "agent_settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace zf::test {
namespace {

// The key that stands in for HKEY_CURRENT_USER while a test runs: one per
// process, so that tests running side by side do not share parameters.
constexpr char STAND_IN_PARENT[] = "Software\\zarfo tests";
std::string StandInKey() { return STAND_IN_PARENT + std::string("\\agent ") + std::to_string(GetCurrentProcessId()); }

}  // namespace

AgentSettings::AgentSettings() : folder(StandInKey()) {
  HKEY stand_in = nullptr;
  if (RegCreateKeyA(HKEY_CURRENT_USER, folder.c_str(), &stand_in) != ERROR_SUCCESS) {
    ADD_FAILURE() << "cannot create " << folder;
    return;
  }
  // Every read and write of HKEY_CURRENT_USER in this process, the agent's
  // included, now lands below the stand-in.
  if (RegOverridePredefKey(HKEY_CURRENT_USER, stand_in) != ERROR_SUCCESS) ADD_FAILURE() << "cannot redirect the user key";
  RegCloseKey(stand_in);
}

AgentSettings::~AgentSettings() {
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegDeleteTreeA(HKEY_CURRENT_USER, folder.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, STAND_IN_PARENT);  // fails while another process has its key there
}

std::optional<std::string> AgentSettings::TakeDebugText() { return std::nullopt; }

}  // namespace zf::test
