// Damaged copies of a small disc: each information file damage that made
// libdvdread crash, and others, made by overwriting or cutting bytes at
// offsets read from the files themselves. A disc whose damage lies in what
// a title needs is refused with a reason that names the file and the part;
// one whose damage lies elsewhere (menus, the first-play program chain,
// the cell address table), or whose backup is sound, plays its title.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "agents/ffmpeg/fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

constexpr int FPS_29_97 = 3;
constexpr size_t SECTOR = 2048;

// Where an information file's header gives its tables: a byte offset for
// the first-play program chain, sectors for the others.
constexpr size_t MANAGER_FIRST_PLAY = 0x84;
constexpr size_t MANAGER_TITLE_TABLE = 0xC4;
constexpr size_t TITLE_SET_PROGRAM_CHAINS = 0xCC;
constexpr size_t TITLE_SET_MENUS = 0xD0;
constexpr size_t TITLE_SET_CELL_ADDRESSES = 0xE0;
// In a program chain, the offset of its command table.
constexpr size_t CHAIN_COMMANDS = 0xE4;

uint32_t Get16(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]);
}
uint32_t Get32(const std::string& bytes, size_t at) { return Get16(bytes, at) << 16 | Get16(bytes, at + 2); }
void Put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value);
}
void Put32(std::string& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value >> 16);
  Put16(bytes, at + 2, value & 0xFFFF);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// A disc of one title set with a menu, as the video manager has one too,
// and two titles of the same half second of pictures; and its image.
struct SmallDisc {
  SmallDisc() {
    media.Make("clip.mpg", "-f lavfi -i testsrc2=size=720x480:rate=30000/1001 -f lavfi -i sine=f=440:r=48000 "
                           "-t 0.5 -target ntsc-dvd");
    std::FILE* layout = std::fopen(media.Path("disc.xml").c_str(), "w");
    std::fputs(
        "<dvdauthor><vmgm><menus><pgc><vob file=\"clip.mpg\"/></pgc></menus></vmgm>\n"
        " <titleset><menus><pgc><vob file=\"clip.mpg\"/></pgc></menus>\n"
        "  <titles><pgc><vob file=\"clip.mpg\"/></pgc><pgc><vob file=\"clip.mpg\"/></pgc></titles>\n"
        " </titleset>\n"
        "</dvdauthor>\n",
        layout);
    std::fclose(layout);
    media.Run("(cd '" + media.Path("") + "' && VIDEO_FORMAT=NTSC dvdauthor -o disc -x disc.xml && " +
              "genisoimage -quiet -dvd-video -o disc.iso disc)");
    first_picture = media.Pictures(media.Path("clip.mpg")).Even(0);
  }

  MediaFolder media;
  std::vector<uint8_t> first_picture;  // what ffmpeg decodes first from the clip
};

class DamagedDiscTest : public MediaAgentTest {
 protected:
  static void SetUpTestSuite() { disc = new SmallDisc; }
  static void TearDownTestSuite() {
    delete disc;
    disc = nullptr;
  }

  // A copy of the disc named `name` in this test's folder.
  std::string Copy(const std::string& name) {
    media.Run("cp -r '" + disc->media.Path("disc") + "' '" + media.Path(name) + "'");
    return media.Path(name);
  }

  // Opens title 1 of `path`: empty when it plays its first picture, else
  // the reason for the refusal.
  std::string OpenTitle1(const std::string& path) {
    settings.SetPath(path.c_str());
    OpenedFormat format;
    v_vorbisfile_run_func(1, 0, 0, 0, &format.width, &format.height, FPS_29_97, &format.audio_rate);
    const Delivery delivered = Deliver();
    std::string outcome = zfvorbis_open_failure();
    EXPECT_EQ(delivered.result, outcome.empty() ? 1 : 0);
    if (delivered.result) {
      EXPECT_EQ(delivered.width, 720);
      EXPECT_TRUE(SamePicture(delivered.Picture(), disc->first_picture));
    }
    v_vorbisfile_disconnect_func();
    return outcome;
  }

  // What the listing says of `path`.
  static std::string List(const std::string& path) {
    char text[4096];
    zfvorbis_list(path.c_str(), text, sizeof text);
    return text;
  }

  static SmallDisc* disc;
};

SmallDisc* DamagedDiscTest::disc = nullptr;

std::string RandomBytes(size_t size) {
  std::mt19937 random(21);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

struct Damage {
  const char* what;
  const char* file;  // of VIDEO_TS/: the IFO, and its BUP the same way unless `ifo_only`
  bool ifo_only;
  void (*apply)(std::string& ifo);
  // The refusal's reason (the size in sectors of the damaged file for
  // "%zu"); null when title 1 plays all the same.
  const char* reason;
};

const Damage DAMAGES[] = {
    {"a title table just past the end", "VIDEO_TS", false,
     [](std::string& ifo) { Put32(ifo, MANAGER_TITLE_TABLE, static_cast<uint32_t>(ifo.size() / SECTOR)); },
     "neither VIDEO_TS.IFO nor its backup VIDEO_TS.BUP can be read: VIDEO_TS.IFO: its title table (TT_SRPT) is "
     "said to start at sector %zu, past the end of the file (%zu sectors); VIDEO_TS.BUP: its title table (TT_SRPT) "
     "is said to start at sector %zu, past the end of the file (%zu sectors)"},
    {"a title table whose last byte lies inside its header", "VIDEO_TS", false,
     [](std::string& ifo) { Put32(ifo, Get32(ifo, MANAGER_TITLE_TABLE) * SECTOR + 4, 2); },
     "neither VIDEO_TS.IFO nor its backup VIDEO_TS.BUP can be read: VIDEO_TS.IFO: its title table (TT_SRPT) is 3 "
     "bytes long, too short for the 2 entries it counts; VIDEO_TS.BUP: its title table (TT_SRPT) is 3 bytes long, "
     "too short for the 2 entries it counts"},
    {"both program chains at one place past the end", "VTS_01_0", false,
     [](std::string& ifo) {
       const size_t table = Get32(ifo, TITLE_SET_PROGRAM_CHAINS) * SECTOR;
       for (size_t entry = 0; entry < 2; ++entry) {
         Put32(ifo, table + 8 + 8 * entry + 4, static_cast<uint32_t>(ifo.size() - table + SECTOR));
       }
     },
     "program chain 1 of title set 1, which title 1 plays, is missing or damaged"},
    {"random bytes", "VIDEO_TS", false, [](std::string& ifo) { ifo = RandomBytes(ifo.size()); },
     "neither VIDEO_TS.IFO nor its backup VIDEO_TS.BUP can be read: VIDEO_TS.IFO is not the information file of a "
     "DVD video manager: it lacks the mark DVDVIDEO-VMG at its start; VIDEO_TS.BUP is not the information file of a "
     "DVD video manager: it lacks the mark DVDVIDEO-VMG at its start"},
    {"random bytes in the title set", "VTS_01_0", false, [](std::string& ifo) { ifo = RandomBytes(ifo.size()); },
     "title set 1 of title 1 cannot be read: neither VTS_01_0.IFO nor its backup VTS_01_0.BUP can be read: "
     "VTS_01_0.IFO is not the information file of a DVD title set: it lacks the mark DVDVIDEO-VTS at its start; "
     "VTS_01_0.BUP is not the information file of a DVD title set: it lacks the mark DVDVIDEO-VTS at its start"},
    {"the IFO cut after its header, the BUP sound", "VIDEO_TS", true, [](std::string& ifo) { ifo.resize(SECTOR); },
     nullptr},
    {"a menu's program chain table running past the end", "VTS_01_0", false,
     [](std::string& ifo) {
       // The menu language unit's table is the file's last 8 bytes: a
       // header that counts 16 entries.
       const size_t menus = Get32(ifo, TITLE_SET_MENUS) * SECTOR;
       Put32(ifo, menus + 8 + 4, static_cast<uint32_t>(ifo.size() - 8 - menus));
       Put16(ifo, ifo.size() - 8, 16);
     },
     nullptr},
    {"the first-play program chain's commands past the end", "VIDEO_TS", false,
     [](std::string& ifo) {
       const size_t chain = Get32(ifo, MANAGER_FIRST_PLAY);
       const size_t commands = chain + Get16(ifo, chain + CHAIN_COMMANDS);
       ASSERT_GT(commands, chain) << "the first-play program chain has no commands";
       Put16(ifo, commands, 0xFFFF);  // pre-commands, more than the file holds
     },
     nullptr},
    {"a cell address table of 4 GiB", "VTS_01_0", false,
     [](std::string& ifo) { Put32(ifo, Get32(ifo, TITLE_SET_CELL_ADDRESSES) * SECTOR + 4, 0xFFFFFFF0u); }, nullptr},
};

TEST_F(DamagedDiscTest, EachDamageIsRefusedNamingThePartOrPlaysWhereNoTitleNeedsIt) {
  int made = 0;
  for (const Damage& damage : DAMAGES) {
    SCOPED_TRACE(damage.what);
    const std::string copy = Copy("damaged" + std::to_string(++made));
    size_t sectors = 0;
    for (const char* kind : {".IFO", ".BUP"}) {
      if (damage.ifo_only && std::string(kind) == ".BUP") continue;
      const std::string name = std::string("damaged") + std::to_string(made) + "/VIDEO_TS/" + damage.file + kind;
      std::string bytes = media.Read(name);
      sectors = bytes.size() / SECTOR;
      damage.apply(bytes);
      WriteFile(media.Path(name), bytes);
    }
    if (!damage.reason) {
      EXPECT_EQ(OpenTitle1(copy), "");
      continue;
    }
    char reason[1024];
    std::snprintf(reason, sizeof reason, damage.reason, sectors, sectors, sectors, sectors);
    EXPECT_EQ(OpenTitle1(copy), "cannot serve the DVD \"" + copy + "\": " + reason);
    EXPECT_NE(List(copy).find(reason), std::string::npos) << List(copy);
  }
}

TEST_F(DamagedDiscTest, AnEmptyFolderAndAMissingVobAreNamed) {
  const std::string empty = media.Path("empty");
  media.Run("mkdir -p '" + empty + "/VIDEO_TS'");
  EXPECT_EQ(OpenTitle1(empty), "cannot serve the DVD \"" + empty +
                                   "\": neither VIDEO_TS.IFO nor its backup VIDEO_TS.BUP can be read: VIDEO_TS.IFO "
                                   "is missing; VIDEO_TS.BUP is missing");
  const std::string copy = Copy("without_vob");
  media.Run("rm '" + copy + "/VIDEO_TS/VTS_01_1.VOB'");
  EXPECT_EQ(OpenTitle1(copy).find("cannot serve the DVD \"" + copy +
                                  "\": VTS_01_1.VOB, the first VOB of title set 1's titles, is missing, or the VOBs "
                                  "end before cell 1 of title 1"),
            0u);
}

TEST_F(DamagedDiscTest, ADamagedImageUnderAnyNameIsADisc) {
  // The image's video manager and its backup, found by their mark, with the
  // title table just past their end.
  std::string image = disc->media.Read("disc.iso");
  int damaged = 0;
  for (size_t at = 0; at + SECTOR <= image.size(); at += SECTOR) {
    if (image.compare(at, 12, "DVDVIDEO-VMG") != 0) continue;
    const uint32_t sectors = static_cast<uint32_t>(disc->media.Read("disc/VIDEO_TS/VIDEO_TS.IFO").size() / SECTOR);
    Put32(image, at + MANAGER_TITLE_TABLE, sectors);
    ++damaged;
  }
  ASSERT_EQ(damaged, 2);
  WriteFile(media.Path("film.mkv"), image);
  const std::string failure = OpenTitle1(media.Path("film.mkv"));
  EXPECT_EQ(failure.find("cannot serve the DVD \"" + media.Path("film.mkv") +
                         "\": neither VIDEO_TS.IFO nor its backup VIDEO_TS.BUP can be read: VIDEO_TS.IFO: its title "
                         "table (TT_SRPT) is said to start at sector"),
            0u)
      << failure;
}

}  // namespace
}  // namespace zf::test
