// zfpipe's listing, from records as the agent writes them: the text a user
// reads and the JSON a program reads, each with what a connect serves.

#include <gtest/gtest.h>

#include <string>

#include "tools/zfpipe/listing_output.h"
#include "tools/zfpipe/listing_records.h"

namespace zf::test {
namespace {

// Two layers of escaping apply: four backslashes here are two in the record and one in the path.
// The second audio track has no language, and the lone subtitle is number 1, so the expected text
// shows that numbers come from the records and are not counted afresh.
const char FILE_RECORDS[] =
    "[source]\npath=\"C:\\\\films\\\\a \\\"b\\\".mkv\"\nkind=\"file\"\ncontainer=\"matroska,webm\"\n"
    "[title]\nwidth=720\nheight=480\nduration=20.0200000\n"
    "[video]\nnumber=0\ncodec=\"mpeg2video\"\nwidth=720\nheight=480\nrate=\"30000/1001\"\naspect=\"32:27\"\n"
    "field_order=\"top first\"\npixel_format=\"yuv420p\"\nbit_depth=8\n"
    "[audio]\nnumber=0\ncodec=\"ac3\"\nrate=48000\nchannels=6\nlanguage=\"eng\"\n"
    "[audio]\nnumber=1\ncodec=\"aac\"\nrate=44100\nchannels=1\n"
    "[subtitle]\nnumber=1\ncodec=\"subrip\"\nlanguage=\"fre\"\n";

// Title 2 has chapters but no video record, so its size comes from the title's own fields and no
// frame rate is known for it. Title 1 lasts exactly one second, which puts frame 25 at its very
// end.
const char DVD_RECORDS[] =
    "[source]\npath=\"disc\"\nkind=\"dvd\"\ntitle_sets=1\nlongest_title=2\n"
    "[title]\nnumber=1\ntitle_set=1\ntitle_in_set=1\nduration=1.0000000\nwidth=720\nheight=576\n"
    "[video]\nnumber=0\ncodec=\"mpeg2video\"\nwidth=720\nheight=576\nrate=\"25/1\"\naspect=\"16:15\"\n"
    "field_order=\"unknown\"\npixel_format=\"yuv420p\"\nbit_depth=8\n"
    "[chapter]\nnumber=1\nstart=0.0000000\n"
    "[title]\nnumber=2\ntitle_set=1\ntitle_in_set=2\nduration=3725.5000000\nwidth=720\nheight=576\n"
    "[chapter]\nnumber=1\nstart=0.0000000\n[chapter]\nnumber=2\nstart=61.2000000\n";

TEST(ListingTest, TextSaysWhatEachTitleHoldsAndServes) {
  PipeOptions options;
  // With default options the whole title is served at the rate of its video: 20.02 s at 30000/1001
  // is exactly 600 frames. The absent language is left out, and a count of one takes the singular
  // "channel".
  EXPECT_EQ(ListingText(ParseListingRecords(FILE_RECORDS), options),
            "file \"C:\\films\\a \"b\".mkv\": matroska,webm, 20.020 s\n"
            "  video 0: mpeg2video, 720x480, 30000/1001 a second, pixel 32:27, interlaced, top field first, "
            "yuv420p 8-bit\n"
            "  audio 0: ac3, eng, 6 channels, 48000 Hz\n"
            "  audio 1: aac, 1 channel, 44100 Hz\n"
            "  subtitle 1: subrip, fre\n"
            "  serves 720x480 at 29.97 (30000/1001): 600 frames from 0.000 s to 20.020 s\n");
  // Index 2 is 25 frames a second, which also gives title 2 a rate although it has no video
  // record.
  options.fps = 2;
  // The end cuts both titles alike: 0.5 s at 25 a second is 12.5 frames, and the part frame is
  // dropped.
  options.end = "0.5";
  // Disc times are written as hours, minutes and seconds, unlike the plain seconds of a file:
  // 3725.5 s is 1:02:05.500 and 61.2 s is 0:01:01.200. The unknown field order is left out of the
  // text.
  EXPECT_EQ(ListingText(ParseListingRecords(DVD_RECORDS), options),
            "DVD \"disc\": 2 titles in 1 title set; the longest is title 2\n"
            "title 1: title set 1 title 1, 0:00:01.000, 1 chapter\n"
            "  video 0: mpeg2video, 720x576, 25/1 a second, pixel 16:15, yuv420p 8-bit\n"
            "  chapter 1: 0:00:00.000\n"
            "  serves 720x576 at 25 (25/1): 12 frames from 0.000 s to 0.500 s\n"
            "title 2: title set 1 title 2, 1:02:05.500, 2 chapters\n"
            "  chapter 1: 0:00:00.000\n"
            "  chapter 2: 0:01:01.200\n"
            "  serves 720x576 at 25 (25/1): 12 frames from 0.000 s to 0.500 s\n");
}

// From frame 25 at each title's rate: (3725.5 - 25 * 1001 / 24000) s of
// 417,083 ticks a frame is 89,297 frames and a part.
TEST(ListingTest, JsonHoldsTheSameValues) {
  PipeOptions options;
  // The rate is left open, so one frame number means a different time in each title. Title 1 at 25
  // a second starts at 1.0 s, its end, and serves 0 frames. Title 2 has no video rate and is
  // served at 24000/1001, where 25 frames take 1.0427083 s.
  options.first_frame = 25;
  // The comparison covers key order, spacing and the seven decimals of times. Unlike the text, the
  // JSON keeps the unknown field order and writes empty lists for absent tracks, so both titles
  // have the same list keys.
  EXPECT_EQ(ListingJson(ParseListingRecords(DVD_RECORDS), options),
            "{\n"
            "  \"path\": \"disc\",\n  \"kind\": \"dvd\",\n  \"title_sets\": 1,\n  \"longest_title\": 2,\n"
            "  \"titles\": [\n"
            "    {\n"
            "      \"number\": 1,\n      \"title_set\": 1,\n      \"title_in_set\": 1,\n"
            "      \"duration\": 1.0000000,\n      \"width\": 720,\n      \"height\": 576,\n"
            "      \"video\": [\n"
            "        {\n          \"number\": 0,\n          \"codec\": \"mpeg2video\",\n          \"width\": 720,\n"
            "          \"height\": 576,\n          \"rate\": \"25/1\",\n          \"aspect\": \"16:15\",\n"
            "          \"field_order\": \"unknown\",\n          \"pixel_format\": \"yuv420p\",\n"
            "          \"bit_depth\": 8\n        }\n      ],\n"
            "      \"audio\": [],\n      \"subtitles\": [],\n"
            "      \"chapters\": [\n        {\n          \"number\": 1,\n          \"start\": 0.0000000\n        }\n"
            "      ],\n"
            "      \"serve\": {\n        \"width\": 720,\n        \"height\": 576,\n        \"fps\": \"25\",\n"
            "        \"rate\": \"25/1\",\n        \"start\": 1.0000000,\n        \"end\": 1.0000000,\n"
            "        \"frames\": 0\n      }\n"
            "    },\n"
            "    {\n"
            "      \"number\": 2,\n      \"title_set\": 1,\n      \"title_in_set\": 2,\n"
            "      \"duration\": 3725.5000000,\n      \"width\": 720,\n      \"height\": 576,\n"
            "      \"video\": [],\n      \"audio\": [],\n      \"subtitles\": [],\n"
            "      \"chapters\": [\n        {\n          \"number\": 1,\n          \"start\": 0.0000000\n        },\n"
            "        {\n          \"number\": 2,\n          \"start\": 61.2000000\n        }\n      ],\n"
            "      \"serve\": {\n        \"width\": 720,\n        \"height\": 576,\n        \"fps\": \"23.976\",\n"
            "        \"rate\": \"24000/1001\",\n        \"start\": 1.0427083,\n        \"end\": 3725.5000000,\n"
            "        \"frames\": 89297\n      }\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

}  // namespace
}  // namespace zf::test
