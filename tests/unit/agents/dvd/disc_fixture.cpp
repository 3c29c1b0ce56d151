/*
 * Builds a small DVD with command-line tools and compares what the agent delivers with what ffmpeg
 * decodes from the same clips. The constructor codes the clips, mixes two subpicture boxes into
 * t1, has dvdauthor lay out the title sets, then makes the image and the split copy; each step
 * reads files an earlier one left, so the order matters. OpenTitle and NextPicture drive the
 * agent, while Clip and Title3 give the expected pictures and ShowsBox checks a subtitle by its
 * colour.
 */
#include "agents/dvd/disc_fixture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "source/agent_api.h"

namespace zf::test {
namespace {

constexpr int FPS_29_97 = 3;
// 345,600 bytes of luma and two chroma planes of 86,400 each: 518,400 in all.
constexpr int PICTURE_BYTES = 720 * 480 * 3 / 2;

// Each clip's picture source, its two tones and how they are coded: LPCM
// and DTS in title set 1, AC-3 and MPEG audio in title set 2.
struct ClipRecipe {
  const char* name;
  const char* pictures;
  int tones[2];
  double seconds;
  const char* sound;
};
// ffmpeg's DTS encoder counts as experimental and is refused without -strict -2. The options
// ending in :1 touch the second audio stream alone.
constexpr char LPCM_DTS[] = "-c:a:0 pcm_dvd -c:a:1 dca -strict -2 -ac:a:1 2 -b:a:1 768k";
constexpr char AC3_MPEG[] = "-c:a:0 ac3 -c:a:1 mp2";
constexpr ClipRecipe CLIPS[] = {
    {"t1", "testsrc2=size=720x480:rate=30000/1001", {440, 880}, 3, LPCM_DTS},
    {"t2", "color=c=green:size=720x480:rate=30000/1001", {550, 1100}, 3, LPCM_DTS},
    {"t3a", "testsrc=size=720x480:rate=30000/1001", {330, 660}, 1, AC3_MPEG},
    {"t3b", "testsrc2=size=720x480:rate=30000/1001,negate", {770, 1540}, 7, AC3_MPEG},
    {"t4", "color=c=gray:size=720x480:rate=30000/1001", {220, 1760}, 1, AC3_MPEG},
};

}  // namespace

// The box's colour (and, for the second stream, a dot of the first
// stream's colour, so that spumux gives the two boxes two palette entries).
std::string BoxImage(int stream) {
  char filter[512];
  const uint32_t rgb = BOX_RGB[stream];
  const int left = BOX_LEFT[stream];
  // Rows above 200 take the red and blue of box 0; green needs no change, as both colours have
  // 0xFF there. Alpha shows the box and, because that term is multiplied by `stream`, the 10 x 10
  // dot for stream 1 only. `between` includes both ends, so left + 199 and BOX_TOP + 59 make a box
  // of 200 x 60.
  std::snprintf(filter, sizeof filter,
                "color=c=0x%06X:size=720x480,format=rgba,geq=r='if(lt(Y,%d),%d,r(X,Y))':g='g(X,Y)':"
                "b='if(lt(Y,%d),%d,b(X,Y))':a='if(between(X,%d,%d)*between(Y,%d,%d)+%d*between(X,10,19)*"
                "between(Y,10,19),255,0)'",
                static_cast<unsigned>(rgb), BOX_TOP - 100, static_cast<int>(BOX_RGB[0] >> 16),
                BOX_TOP - 100, static_cast<int>(BOX_RGB[0] & 0xFF), left, left + 199, BOX_TOP, BOX_TOP + 59,
                stream);
  return std::string("-f lavfi -i \"") + filter + "\" -frames:v 1";
}

::testing::AssertionResult ShowsBox(const std::vector<uint8_t>& picture, int box) {
  // The middle of the box. For box 0 that is (200, 330): luma at 330 * 720 + 200 = 237,800, U at
  // 345,600 + 165 * 360 + 100 = 405,100, and V one chroma plane of 86,400 bytes later.
  const int x = BOX_LEFT[box] + 100;
  const int y = BOX_TOP + 30;
  const size_t luma = static_cast<size_t>(y) * 720 + x;
  const size_t u = 720 * 480 + static_cast<size_t>(y / 2) * 360 + x / 2;
  const size_t v = u + 360 * 240;
  // This must come before any sample is read: NextPicture gives an empty vector at the end of the
  // title.
  if (picture.size() != static_cast<size_t>(PICTURE_BYTES)) {
    return ::testing::AssertionFailure() << picture.size() << " bytes, not a 720 x 480 picture";
  }
  const int r = static_cast<int>(BOX_RGB[box] >> 16);
  const int g = static_cast<int>((BOX_RGB[box] >> 8) & 0xFF);
  const int b = static_cast<int>(BOX_RGB[box] & 0xFF);
  // Yellow (255, 255, 0) gives Y = 210.0, U = 16 and V = 146.2; the comparison below lets each
  // sample differ by up to 4.
  const double want[3] = {16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255,
                          128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255,
                          128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255};
  const size_t at[3] = {luma, u, v};
  for (int plane = 0; plane < 3; ++plane) {
    if (std::abs(picture[at[plane]] - want[plane]) > 4) {
      return ::testing::AssertionFailure() << "plane " << plane << " of box " << box << " is " << int{picture[at[plane]]}
                                           << ", not " << want[plane];
    }
  }
  return ::testing::AssertionSuccess();
}

DvdDisc* DvdAgentTest::disc = nullptr;

DvdDisc::DvdDisc() {
  for (const ClipRecipe& clip : CLIPS) {
    char args[512];
    // A later ffmpeg option overrides an earlier one, so the clip's codecs must follow -target,
    // which picks an audio codec itself, and the 768k for DTS must follow the general 128k.
    std::snprintf(args, sizeof args,
                  "-f lavfi -i %s -f lavfi -i sine=f=%d:r=48000 -f lavfi -i sine=f=%d:r=48000 -map 0:v -map 1:a "
                  "-map 2:a -t %g -target ntsc-dvd -b:a 128k %s",
                  clip.pictures, clip.tones[0], clip.tones[1], clip.seconds, clip.sound);
    media.Make(std::string(clip.name) + ".mpg", args);
  }
  // Two subpicture streams in title 1, each a box from 0.2 s to 0.9 s.
  for (int stream = 0; stream < 2; ++stream) {
    media.Make("box" + std::to_string(stream) + ".png", BoxImage(stream));
    std::FILE* script = std::fopen(media.Path("box" + std::to_string(stream) + ".xml").c_str(), "w");
    std::fprintf(script,
                 "<subpictures><stream><spu start=\"00:00:00.20\" end=\"00:00:00.90\" image=\"%s\"/></stream>"
                 "</subpictures>\n",
                 media.Path("box" + std::to_string(stream) + ".png").c_str());
    std::fclose(script);
  }
  // Each command runs in the folder, in a shell of its own, so that the
  // log takes the output of all its parts.
  const auto in_folder = [this](const std::string& commands) {
    media.Run("(cd '" + media.Path("") + "' && " + commands + ")");
  };
  // The second spumux reads what the first wrote, so t1s.mpg carries both boxes, as subpicture
  // streams 0 and 1.
  in_folder("spumux -s 0 box0.xml < t1.mpg > t1s0.mpg && spumux -s 1 box1.xml < t1s0.mpg > t1s.mpg");
  // The palette: the two box colours first, then greys.
  std::FILE* palette = std::fopen(media.Path("palette.rgb").c_str(), "w");
  std::fprintf(palette, "%06x\n%06x\n", static_cast<unsigned>(BOX_RGB[0]), static_cast<unsigned>(BOX_RGB[1]));
  // Greys from 0x20 to 0xF0 fill the remaining 14 of the palette's 16 entries.
  for (int i = 2; i < 16; ++i) std::fprintf(palette, "%02x%02x%02x\n", i * 16, i * 16, i * 16);
  std::fclose(palette);
  // The layout names its clips and palette without a folder, so dvdauthor has to run inside the
  // media folder.
  std::FILE* layout = std::fopen(media.Path("disc.xml").c_str(), "w");
  std::fputs(
      "<dvdauthor><vmgm/>\n"
      " <titleset><titles>\n"
      "  <audio lang=\"en\"/><audio lang=\"fr\"/><subpicture lang=\"de\"/><subpicture lang=\"it\"/>\n"
      "  <pgc palette=\"palette.rgb\"><vob file=\"t1s.mpg\"/></pgc>\n"
      "  <pgc><vob file=\"t2.mpg\"/></pgc>\n"
      " </titles></titleset>\n"
      " <titleset><titles>\n"
      "  <audio lang=\"es\"/><audio lang=\"ja\"/>\n"
      "  <pgc><vob file=\"t3a.mpg\" chapters=\"0,0:00.5\"/><vob file=\"t3b.mpg\" chapters=\"0\"/></pgc>\n"
      "  <pgc><vob file=\"t4.mpg\"/></pgc>\n"
      " </titles></titleset>\n"
      "</dvdauthor>\n",
      layout);
  std::fclose(layout);
  // The run with -T writes the disc's table of contents from the finished title sets, so it comes
  // second.
  in_folder("VIDEO_FORMAT=NTSC dvdauthor -o disc -x disc.xml && VIDEO_FORMAT=NTSC dvdauthor -o disc -T");
  in_folder("genisoimage -quiet -dvd-video -o disc.iso disc");
  // The copy: title set 2's VOBs cut after 20 sectors, inside title 3's
  // first cell, into two files.
  in_folder(
            "cp -r disc split && cd split/VIDEO_TS && head -c 40960 VTS_02_1.VOB > part1 && "
            "tail -c +40961 VTS_02_1.VOB > VTS_02_2.VOB && mv part1 VTS_02_1.VOB");
}

// Decodes a clip on first request and keeps the result. A new name can make the vector move its
// elements, so a returned reference is good only until the next call with a name not yet decoded.
const DecodedPictures& DvdDisc::Clip(const std::string& name) {
  for (const auto& [clip, pictures] : clips) {
    if (clip == name) return pictures;
  }
  clips.emplace_back(name, media.Pictures(media.Path(name + ".mpg")));
  return clips.back().second;
}

std::vector<std::vector<uint8_t>> DvdDisc::Title3() {
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* name : {"t3a", "t3b"}) {
    const DecodedPictures& clip = Clip(name);
    for (int64_t k = 0; k < clip.Count(); ++k) pictures.push_back(clip.Even(k));
  }
  return pictures;
}

OpenedFormat DvdAgentTest::OpenTitle(const std::string& path, int title_set, int title, int audio, int subtitle) {
  settings.SetPath(path.c_str());
  OpenedFormat format;
  // The agent takes the title before the title set, the reverse of this method's own order.
  v_vorbisfile_run_func(title, title_set, audio, subtitle, &format.width, &format.height, FPS_29_97,
                        &format.audio_rate);
  return format;
}

std::vector<uint8_t> DvdAgentTest::NextPicture() {
  const Delivery d = Deliver();
  if (!d.result) return {};
  // The plane sizes are fixed rather than taken from the delivery's width and height, so this
  // suits 720 x 480 pictures only. PICTURE_BYTES / 6 is one chroma plane.
  std::vector<uint8_t> picture(d.planes[0], d.planes[0] + 720 * 480);
  picture.insert(picture.end(), d.planes[1], d.planes[1] + PICTURE_BYTES / 6);
  picture.insert(picture.end(), d.planes[2], d.planes[2] + PICTURE_BYTES / 6);
  return picture;
}

}  // namespace zf::test
