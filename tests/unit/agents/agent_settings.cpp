#include "agent_settings.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace zf::test {

void AgentSettings::SetPath(const char* path) { Set("path", path); }

void AgentSettings::Set(const char* name, const std::string& value) {
  ASSERT_TRUE(WriteSetting((std::string("Software\\zarfo\\Param\\") + name).c_str(), value.c_str()));
}

}  // namespace zf::test
