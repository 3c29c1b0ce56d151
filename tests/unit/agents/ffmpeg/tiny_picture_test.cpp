// Pictures a few pixels wide that must be converted: the scaler works in
// whole vectors, which reach far past rows this short.

#include <gtest/gtest.h>

#include <string>

#include "agents/ffmpeg/fixture.h"
#include "source/agent_api.h"

namespace zf::test {
namespace {

class TinyPictureTest : public MediaAgentTest, public ::testing::WithParamInterface<int> {};

// 4:4:4 pictures 2, 4 and 6 wide come out as ffmpeg converts them, with
// nothing written outside the agent's planes (the sanitizer build checks).
TEST_P(TinyPictureTest, ConvertsAsTheReference) {
  const int width = GetParam();
  const std::string size = std::to_string(width) + "x" + std::to_string(width + 2);
  const std::string file =
      media.Make("tiny" + size + ".mkv", PATTERN + size + ":rate=25 -t 0.2 -pix_fmt yuv444p -c:v ffv1");
  const DecodedPictures want = media.Pictures(file);
  const OpenedFormat format = OpenMedia(file, 2);
  ASSERT_EQ(format.width, width);
  ASSERT_EQ(format.height, width + 2);
  v_vorbisfile_skip_func(0.0);
  const Played played = PlayToEnd(format);
  ASSERT_EQ(static_cast<int64_t>(played.pictures.size()), want.Count());
  for (size_t k = 0; k < played.pictures.size(); ++k) ASSERT_TRUE(SamePicture(played.pictures[k], want.Even(k))) << k;
}

INSTANTIATE_TEST_SUITE_P(Widths, TinyPictureTest, ::testing::Values(2, 4, 6),
                         [](const auto& info) { return std::to_string(info.param) + "Wide"; });

}  // namespace
}  // namespace zf::test
