#ifndef ZF_TESTS_UNIT_AGENTS_AGENT_SETTINGS_H_
#define ZF_TESTS_UNIT_AGENTS_AGENT_SETTINGS_H_

// What a test of the decoding agent sets up around it: the path parameter
// the agent reads at its open, and a view of the agent's diagnostics. The
// agent is a library of its own, with its own debug output, so these go
// through the system: natively a temporary $ZARFO_SETTINGS_ROOT and a
// $ZARFO_DEBUG file; on Windows a registry key of the test's own standing
// in for the current user's, and no view of the debugger output.

#include <optional>
#include <string>

namespace zf::test {

class AgentSettings {
 public:
  AgentSettings();
  ~AgentSettings();
  AgentSettings(const AgentSettings&) = delete;
  AgentSettings& operator=(const AgentSettings&) = delete;

  // Writes the path parameter.
  void SetPath(const char* path);

  // Writes the conversion parameter `name` ("fps", "title set", ...).
  void Set(const char* name, const std::string& value);

  // Writes the path and the span from 0 to `end` seconds at frame-rate
  // index `fps`, every stream selector 0.
  void SetSpan(const std::string& path, const std::string& end, int fps);

  // The agent's diagnostics since the last call, or nothing where this
  // platform cannot show them to the test.
  std::optional<std::string> TakeDebugText();

 private:
  std::string folder;  // the settings root, or on Windows the stand-in key
  std::optional<std::string> previous_root;
  std::optional<std::string> previous_debug;
};

}  // namespace zf::test

#endif  // ZF_TESTS_UNIT_AGENTS_AGENT_SETTINGS_H_
