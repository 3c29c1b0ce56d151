/*
 * Renders the parsed listing for people or as JSON. Both paths first group the flat records into
 * titles, then lay out each title's values and parts, and run the span choice on them to tell what
 * a connect would serve. The text form reads values unquoted through Text, while the JSON form
 * copies them as written, since they are JSON already. The groups hold pointers into the caller's
 * records, which must stay in place and unchanged until the output is built.
 */
#include "tools/zfpipe/listing_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "source/agent_api.h"
#include "tools/zfpipe/frame_rate_choice.h"
#include "tools/zfpipe/span_choice.h"

namespace zf {
namespace {

// A title and the records that follow it.
struct Title {
  // Points into the record vector given to Titles and is set for each title built there; the parts
  // point into the same vector, in listing order.
  const ListingRecord* title = nullptr;
  std::vector<const ListingRecord*> parts;
};

// Depends on record order: a part belongs to the latest title before it. Records ahead of the
// first title are dropped, and a "source" record is never taken as a part.
std::vector<Title> Titles(const std::vector<ListingRecord>& records) {
  std::vector<Title> titles;
  for (const ListingRecord& record : records) {
    if (record.section == "title") {
      titles.push_back({&record, {}});
    } else if (!titles.empty() && record.section != "source") {
      titles.back().parts.push_back(&record);
    }
  }
  return titles;
}

// The title's first video stream stands for it when the source rate is wanted; null for a title
// without video.
const ListingRecord* FirstVideo(const Title& title) {
  for (const ListingRecord* part : title.parts) {
    if (part->section == "video") return part;
  }
  return nullptr;
}

// 0 when the record lacks the key or its text does not start with a number, so callers that must
// tell a missing value from a zero ask Find first.
long long Integer(const ListingRecord& record, const char* key) { return std::atoll(record.Text(key).c_str()); }

// What a connect with `options` serves of the title.
struct Served {
  // False when ChooseSpan refuses the span; the other fields then keep their defaults and must not
  // be shown.
  bool known = false;
  int width = 0;
  int height = 0;
  int fps = 0;
  std::string start;
  std::string end;
  int64_t frames = 0;
};

// Takes the options by value because ChooseSpan works on them through a pointer: each title starts
// from the user's own choice, not from the span settled for the title before.
Served Serve(const Title& title, PipeOptions options) {
  SourceFacts facts{};
  facts.size = sizeof facts;
  facts.width = static_cast<int32_t>(Integer(*title.title, "width"));
  facts.height = static_cast<int32_t>(Integer(*title.title, "height"));
  // Stays -1 when the title gives neither a duration nor a picture count.
  facts.end_ticks = -1;
  const ListingRecord* video = FirstVideo(title);
  const std::string rate = video ? video->Text("rate") : "";
  if (rate.find('/') != std::string::npos) {
    // atoi stops at the slash, so "30000/1001" gives 30000 here and 1001 from the text after it.
    // Without a slash both stay 0.
    facts.rate_num = std::atoi(rate.c_str());
    facts.rate_den = std::atoi(rate.c_str() + rate.find('/') + 1);
  }
  if (title.title->Find("duration")) {
    // Rounded, not truncated: a decimal such as 0.1 has no exact double, and a product just under
    // a whole tick would lose that tick.
    facts.end_ticks = std::llround(std::strtod(title.title->Text("duration").c_str(), nullptr) * TICKS_PER_SECOND);
  } else if (title.title->Find("pictures")) {
    // Pictures of the rate the title is served at: it has none of its own.
    facts.end_ticks = Integer(*title.title, "pictures") * FrameTicks(FrameRateIndex(options.fps));
  }
  Served served;
  SpanChoice choice;
  std::string error;
  // A refusal is no error for the listing: the reason is dropped and the title is shown without
  // what it serves.
  if (!ChooseSpan(facts, &options, &choice, &error)) return served;
  served.known = true;
  served.width = facts.width;
  served.height = facts.height;
  served.fps = options.fps;
  served.start = options.start;
  served.end = options.end;
  // Counted as the library counts them.
  const double span = (std::strtod(options.end.c_str(), nullptr) - std::strtod(options.start.c_str(), nullptr)) *
                      static_cast<double>(TICKS_PER_SECOND);
  // Whole frames only: the division drops a remainder, so a span of two and a half frames counts
  // 2.
  served.frames = static_cast<int64_t>(span) / FrameTicks(options.fps);
  return served;
}

std::string RateText(int fps) {
  const FrameRate rate = FRAME_RATE_TABLE[fps];
  return std::to_string(rate.num) + "/" + std::to_string(rate.den);
}

// Seconds as written, in the `format` of one double.
std::string Decimal(const std::string& seconds, const char* format) {
  char text[48];
  std::snprintf(text, sizeof text, format, std::strtod(seconds.c_str(), nullptr));
  return text;
}

// h:mm:ss.mmm of seconds as written.
std::string Clock(const std::string& seconds) {
  // Rounded to milliseconds once, before the split, so that a carry reaches every field: 59.9996
  // becomes 60000 and prints 0:01:00.000, not 0:00:60.000. 3725.5 prints 1:02:05.500.
  const long long milliseconds = std::llround(std::strtod(seconds.c_str(), nullptr) * 1000);
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", milliseconds / 3600000, milliseconds / 60000 % 60,
                milliseconds / 1000 % 60, milliseconds % 1000);
  return text;
}

// Adds an "s" for every count but 1: "0 titles", "1 title", "2 titles".
std::string Count(long long count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// ", value" for each of `keys` the record has.
std::string Values(const ListingRecord& record, std::initializer_list<const char*> keys) {
  std::string text;
  for (const char* key : keys) {
    if (record.Find(key)) text += ", " + record.Text(key);
  }
  return text;
}

// One indented line with its line break, or nothing for a section not handled here, so callers can
// append the result unchecked.
std::string PartLine(const ListingRecord& part) {
  const std::string number = part.Text("number");
  if (part.section == "video") {
    std::string line = "  video " + number + ": " + part.Text("codec") + ", " + part.Text("width") + "x" +
                       part.Text("height");
    if (part.Find("rate")) line += ", " + part.Text("rate") + " a second";
    if (part.Find("aspect")) line += ", pixel " + part.Text("aspect");
    const std::string fields = part.Text("field_order");
    // Any other field order, or none, adds nothing to the line.
    if (fields == "progressive") line += ", progressive";
    if (fields == "top first" || fields == "bottom first") {
      line += std::string(", interlaced, ") + (fields == "top first" ? "top" : "bottom") + " field first";
    }
    if (part.Find("pixel_format")) line += ", " + part.Text("pixel_format") + " " + part.Text("bit_depth") + "-bit";
    return line + "\n";
  }
  if (part.section == "audio") {
    return "  audio " + number + ": " + part.Text("codec") + Values(part, {"language"}) + ", " +
           Count(Integer(part, "channels"), "channel") + ", " + part.Text("rate") + " Hz\n";
  }
  if (part.section == "subtitle") {
    return "  subtitle " + number + ": " + part.Text("codec") + Values(part, {"language"}) + "\n";
  }
  if (part.section == "chapter") return "  chapter " + number + ": " + Clock(part.Text("start")) + "\n";
  return "";
}

size_t CountOf(const Title& title, const char* section) {
  size_t count = 0;
  for (const ListingRecord* part : title.parts) count += part->section == section;
  return count;
}

// "key": value of each of a record's values, as the agent wrote them.
std::vector<std::string> Members(const ListingRecord& record) {
  std::vector<std::string> members;
  // The value goes in raw: a string still has its quotes and escapes, which Text would take off.
  for (const auto& [key, value] : record.values) members.push_back("\"" + key + "\": " + value);
  return members;
}

// A JSON object or array of `items`, each on a line of its own, indented
// one step past `indent`.
std::string Block(const std::vector<std::string>& items, const std::string& indent, const char* open,
                  const char* close) {
  // Only the line breaks between items are indented here. An item that is itself a block must have
  // been built with the indent of the line it lands on, two spaces past this one. No items give
  // "[]" or "{}" on one line.
  std::string json = open;
  for (size_t i = 0; i < items.size(); ++i) json += std::string(i == 0 ? "" : ",") + "\n" + indent + "  " + items[i];
  return json + (items.empty() ? "" : "\n" + indent) + close;
}


std::string TitleJson(const Title& title, const PipeOptions& options, const std::string& indent) {
  std::vector<std::string> members = Members(*title.title);
  // Pairs a record's section with its JSON name. The first pair is spelled out because the list's
  // element type is deduced from it. A title without parts of a kind still gets that array, empty.
  for (const auto& [section, name] :
       {std::pair{"video", "video"}, {"audio", "audio"}, {"subtitle", "subtitles"}, {"chapter", "chapters"}}) {
    std::vector<std::string> list;
    for (const ListingRecord* part : title.parts) {
      if (part->section == section) list.push_back(Block(Members(*part), indent + "    ", "{", "}"));
    }
    members.push_back("\"" + std::string(name) + "\": " + Block(list, indent + "  ", "[", "]"));
  }
  const Served served = Serve(title, options);
  // "serve" is left out altogether when the span was refused, so a reader must test for it.
  if (served.known) {
    const std::vector<std::string> serve = {
        "\"width\": " + std::to_string(served.width), "\"height\": " + std::to_string(served.height),
        "\"fps\": \"" + FrameRateName(served.fps) + "\"",  "\"rate\": \"" + RateText(served.fps) + "\"",
        "\"start\": " + Decimal(served.start, "%.7f"),   "\"end\": " + Decimal(served.end, "%.7f"),
        "\"frames\": " + std::to_string(served.frames)};
    members.push_back("\"serve\": " + Block(serve, indent + "  ", "{", "}"));
  }
  return Block(members, indent, "{", "}");
}

}  // namespace

std::string ListingText(const std::vector<ListingRecord>& records, const PipeOptions& options) {
  if (records.empty()) return "";
  // The first record is taken as the source whatever its section says.
  const ListingRecord& source = records.front();
  const std::vector<Title> titles = Titles(records);
  const std::string kind = source.Text("kind");
  std::string text;
  if (kind == "dvd") {
    text = "DVD \"" + source.Text("path") + "\": " + Count(static_cast<long long>(titles.size()), "title") + " in " +
           Count(Integer(source, "title_sets"), "title set");
    if (source.Find("longest_title")) text += "; the longest is title " + source.Text("longest_title");
    text += "\n";
  } else {
    text = kind + " \"" + source.Text("path") + "\"";
    if (source.Find("container")) text += ": " + source.Text("container");
    if (!titles.empty() && titles.front().title->Find("duration")) {
      // The duration follows the container after a comma, or the path after a colon when no
      // container is given.
      text += (source.Find("container") ? ", " : ": ") + Decimal(titles.front().title->Text("duration"), "%.3f") + " s";
    }
    text += "\n";
  }
  for (const Title& title : titles) {
    if (kind == "dvd") {
      text += "title " + title.title->Text("number") + ": title set " + title.title->Text("title_set") + " title " +
              title.title->Text("title_in_set") + ", " + Clock(title.title->Text("duration")) + ", " +
              Count(static_cast<long long>(CountOf(title, "chapter")), "chapter") + "\n";
      if (title.title->Find("unreadable")) text += "  " + title.title->Text("unreadable") + "\n";
    }
    for (const ListingRecord* part : title.parts) text += PartLine(*part);
    const Served served = Serve(title, options);
    // A title of unknown width would otherwise be said to serve a picture 0 wide.
    if (served.known && served.width > 0) {
      text += "  serves " + std::to_string(served.width) + "x" + std::to_string(served.height) + " at " +
              FrameRateName(served.fps) + " (" + RateText(served.fps) + "): " + Count(served.frames, "frame") +
              " from " + Decimal(served.start, "%.3f") + " s to " + Decimal(served.end, "%.3f") + " s\n";
    }
  }
  return text;
}

std::string ListingJson(const std::vector<ListingRecord>& records, const PipeOptions& options) {
  if (records.empty()) return "{}\n";
  std::vector<std::string> members = Members(records.front());
  std::vector<std::string> titles;
  // Four spaces, because the "titles" array sits at two and its items one step deeper.
  for (const Title& title : Titles(records)) titles.push_back(TitleJson(title, options, "    "));
  members.push_back("\"titles\": " + Block(titles, "  ", "[", "]"));
  return Block(members, "", "{", "}") + "\n";
}

}  // namespace zf
