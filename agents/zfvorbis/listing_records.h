#ifndef ZF_AGENTS_ZFVORBIS_LISTING_RECORDS_H_
#define ZF_AGENTS_ZFVORBIS_LISTING_RECORDS_H_

#include <cstdint>
#include <string>

namespace zf {

// The agent's listing as the records zfvorbis_list hands out: a line
// "[section]" opens a record, each "key=value" line after it fills it; a
// value is a JSON number or a JSON string, so that it stays one line.
class ListingRecords {
 public:
  void Open(const char* section);
  void Number(const char* key, int64_t value);
  // Ticks of 100 ns (0 or more) as seconds, exactly: 12.3456789.
  void Seconds(const char* key, int64_t ticks);
  void Text(const char* key, const std::string& value);

  const std::string& Records() const { return records; }

 private:
  std::string records;
};

}  // namespace zf

#endif  // ZF_AGENTS_ZFVORBIS_LISTING_RECORDS_H_
