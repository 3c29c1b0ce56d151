#include "source/conversion_params.h"

#include <cstring>
#include <string>

#include "platform/settings_store.h"
#include "source/decimal_text.h"

namespace zf {

ConversionParams conversion_params;

namespace {

// A value's text, zero-terminated, in a buffer one byte longer than the read
// may fill, so that whatever the store leaves in it the text ends inside.
// Empty when the read fails.
struct SettingText {
  char text[PATH_BYTES + 1];

  explicit SettingText(const char* name) {
    const std::string key = std::string("Software\\zarfo\\Param\\") + name;
    std::memset(text, 0, sizeof text);
    if (!ReadSetting(key.c_str(), text, PATH_BYTES)) std::memset(text, 0, sizeof text);
  }
};

int32_t ReadInteger(const char* name) { return ParseInteger(SettingText(name).text); }

double ReadDecimal(const char* name) { return ParseDecimal(SettingText(name).text); }

}  // namespace

void ResetConversionParams() { std::memset(&conversion_params, 0, sizeof conversion_params); }

void ReadConversionParams() {
  ResetConversionParams();
  ConversionParams& p = conversion_params;
  std::memcpy(p.path, SettingText("path").text, PATH_BYTES - 1);
  p.audio = ReadInteger("audio");
  p.subtitle = ReadInteger("subtitle");
  p.title_set = ReadInteger("title set");
  p.title = ReadInteger("title");
  p.start = ReadDecimal("start");
  p.end = ReadDecimal("end");
  p.force = ReadInteger("force");
  p.synth = ReadInteger("synth");
  p.fps = FrameRateIndex(ReadInteger("fps"));
}

}  // namespace zf
