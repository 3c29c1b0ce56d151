#include "agent_settings.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace zf::test {

AgentSettings::AgentSettings() = default;
AgentSettings::~AgentSettings() = default;

void AgentSettings::SetPath(const char* path) {
  ASSERT_TRUE(WriteSetting("Software\\zarfo\\Param\\path", path));
}

std::optional<std::string> AgentSettings::TakeDebugText() { return std::nullopt; }

}  // namespace zf::test
