/*
 * Turns the parsed options into pairs of name and text, numbers in decimal, and writes them one by
 * one to the settings store until one fails.
 */
#include "tools/zfpipe/conversion_settings.h"

#include "platform/settings_store.h"

namespace zf {

bool WriteConversionSettings(const PipeOptions& options, std::string* error) {
  const std::pair<const char*, std::string> values[] = {
      {"path", options.path},
      {"audio", std::to_string(options.audio)},
      {"subtitle", std::to_string(options.subtitle)},
      {"title set", std::to_string(options.title_set)},
      {"title", std::to_string(options.title)},
      {"start", options.start},
      {"end", options.end},
      {"force", std::to_string(options.force)},
      {"synth", std::to_string(options.synth)},
      {"fps", std::to_string(options.fps)},
  };
  for (const auto& [name, text] : values) {
    const std::string key = std::string("Software\\zarfo\\Param\\") + name;
    if (!WriteSetting(key.c_str(), text.c_str())) {
      *error = "cannot write the setting " + key;
      // Settings earlier in the list stay written: after a failure at "title", "path" to "title
      // set" already hold the new values.
      return false;
    }
  }
  return true;
}

}  // namespace zf
