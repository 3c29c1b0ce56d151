/*
 * Appends each record line to one growing string, so the order of calls is the order of the text,
 * and keys and sections go in unescaped.
 */
#include "agents/zfvorbis/listing_records.h"

#include <cinttypes>
#include <cstdio>

namespace zf {

void ListingRecords::Open(const char* section) { records += std::string("[") + section + "]\n"; }

void ListingRecords::Number(const char* key, int64_t value) {
  records += std::string(key) + "=" + std::to_string(value) + "\n";
}

void ListingRecords::Seconds(const char* key, int64_t ticks) {
  char text[48];
  // The fraction is padded to seven digits, as 5 ticks must read 0.0000005 and not 0.5.
  std::snprintf(text, sizeof text, "%" PRId64 ".%07" PRId64, ticks / 10000000, ticks % 10000000);
  records += std::string(key) + "=" + text + "\n";
}

void ListingRecords::Text(const char* key, const std::string& value) {
  std::string quoted = "\"";
  for (const char c : value) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters;
    // unsigned, they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  records += std::string(key) + "=" + quoted + "\"\n";
}

}  // namespace zf
