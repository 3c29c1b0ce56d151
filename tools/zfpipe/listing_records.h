#ifndef ZF_TOOLS_ZFPIPE_LISTING_RECORDS_H_
#define ZF_TOOLS_ZFPIPE_LISTING_RECORDS_H_

#include <string>
#include <utility>
#include <vector>

namespace zf {

// One record of the agent's listing (zfvorbis_list): its section and its
// values in order, each a JSON number or string as the agent wrote it.
struct ListingRecord {
  std::string section;
  std::vector<std::pair<std::string, std::string>> values;

  // The value of `key` as written, or null when the record lacks it.
  const std::string* Find(const char* key) const;

  // The value of `key` as text: a string without its quotes and escapes, a
  // number as written; empty when the record lacks it.
  std::string Text(const char* key) const;
};

// The records of a listing; lines before the first section, and lines
// without "=", count for nothing.
std::vector<ListingRecord> ParseListingRecords(const std::string& text);

}  // namespace zf

#endif  // ZF_TOOLS_ZFPIPE_LISTING_RECORDS_H_
