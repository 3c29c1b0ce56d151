/*
 * Asks the decoding agent for its listing as text, parses that into records and prints them in the
 * chosen format; nothing reaches standard output unless the agent succeeded.
 */
#include "tools/zfpipe/source_listing.h"

#include <cstdio>
#include <vector>

#include "tools/zfpipe/agent_extras.h"
#include "tools/zfpipe/listing_output.h"
#include "tools/zfpipe/listing_records.h"

namespace zf {

bool PrintListing(const std::string& library_path, const PipeOptions& options, std::string* error) {
  const std::string& path = options.path;
  const AgentExtras agent(library_path);
  if (!agent.Loaded()) {
    *error = agent.Error();
    return false;
  }
  const auto list = agent.List();
  if (!list) {
    *error = "the decoding agent cannot list sources";
    return false;
  }
  std::vector<char> text(4096);
  int length = list(path.c_str(), text.data(), static_cast<int>(text.size()));
  // A length equal to the buffer size is also too long, as the terminator needs a byte: 4095 fits,
  // while 4096 leads to a second call with 4097 bytes.
  if (length >= static_cast<int>(text.size())) {
    text.resize(static_cast<size_t>(length) + 1);
    length = list(path.c_str(), text.data(), static_cast<int>(text.size()));
  }
  // Tested after the possible second call, so it covers both. On failure the buffer holds the
  // reason instead of a listing.
  if (length < 0) {
    *error = text.data();
    while (!error->empty() && error->back() == '\n') error->pop_back();
    return false;
  }
  const std::vector<ListingRecord> records = ParseListingRecords(text.data());
  std::fputs((options.json ? ListingJson(records, options) : ListingText(records, options)).c_str(), stdout);
  return true;
}

}  // namespace zf
