/*
 * Splits the listing into records and looks values up in them. Values are stored raw, and quotes
 * and escapes come off only when Text is called, so the JSON form survives for callers that copy
 * it.
 */
#include "tools/zfpipe/listing_records.h"

#include <cstdlib>
#include <cstring>

namespace zf {
namespace {

// A JSON string's text; the agent escapes only quotes, backslashes and
// control characters (\u00XX).
std::string Unquoted(const std::string& value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return value;
  std::string text;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    if (value[i] != '\\' || i + 2 >= value.size()) {
      text += value[i];
    } else if (value[i + 1] == 'u' && i + 6 < value.size()) {
      text += static_cast<char>(std::strtol(value.substr(i + 2, 4).c_str(), nullptr, 16));
      i += 5;
    } else {
      text += value[++i];
    }
  }
  return text;
}

}  // namespace

const std::string* ListingRecord::Find(const char* key) const {
  for (const auto& [name, value] : values) {
    // With a repeated key the first value wins.
    if (name == key) return &value;
  }
  return nullptr;
}

std::string ListingRecord::Text(const char* key) const {
  const std::string* value = Find(key);
  return value ? Unquoted(*value) : "";
}

std::vector<ListingRecord> ParseListingRecords(const std::string& text) {
  std::vector<ListingRecord> records;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      records.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    // Split at the first "=", so a value may hold more of them: path="a=b" keeps "a=b" whole.
    const size_t equals = line.find('=');
    if (records.empty() || equals == std::string::npos) continue;
    records.back().values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  return records;
}

}  // namespace zf
