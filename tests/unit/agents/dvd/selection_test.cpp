// Which title the title set and title numbers select, from every kind of
// path that names the disc, and the refusals.

#include <cstdio>
#include <string>

#include "agents/dvd/disc_fixture.h"
#include "agents/dvd/host_path.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

struct Selection {
  const char* path;  // below the disc folder; "" is the folder itself
  int title_set;
  int title;
  const char* clip;  // the clip whose first picture comes first
};

class DvdSelectionTest : public DvdAgentTest {};

TEST_F(DvdSelectionTest, EveryRowOfTheTableFromEveryPath) {
  const Selection rows[] = {
      {"", 0, 0, "t3a"},                       // the longest on the disc
      {"", 0, 1, "t1"},  {"", 0, 2, "t2"},  {"", 0, 3, "t3a"}, {"", 0, 4, "t4"},  // disc titles
      {"", 1, 0, "t1"},                        // the longest of set 1: a tie, the lowest wins
      {"", 2, 0, "t3a"},                       // the longest of set 2
      {"", 1, 2, "t2"},  {"", 2, 1, "t3a"}, {"", 2, 2, "t4"},  // within a set
      {"/VIDEO_TS", 0, 2, "t2"},
      {"/VIDEO_TS/VIDEO_TS.IFO", 0, 4, "t4"},
      {"/VIDEO_TS/VIDEO_TS.BUP", 0, 1, "t1"},
      {"/VIDEO_TS/VTS_02_0.IFO", 0, 0, "t3a"},  // names title set 2
      {"/VIDEO_TS/VTS_02_1.VOB", 0, 2, "t4"},   // title 2 of set 2
      {"/VIDEO_TS/VTS_01_1.VOB", 0, 2, "t2"},
      {"/VIDEO_TS/VTS_01_0.IFO", 2, 1, "t3a"},  // the parameter wins
  };
  for (const Selection& row : rows) {
    SCOPED_TRACE(std::string("path disc") + row.path + ", title set " + std::to_string(row.title_set) +
                 ", title " + std::to_string(row.title));
    const OpenedFormat format = OpenTitle(disc->Folder() + row.path, row.title_set, row.title);
    EXPECT_EQ(format.width, 720);
    EXPECT_EQ(format.height, 480);
    EXPECT_EQ(format.audio_rate, 48000);
    EXPECT_TRUE(SamePicture(NextPicture(), disc->Clip(row.clip).Even(0)));
    v_vorbisfile_disconnect_func();
  }
}

TEST_F(DvdSelectionTest, TheImageServesTheSameTitles) {
  for (const auto& [title, clip] : {std::pair{0, "t3a"}, {1, "t1"}, {4, "t4"}}) {
    SCOPED_TRACE("title " + std::to_string(title));
    OpenTitle(disc->Image(), 0, title);
    EXPECT_TRUE(SamePicture(NextPicture(), disc->Clip(clip).Even(0)));
  }
}

TEST_F(DvdSelectionTest, WhatTheDiscLacksIsRefusedWithTheReason) {
  struct Refusal {
    int title_set, title, audio, subtitle;
    const char* reason;
  };
  const Refusal refusals[] = {
      {0, 5, 0, 0, "no title 5: the disc has titles 1 to 4"},
      {0, -5, 0, 0, "no title -5: the disc has titles 1 to 4"},
      {0, 99, 0, 0, "no title 99: the disc has titles 1 to 4"},
      {3, 0, 0, 0, "no title set 3: the disc has title sets 1 to 2"},
      {-1, 1, 0, 0, "no title set -1: the disc has title sets 1 to 2"},
      {2, 3, 0, 0, "no title 3 in title set 2: it has titles 1 to 2"},
      {0, 1, 2, 0, "no audio stream 2: title 1 has audio streams 0 to 1"},
      {0, 1, -1, 0, "no audio stream -1: title 1 has audio streams 0 to 1"},
      {0, 1, 0, 3, "no subtitle stream 3: title 1 has subtitle streams 1 to 2"},
      {0, 3, 0, 1, "no subtitle stream 1: title 3 has no subtitle streams"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.reason);
    OpenTitle(disc->Folder(), r.title_set, r.title, r.audio, r.subtitle);
    EXPECT_EQ(Deliver().result, 0);
    EXPECT_EQ(std::string(zfvorbis_open_failure()).find(std::string("cannot serve the DVD \"") + disc->Folder() +
                                                        "\": " + r.reason),
              0u)
        << zfvorbis_open_failure();
    v_vorbisfile_disconnect_func();
  }
}

TEST_F(DvdSelectionTest, AFolderAndAnImageWhoseNamesAreNotAsciiOpen) {
  // Named "disque-été-€" by the machine's tools, in UTF-8; the agent gets
  // the name as the host holds it (in Windows-1252 "€" is 0x80, which is no
  // Latin-1 character).
  const std::string name = "disque-\xC3\xA9t\xC3\xA9-\xE2\x82\xAC";
  media.Run("cp -r '" + disc->Folder() + "' '" + media.Path(name) + "' && cp '" + disc->Image() + "' '" +
            media.Path(name + ".iso") + "'");
  for (const std::string& path : {media.Path(name), media.Path(name + ".iso")}) {
    SCOPED_TRACE(path);
    const std::string host_path = HostPath(path);
    if (host_path.empty()) GTEST_SKIP() << "the system's code page cannot write " << path;
    OpenTitle(host_path, 0, 4);
    EXPECT_TRUE(SamePicture(NextPicture(), disc->Clip("t4").Even(0)));
    v_vorbisfile_disconnect_func();
  }
}

TEST_F(DvdSelectionTest, AnEncryptedDiscIsRefused) {
  // A copy whose video packs of title set 1 are marked scrambled, as on a
  // disc that is encrypted.
  const std::string copy = media.Path("scrambled");
  media.Run("cp -r '" + disc->Folder() + "' '" + copy + "'");
  const std::string vob = copy + "/VIDEO_TS/VTS_01_1.VOB";
  std::string bytes = media.Read("scrambled/VIDEO_TS/VTS_01_1.VOB");
  for (size_t sector = 0; sector + 2048 <= bytes.size(); sector += 2048) {
    const size_t packet = sector + 14 + (bytes[sector + 13] & 7);
    if (bytes.compare(sector, 4, std::string("\0\0\1\xBA", 4)) == 0 &&
        static_cast<uint8_t>(bytes[packet + 3]) == 0xE0) {
      bytes[packet + 6] = static_cast<char>(bytes[packet + 6] | 0x10);
    }
  }
  std::FILE* file = std::fopen(vob.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  OpenTitle(copy, 0, 1);
  EXPECT_EQ(Deliver().result, 0);
  EXPECT_NE(std::string(zfvorbis_open_failure()).find("its VOBs are encrypted; only unencrypted discs can be read"),
            std::string::npos)
      << zfvorbis_open_failure();
  v_vorbisfile_disconnect_func();
  OpenTitle(copy, 0, 3);  // title set 2 is not
  EXPECT_TRUE(SamePicture(NextPicture(), disc->Clip("t3a").Even(0)));
}

TEST_F(DvdSelectionTest, PathsThatAreNoDiscStayMediaFiles) {
  // A VOB under another name is a plain program stream.
  media.Run("cp '" + disc->Folder() + "/VIDEO_TS/VTS_01_1.VOB' '" + media.Path("title.vob") + "'");
  OpenTitle(media.Path("title.vob"), 0, 0);
  EXPECT_TRUE(SamePicture(NextPicture(), disc->Clip("t1").Even(0)));
}

}  // namespace
}  // namespace zf::test
