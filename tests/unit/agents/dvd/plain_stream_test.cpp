// Plain files whose clock does not run as one: program and transport
// streams whose clock jumps play straight through (every picture of the
// first part, then every picture of the next, at most one picture held
// where they meet), and elementary streams without time stamps play at
// their coded rate.

#include <cstdio>
#include <string>

#include "agents/ffmpeg/fixture.h"

namespace zf::test {
namespace {

constexpr int FPS_29_97 = 3;

class PlainStreamTest : public MediaAgentTest {};

TEST_F(PlainStreamTest, JoinedStreamsPlayOnThroughTheJump) {
  struct Joint {
    const char* name;
    const char* format;  // ffmpeg's options for both parts
    const char* second;  // and for the second one only
  };
  const Joint joints[] = {
      {"joined.mpg", "-target ntsc-dvd", ""},                              // the clock starts again
      {"joined.ts", "-c:v mpeg2video -c:a mp2 -f mpegts", ""},             // the same in a transport stream
      {"leap.ts", "-c:v mpeg2video -c:a mp2 -f mpegts", "-output_ts_offset 100"},  // a leap ahead
  };
  for (const Joint& joint : joints) {
    SCOPED_TRACE(joint.name);
    const std::string common = " -f lavfi -i sine=f=440:r=48000 -t 4 -r 30000/1001 -s 720x480 ";
    const std::string first = media.Make(std::string("a_") + joint.name,
                                         PATTERN + "720x480:rate=30000/1001" + common + joint.format);
    const std::string second =
        media.Make(std::string("b_") + joint.name, "-f lavfi -i testsrc=size=720x480:rate=30000/1001" + common +
                                                       joint.format + " " + joint.second);
    media.Run("(cat '" + first + "' '" + second + "' > '" + media.Path(joint.name) + "')");
    const DecodedPictures want_first = media.Pictures(first);
    const DecodedPictures want_second = media.Pictures(second);

    const OpenedFormat format = OpenMedia(media.Path(joint.name), FPS_29_97);
    const Played played = PlayToEnd(format);
    const int64_t held = static_cast<int64_t>(played.pictures.size()) - want_first.Count() - want_second.Count();
    EXPECT_GE(held, 0);
    EXPECT_LE(held, 1);
    for (int64_t k = 0; k < want_first.Count(); ++k) {
      ASSERT_TRUE(SamePicture(played.pictures[k], want_first.Even(k))) << "picture " << k;
    }
    for (int64_t k = 0; k < want_second.Count(); ++k) {
      ASSERT_TRUE(SamePicture(played.pictures[want_first.Count() + held + k], want_second.Even(k)))
          << "picture " << k << " of the second part";
    }
    v_vorbisfile_disconnect_func();
    // Starts on either side of the jump land on their pictures.
    for (const int64_t start : {int64_t{20}, want_first.Count() + held + 3, want_first.Count() + held + 90}) {
      SCOPED_TRACE("start at picture " + std::to_string(start));
      OpenMedia(media.Path(joint.name), FPS_29_97);
      v_vorbisfile_skip_func(PictureSeconds(start, FPS_29_97));
      const Delivery d = Deliver();
      ASSERT_EQ(d.result, 1);
      const std::vector<uint8_t> got = d.Picture();
      EXPECT_TRUE(SamePicture(got, start < want_first.Count() ? want_first.Even(start)
                                                               : want_second.Even(start - want_first.Count() - held)));
      v_vorbisfile_disconnect_func();
    }
  }
}

TEST_F(PlainStreamTest, SubtitlesFarApartAreNoJumpAndFollowTheJumps) {
  // 12 s of a program stream with two subtitles (a white box), from 0.2 s
  // and from 11 s: their packets lie more than a jump apart, which is no
  // jump of the clock. The same after a clip whose clock it starts again:
  // the subtitles move with the pictures.
  const std::string plain = media.Make(
      "plain.mpg", "-f lavfi -i color=c=black:size=720x480:rate=30000/1001 -f lavfi -i sine=f=440:r=48000 -t 12 "
                   "-target ntsc-dvd");
  media.Make("box.png",
             "-f lavfi -i \"color=c=white:size=720x480,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':"
             "a='if(between(X,100,299)*between(Y,300,359),255,0)'\" -frames:v 1");
  std::FILE* script = std::fopen(media.Path("box.xml").c_str(), "w");
  std::fprintf(script,
               "<subpictures><stream><spu start=\"00:00:00.20\" end=\"00:00:00.60\" image=\"%s\"/>"
               "<spu start=\"00:00:11.00\" end=\"00:00:11.80\" image=\"%s\"/></stream></subpictures>\n",
               media.Path("box.png").c_str(), media.Path("box.png").c_str());
  std::fclose(script);
  media.Run("(spumux -s 0 '" + media.Path("box.xml") + "' < '" + plain + "' > '" + media.Path("subtitled.mpg") + "')");
  const std::string lead = media.Make(
      "lead.mpg", "-f lavfi -i color=c=black:size=720x480:rate=30000/1001 -f lavfi -i sine=f=440:r=48000 -t 1 "
                  "-target ntsc-dvd");
  media.Run("(cat '" + lead + "' '" + media.Path("subtitled.mpg") + "' > '" + media.Path("joined.mpg") + "')");
  const int64_t lead_pictures = media.Pictures(lead).Count();
  const size_t inside = static_cast<size_t>(330) * 720 + 200;
  // Played through, and reached by a start far into the file.
  for (const auto& [name, first] : {std::pair{"subtitled.mpg", int64_t{0}}, {"joined.mpg", lead_pictures}}) {
    for (const bool play_through : {true, false}) {
      SCOPED_TRACE(std::string(name) + (play_through ? ", played through" : ", a start at the subtitle"));
      OpenMedia(media.Path(name), FPS_29_97, 0, 1);
      const int64_t at = first + static_cast<int64_t>(11.4 * 30000 / 1001);
      if (!play_through) v_vorbisfile_skip_func(PictureSeconds(at, FPS_29_97));
      for (int64_t k = play_through ? 0 : at; k <= at; ++k) {
        const Delivery d = Deliver();
        ASSERT_EQ(d.result, 1) << k;
        if (k == at - 30) {
          EXPECT_LT(d.planes[0][inside], 40) << "a second before the subtitle";
        }
        if (k == at) {
          EXPECT_GT(d.planes[0][inside], 200) << "while it is on screen";
        }
      }
      v_vorbisfile_disconnect_func();
    }
  }
}

TEST_F(PlainStreamTest, ElementaryStreamsPlayAtTheirCodedRate) {
  struct Elementary {
    const char* name;
    const char* codec;
  };
  const Elementary streams[] = {
      {"clip.h264", "-c:v libx264 -bf 2"},
      {"clip.m2v", "-c:v mpeg2video"},
      {"clip.mpg", "-c:v mpeg1video -f mpeg1video"},
  };
  for (const Elementary& stream : streams) {
    SCOPED_TRACE(stream.name);
    const std::string file =
        media.Make(stream.name, PATTERN + "320x240:rate=25 -t 2 -pix_fmt yuv420p " + stream.codec);
    // Every decoded picture once, whatever times the demuxer makes up.
    const DecodedPictures want = media.Pictures(file, "", "-fps_mode passthrough");
    const OpenedFormat format = OpenMedia(file, 2);
    ASSERT_EQ(format.width, 320);
    const Played played = PlayToEnd(format);
    ASSERT_EQ(static_cast<int64_t>(played.pictures.size()), want.Count());
    for (int64_t k = 0; k < want.Count(); ++k) ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(k))) << k;
    // A start inside the stream decodes forward to its picture.
    v_vorbisfile_disconnect_func();
    OpenMedia(file, 2);
    v_vorbisfile_skip_func(1.2);
    const Delivery d = Deliver();
    ASSERT_EQ(d.result, 1);
    const std::vector<uint8_t> picture = want.Even(30);
    EXPECT_TRUE(SamePicture(std::vector<uint8_t>(d.planes[0], d.planes[0] + 320 * 240),
                            std::vector<uint8_t>(picture.begin(), picture.begin() + 320 * 240)));
    v_vorbisfile_disconnect_func();
  }
}

}  // namespace
}  // namespace zf::test
