// Which source a path names, and the refusal of media files on a processor
// the build's media libraries cannot run on, with the flag forced both ways.

#include "agents/zfvorbis/source_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace zf::test {
namespace {

struct ChoiceCase {
  const char* path;
  bool sse2;
  SourceKind kind;
  const char* why;  // a part of the reason, for kNone
};

// A media path on a processor without SSE2: refused where the build needs it.
constexpr SourceKind MEDIA_WITHOUT_SSE2 = MEDIA_NEEDS_SSE2 ? SourceKind::kNone : SourceKind::kMedia;

class SourceChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SourceChoiceTest, ChoosesOrRefuses) {
  const ChoiceCase& c = GetParam();
  std::string why;
  EXPECT_EQ(ChooseSource(c.path, c.sse2, &why), c.kind) << c.path << (c.sse2 ? " with" : " without") << " SSE2";
  if (c.kind == SourceKind::kNone) {
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SourceChoiceTest,
    ::testing::Values(ChoiceCase{"pattern:bars", true, SourceKind::kPattern, ""},
                      ChoiceCase{"pattern:bars", false, SourceKind::kPattern, ""},
                      ChoiceCase{"pattern:nosuch", false, SourceKind::kPattern, ""},
                      ChoiceCase{"movie.mkv", true, SourceKind::kMedia, ""},
                      ChoiceCase{"movie.mkv", false, MEDIA_WITHOUT_SSE2, "only on a processor with SSE2"},
                      ChoiceCase{"D:\\rips\\film", false, MEDIA_WITHOUT_SSE2, "pattern: paths play on any"},
                      ChoiceCase{"", true, SourceKind::kNone, "no path is set"},
                      ChoiceCase{"", false, SourceKind::kNone, "no path is set"}));

#if defined(_WIN32)
TEST(SourceChoiceWindowsTest, MediaLibrariesNeedSse2) { EXPECT_TRUE(MEDIA_NEEDS_SSE2); }
#endif

}  // namespace
}  // namespace zf::test
