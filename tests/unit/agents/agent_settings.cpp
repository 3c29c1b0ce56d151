/*
 * Writes the parameters the agent reads as string settings under one fixed key; SetPath and
 * SetSpan both go through Set.
 */
#include "agent_settings.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace zf::test {

void AgentSettings::SetPath(const char* path) { Set("path", path); }

void AgentSettings::SetSpan(const std::string& path, const std::string& end, int fps) {
  SetPath(path.c_str());
  for (const char* name : {"audio", "subtitle", "title set", "title", "force", "synth", "start"}) Set(name, "0");
  Set("end", end);
  Set("fps", std::to_string(fps));
}

void AgentSettings::Set(const char* name, const std::string& value) {
  // A failed ASSERT_TRUE returns from Set alone, so the caller goes on to its next setting.
  ASSERT_TRUE(WriteSetting((std::string("Software\\zarfo\\Param\\") + name).c_str(), value.c_str()));
}

}  // namespace zf::test
