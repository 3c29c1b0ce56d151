/*
 * Drives the host entry points aac_connect, aac_transfer, aac_getframe, aac_disconnect and aac_log
 * against a fake source that records what reaches it. A connect takes a free slot from 0 to 9, and
 * later requests name that slot together with an environment. A failed call returns -1 and leaves
 * a text that aac_log reads; a successful connect or request clears it, while a disconnect leaves
 * it alone. Tests set FakeLog().info before they connect, and check its counters to see that
 * nothing was opened, kept or released by mistake.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "framework/clip_error.h"
#include "framework/server_environment.h"
#include "host_fixture.h"

namespace zf::test {
namespace {

// Fills every byte with 0x5A, so a write shows even where the value written is zero. Untouched
// relies on this to prove that a failed connect left the caller's struct alone.
ConnectInfo SentinelInfo() {
  ConnectInfo info;
  std::memset(&info, 0x5A, sizeof info);
  return info;
}

bool Untouched(const ConnectInfo& info) {
  const ConnectInfo sentinel = SentinelInfo();
  return std::memcmp(&info, &sentinel, sizeof info) == 0;
}

// 2000 characters that differ along the text, so a cut at the wrong place shows.
const std::string& LongMessage() {
  // Static, so the pointer ThrowLongError takes from it stays valid while the error travels up to
  // the entry point.
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < 2000; ++i) t += static_cast<char>('a' + i % 26);
    return t;
  }();
  return text;
}

Value ThrowLongError(const Value&, FrameEnvironment*) { throw ClipError{LongMessage().c_str()}; }
Value ThrowOutOfMemory(const Value&, FrameEnvironment*) { throw std::bad_alloc(); }
// An int does not derive from std::exception, so only a catch-all handler stops it from leaving
// the entry point.
Value ThrowOther(const Value&, FrameEnvironment*) { throw 42; }

// An environment that counts its destructions.
class CountedEnvironment : public ServerEnvironment {
 public:
  explicit CountedEnvironment(int* destroyed) : destroyed(destroyed) {}
  ~CountedEnvironment() override { ++*destroyed; }

 private:
  int* destroyed;
};

// An environment as the host holds it: an opaque pointer to the interface.
void* Handle(FrameEnvironment* env) { return env; }

TEST_F(HostTest, ConnectDescribesTheClip) {
  StreamInfo& s = FakeLog().info;
  s.width = 704;
  s.height = 576;
  s.rate_num = 5000000;
  s.rate_den = 166833;
  s.frame_count = 1813;
  s.audio_rate = 44100;
  // Along with the sample count, the zero words below are worth checking because the struct starts
  // as 0x5A bytes: a field left unwritten would not read as 0.
  s.sample_count = 5000000000;  // past 32 bits
  s.channels = 6;
  ConnectInfo info = SentinelInfo();
  ASSERT_EQ(Connect(&info), 0);
  EXPECT_EQ(info.width, 704);
  EXPECT_EQ(info.height, 576);
  EXPECT_EQ(info.rate_num, 5000000u);
  EXPECT_EQ(info.rate_den, 166833u);
  EXPECT_EQ(info.fixed_words[0], 0);
  EXPECT_EQ(info.fixed_words[1], 1);
  EXPECT_EQ(info.fixed_words[2], 0);
  EXPECT_EQ(info.fixed_words[3], 0);
  EXPECT_EQ(info.frame_count, 1813);
  EXPECT_EQ(info.audio_rate, 44100);
  EXPECT_EQ(info.sample_count, 5000000000);
  EXPECT_EQ(info.sample_type, SAMPLE_S16);
  EXPECT_EQ(info.channels, 6);
  EXPECT_NE(FakeLog().path, nullptr) << "the source receives the path as a text";
  EXPECT_EQ(LastError(), "");
}

TEST_F(HostTest, ConnectWithoutInfoReturnsTheSlot) {
  EXPECT_EQ(Connect(), 0);
  EXPECT_EQ(Connect(nullptr), 1);
}

// The slot has to be found before the source is created. The created count staying at 10 proves
// that order, as a source opened first would make it 11.
TEST_F(HostTest, EleventhConnectFailsBeforeOpeningASource) {
  for (int32_t i = 0; i < CLIP_SLOTS; ++i) ASSERT_EQ(Connect(), i);
  ConnectInfo info = SentinelInfo();
  EXPECT_EQ(Connect(&info), -1);
  EXPECT_EQ(LastError(), "Too many open clips");
  EXPECT_EQ(FakeLog().created, 10) << "no source may be opened without a free slot";
  EXPECT_TRUE(Untouched(info));

  // A disconnect frees its slot for the next connect.
  EXPECT_EQ(Disconnect(4), 0);
  EXPECT_EQ(FakeLog().destroyed, 1);
  // Slot 4 is the only free one, so the connect must reuse it, and the next one finds the table
  // full again.
  EXPECT_EQ(Connect(), 4);
  EXPECT_EQ(Connect(), -1);
}

// One way for a connect to fail. A null adjust leaves the stream info as it is, and message is a
// std::string because one row builds its text with substr.
struct FailingConnect {
  const char* name;
  SourceCreator create;
  void (*adjust)(StreamInfo&);
  std::string message;
};

class HostFailingConnectTest : public HostTest, public ::testing::WithParamInterface<FailingConnect> {};

// The failure happens beside a live clip in slot 0. Afterwards slots 1 to 9 must all be free,
// which would not hold if the failed connect had kept the one it was about to use.
TEST_P(HostFailingConnectTest, FailsAndLeavesTheSlotsAsTheyWere) {
  const FailingConnect& c = GetParam();
  ASSERT_EQ(Connect(), 0);  // a live chain the failure must not disturb
  SetSourceCreator(c.create);
  if (c.adjust) c.adjust(FakeLog().info);
  ConnectInfo info = SentinelInfo();
  EXPECT_EQ(Connect(&info), -1);
  EXPECT_EQ(LastError(), c.message);
  EXPECT_TRUE(Untouched(info));
  // The live clip is the one not destroyed. The interlaced row creates 2 and destroys 1, since the
  // clip is refused after it was opened; the throwing rows create 1 and destroy 0.
  EXPECT_EQ(FakeLog().destroyed, FakeLog().created - 1) << "the failed connect keeps no clip";

  SetSourceCreator(&CreateFakeSource);
  // The interlaced row changed the shared info, and without this reset the connects below would be
  // refused as well.
  FakeLog().info = PlainInfo();
  for (int32_t i = 1; i < CLIP_SLOTS; ++i) EXPECT_EQ(Connect(), i);
  EXPECT_EQ(Connect(), -1);
}

// A long error text is cut to its first 1,023 characters. The letters repeat every 26, so the kept
// text ends in 'i', as 1022 % 26 is 8; a cut one character off would show.
INSTANTIATE_TEST_SUITE_P(
    Host, HostFailingConnectTest,
    ::testing::Values(
        FailingConnect{"FieldBased", &CreateFakeSource, [](StreamInfo& s) { s.image_flags = IMAGE_FIELD_BASED; },
                       "Sorry interlaced clip not supoorted"},
        FailingConnect{"LongClipError", &ThrowLongError, nullptr, LongMessage().substr(0, 1023)},
        FailingConnect{"OutOfMemory", &ThrowOutOfMemory, nullptr, "Out of memory"},
        FailingConnect{"OtherException", &ThrowOther, nullptr, "Unexpected internal error"}),
    [](const auto& i) { return std::string(i.param.name); });

// Width 0 means no video, so a strange pixel type and the interlaced flag are let through. Audio
// rate 0 means no audio, and the sample type is then passed on unchecked. The second connect gets
// slot 1 because the first clip is still open.
TEST_F(HostTest, ClipsWithoutVideoOrAudioSkipTheirChecks) {
  FakeLog().info.width = 0;
  FakeLog().info.pixel_type = 0x12345;
  FakeLog().info.image_flags = IMAGE_FIELD_BASED;
  ConnectInfo info{};
  EXPECT_EQ(Connect(&info), 0);
  EXPECT_EQ(info.width, 0);

  FakeLog().info = PlainInfo();
  FakeLog().info.audio_rate = 0;
  FakeLog().info.sample_type = 0x40;
  EXPECT_EQ(Connect(&info), 1);
  EXPECT_EQ(info.audio_rate, 0);
  EXPECT_EQ(info.sample_type, 0x40);
}

// Chroma sizes are half the luma sizes, rounded down: 721 gives 360, and 2 x 2 gives 1 x 1. Each
// pass opens a further slot and leaves the earlier ones connected.
TEST_F(HostTest, TransferDescribesTheThreePlanes) {
  struct Case {
    int32_t width, height, chroma_width, chroma_height;
  };
  for (const Case& c : {Case{720, 480, 360, 240}, Case{721, 480, 360, 240}, Case{2, 2, 1, 1}}) {
    SCOPED_TRACE(c.width);
    FakeLog().info.width = c.width;
    FakeLog().info.height = c.height;
    const int32_t slot = Connect();
    ASSERT_GE(slot, 0);
    EXPECT_EQ(aac_transfer(envs[slot], 99, 0, nullptr), -1);  // leaves a text the success must clear
    PlaneView views[3] = {};
    ASSERT_EQ(aac_transfer(envs[slot], slot, 37, views), 0);
    EXPECT_EQ(FakeLog().last_frame, 37);
    EXPECT_EQ(LastError(), "");
    const int32_t widths[3] = {c.width, c.chroma_width, c.chroma_width};
    const int32_t heights[3] = {c.height, c.chroma_height, c.chroma_height};
    // The pitch may be larger than the width because of alignment, so only a lower bound is
    // checked. The fill byte differs by plane index and shows that each view points into its own
    // plane.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(views[k].width, widths[k]) << "plane " << k;
      EXPECT_EQ(views[k].height, heights[k]) << "plane " << k;
      EXPECT_GE(views[k].pitch, widths[k]) << "plane " << k;
      EXPECT_EQ(views[k].address[0], FakeLog().fill[k]) << "plane " << k;
    }
    EXPECT_EQ(views[1].pitch, views[2].pitch);
    // Luma, then U, then V, as the I420 layout puts them in the frame's buffer.
    EXPECT_GE(views[0].address, FakeLog().last_frame_data);
    EXPECT_LT(views[0].address, views[1].address);
    EXPECT_LT(views[1].address, views[2].address);
  }
}

// The clip gets the caller's own buffer, with no copy in between, and a start beyond 32 bits
// arrives whole.
TEST_F(HostTest, GetframeHandsTheRangeToTheClip) {
  const int32_t slot = Connect();
  ASSERT_EQ(slot, 0);
  int16_t buffer[8];
  const SampleRange range = {5000000000, 3};
  EXPECT_EQ(aac_getframe(envs[slot], slot, buffer, &range), 0);
  EXPECT_EQ(FakeLog().audio_buffer, buffer);
  EXPECT_EQ(FakeLog().audio_start, 5000000000);
  EXPECT_EQ(FakeLog().audio_count, 3);
  EXPECT_EQ(LastError(), "");
}

// Slots -1 and 10 lie just outside the table, while 3 and 9 are inside it but unconnected, and the
// two kinds get different texts. The pointers are checked before the clip is called, so the
// recorded frame and audio count keep their starting -1.
TEST_F(HostTest, RequestsOnBadSlotsOrWithoutPointersFail) {
  ASSERT_EQ(Connect(), 0);
  void* env = envs[0];
  PlaneView views[3] = {};
  int16_t buffer[8];
  const SampleRange range = {0, 2};
  struct Case {
    const char* name;
    std::function<int32_t()> call;
    const char* message;
  };
  const Case cases[] = {
      {"transfer slot -1", [&] { return aac_transfer(env, -1, 0, views); }, "Invalid clip slot"},
      {"transfer slot 10", [&] { return aac_transfer(env, 10, 0, views); }, "Invalid clip slot"},
      {"transfer free slot", [&] { return aac_transfer(env, 3, 0, views); }, "Clip slot not connected"},
      {"transfer no views", [&] { return aac_transfer(env, 0, 0, nullptr); }, "No plane views given"},
      {"transfer no environment", [&] { return aac_transfer(nullptr, 0, 0, views); }, "No environment given"},
      {"getframe slot 10", [&] { return aac_getframe(env, 10, buffer, &range); }, "Invalid clip slot"},
      {"getframe free slot", [&] { return aac_getframe(env, 9, buffer, &range); }, "Clip slot not connected"},
      {"getframe no buffer", [&] { return aac_getframe(env, 0, nullptr, &range); }, "No sample buffer given"},
      {"getframe no range", [&] { return aac_getframe(env, 0, buffer, nullptr); }, "No sample range given"},
      {"getframe no environment", [&] { return aac_getframe(nullptr, 0, buffer, &range); }, "No environment given"},
      {"connect no environment", [&] { return aac_connect(nullptr, 0, nullptr); }, "No environment given"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), -1) << c.name;
    EXPECT_EQ(LastError(), c.message) << c.name;
  }
  EXPECT_EQ(FakeLog().last_frame, -1) << "no request reached the clip";
  EXPECT_EQ(FakeLog().audio_count, -1) << "no request reached the clip";
  EXPECT_EQ(FakeLog().created, 1);
}

TEST_F(HostTest, DisconnectEndsTheEnvironmentWhateverTheSlot) {
  int destroyed = 0;
  ASSERT_EQ(Connect(), 0);
  // aac_disconnect deletes the environment it is given and releases the clip in the slot, even
  // when that environment is not the one used to connect. Handle converts to FrameEnvironment*
  // before the pointer becomes void*, so it can be cast back to that same type.
  EXPECT_EQ(aac_disconnect(Handle(new CountedEnvironment(&destroyed)), 0), 0);
  // The library was handed another environment, so this one still belongs to the test. Clearing
  // the entry keeps it from being deleted a second time.
  delete static_cast<FrameEnvironment*>(envs[0]);
  envs[0] = nullptr;
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(FakeLog().destroyed, 1) << "the chain is released";
  // Lives on the stack, so it may go to aac_transfer but not to aac_disconnect, which would delete
  // it. The failed transfer also leaves the text that the checks below expect to find unchanged.
  ServerEnvironment env;
  PlaneView views[3];
  EXPECT_EQ(aac_transfer(Handle(&env), 0, 0, views), -1) << "the slot is free";

  // A free slot has nothing to release; the text stays as it was.
  EXPECT_EQ(aac_disconnect(Handle(new CountedEnvironment(&destroyed)), 5), 0);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(LastError(), "Clip slot not connected");

  // So does a slot outside 0 to 9.
  for (const int32_t outside : {-1, 10, INT32_MIN}) {
    EXPECT_EQ(aac_disconnect(Handle(new CountedEnvironment(&destroyed)), outside), 0);
    EXPECT_EQ(LastError(), "Clip slot not connected");
  }
  // One from the connected slot, one from free slot 5 and three from the slots outside the table.
  EXPECT_EQ(destroyed, 5);
  EXPECT_EQ(aac_disconnect(nullptr, 7), 0);
}

// The result is the number of characters copied, the smaller of size - 1 and the text's length:
// size 19 cuts the last letter, and size 20 just holds all 19 and the end mark. Size 1 writes only
// the end mark, while 0 or less writes nothing, though both return 0. Reading does not use the
// text up, so every case sees the same one.
TEST_F(HostTest, LogCopiesAtMostSizeMinusOneCharacters) {
  for (int32_t i = 0; i < CLIP_SLOTS; ++i) ASSERT_EQ(Connect(), i);
  ASSERT_EQ(Connect(), -1);  // leaves "Too many open clips", 19 characters
  struct Case {
    int32_t size;
    int32_t result;
    const char* text;  // null: nothing written
  };
  for (const Case& c : {Case{0, 0, nullptr}, Case{-3, 0, nullptr}, Case{1, 0, ""}, Case{8, 7, "Too man"},
                        Case{19, 18, "Too many open clip"}, Case{20, 19, "Too many open clips"},
                        Case{64, 19, "Too many open clips"}}) {
    SCOPED_TRACE(c.size);
    // The buffer is longer than the largest size, 64, so a write past the given size would replace
    // a '#'.
    std::vector<char> buffer(80, '#');
    EXPECT_EQ(aac_log(buffer.data(), c.size), c.result);
    if (!c.text) {
      EXPECT_EQ(buffer, std::vector<char>(80, '#'));
      continue;
    }
    EXPECT_STREQ(buffer.data(), c.text);
    // The rest of the first size bytes is zero, and nothing past them is written.
    for (int32_t i = c.result; i < c.size; ++i) EXPECT_EQ(buffer[i], '\0') << "byte " << i;
    for (int32_t i = c.size; i < 80; ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i;
  }
  EXPECT_EQ(aac_log(nullptr, 8), 0);
}

}  // namespace
}  // namespace zf::test
