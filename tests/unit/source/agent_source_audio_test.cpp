// Audio requests of the agent source: from the ring, from further
// deliveries, after seeks, at the end, and requests of any size. Every
// delivery carries 3200 values (1600 sample frames) unless a test says
// otherwise; the audio rate is 48000.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/source_fixture.h"

namespace zf {
namespace {

using test::AgentCall;
using test::AgentScript;
using test::DeliveredAudio;
using test::ShowsDelivery;
using test::SourceFixture;

// Small pictures, for tests that take thousands of deliveries.
AgentScript SmallPictures() {
  AgentScript script;
  script.width = 16;
  script.height = 8;
  return script;
}

// Counts sample frames, as the requests do; one is 4 bytes, two channels of 16 bits.
std::vector<uint8_t> Zeros(int64_t count) { return std::vector<uint8_t>(static_cast<size_t>(count * 4), 0); }

TEST(AgentSourceAudio, FirstRequestTakesOneDeliveryAndKeepsItsPicture) {
  SourceFixture s;
  s.Open();
  EXPECT_EQ(s.Audio(0, 1600), DeliveredAudio(s.agent.Script(), 0, 0, 6400));
  EXPECT_EQ(s.agent.Calls(), (std::vector<AgentCall>{AgentCall::Transform(0)}));
  // With nothing held, first and last both name the next sample frame to arrive, 1600 after one
  // delivery.
  s.ExpectAudioRing(1600, 1600, 0);
  EXPECT_EQ(s.source->Pictures().picture_count, 1);
  EXPECT_EQ(s.source->Pictures().picture_first, 0);

  // The audio request stored this picture as frame 0, so showing it takes no second Transform.
  EXPECT_TRUE(ShowsDelivery(*s.Frame(0), 720, 480, 0));
  EXPECT_EQ(s.Transforms(), 1);

  // Earlier than the next sample frame to arrive, with nothing held: silence.
  EXPECT_EQ(s.Audio(1000, 100), Zeros(100));
  // The silent answer must not move the ring's position back: sample frame 1600 is still the next
  // to arrive.
  EXPECT_EQ(s.source->Audio().audio_first, 1600);
  EXPECT_EQ(s.Transforms(), 1);
}

TEST(AgentSourceAudio, ContinuesFromTheRingIntoNewDeliveries) {
  SourceFixture s;
  s.Open();
  s.Frame(0);
  EXPECT_EQ(s.Audio(0, 1000), DeliveredAudio(s.agent.Script(), 0, 0, 4000));
  EXPECT_EQ(s.Transforms(), 1);
  // Sample frames 1000 to 1599 stay held: 600 of them at 4 bytes, 2400 bytes.
  s.ExpectAudioRing(1000, 1599, 2400);

  // The request covers 1000 to 2599: the 600 held, then the first 1000 of delivery 1, whose
  // remaining 600 stay in the ring as 2600 to 3199.
  EXPECT_EQ(s.Audio(1000, 1600), DeliveredAudio(s.agent.Script(), 0, 4000, 6400));
  EXPECT_EQ(s.Transforms(), 2);
  EXPECT_EQ(s.source->Pictures().picture_first, 1);  // delivery 1 kept as frame 1
  EXPECT_EQ(s.source->Pictures().picture_count, 1);
  EXPECT_EQ(s.source->Audio().audio_first, 2600);
  EXPECT_EQ(s.source->Audio().audio_last, 3199);
}

TEST(AgentSourceAudio, RequestBeyondEverythingTakenSeeks) {
  SourceFixture s;
  s.Open();
  s.Frame(0);
  // Sample frame 480000 at 48000 per second lies at 10.0 seconds, which at 25 frames per second is
  // delivery 250.
  EXPECT_EQ(s.Audio(480000, 1600), DeliveredAudio(s.agent.Script(), 250, 0, 6400));
  EXPECT_EQ(s.agent.Calls(), (std::vector<AgentCall>{AgentCall::Transform(0), AgentCall::Skip(10.0),
                                                     AgentCall::Transform(250)}));
  EXPECT_TRUE(s.source->RenumberPictures());
  // The seek's picture becomes the frame asked for next.
  EXPECT_TRUE(ShowsDelivery(*s.Frame(300), 720, 480, 250));
  EXPECT_EQ(s.Transforms(), 2);
}

TEST(AgentSourceAudio, AfterAPictureSeekTheHeldAudioStartsAtTheRequest) {
  SourceFixture s;
  s.Open();
  s.Frame(60);
  s.agent.ClearCalls();
  // The audio that came with the seek to frame 60 takes its number from this request: it counts as
  // starting at 96000, although that is 2.0 seconds and frame 60 starts at 2.4. No agent call is
  // needed, and the ring then continues at 96000 + 1600.
  EXPECT_EQ(s.Audio(96000, 1600), DeliveredAudio(s.agent.Script(), 60, 0, 6400));
  EXPECT_TRUE(s.agent.Calls().empty());
  EXPECT_EQ(s.source->Audio().audio_first, 97600);
}

TEST(AgentSourceAudio, EndOfStreamSilencesTheWholeRequestAndEveryLaterOne) {
  AgentScript script;
  script.deliveries = 1;
  SourceFixture s(script);
  s.Open();
  s.Frame(0);
  // The 600 held sample frames are not handed out either: once the end is met, the whole buffer is
  // zeroed.
  EXPECT_EQ(s.Audio(1000, 1600), Zeros(1600));  // 600 held, then the agent has nothing
  EXPECT_TRUE(s.source->EndOfStream());
  s.agent.ClearCalls();
  EXPECT_EQ(s.Audio(2600, 10), Zeros(10));
  // Sample frame 0 was delivered once, but after the end of the stream even an earlier start is
  // answered with silence and no agent call.
  EXPECT_EQ(s.Audio(0, 10), Zeros(10));
  EXPECT_TRUE(s.agent.Calls().empty());
}

TEST(AgentSourceAudio, DeliveriesWithoutAudioKeepTheirPictures) {
  AgentScript script;
  script.audio_values = [](int64_t k) { return k % 2 == 0 ? 3200 : 0; };
  SourceFixture s(script);
  s.Open();
  // Only even deliveries carry sound, so 4800 sample frames need deliveries 0, 2 and 4. The silent
  // 1 and 3 are taken on the way, which makes five Transforms and five pictures held.
  EXPECT_EQ(s.Audio(0, 4800), DeliveredAudio(script, 0, 0, 4800 * 4));
  EXPECT_EQ(s.Transforms(), 5);
  EXPECT_EQ(s.source->Pictures().picture_count, 5);
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(ShowsDelivery(*s.Frame(n), 720, 480, n));
  EXPECT_EQ(s.Transforms(), 5);
}

TEST(AgentSourceAudio, SourceWithoutAudioAnswersSilence) {
  AgentScript script;
  script.audio_rate = 0;
  SourceFixture s(script);
  s.Open();
  s.Frame(0);
  EXPECT_EQ(s.Audio(0, 100), Zeros(100));
  // A start far past anything taken would seek in a source with sound; here it must not reach the
  // agent.
  EXPECT_EQ(s.Audio(5000, 100), Zeros(100));
  EXPECT_EQ(s.Transforms(), 1);
}

TEST(AgentSourceAudio, CountOfZeroOrLessWritesNothing) {
  SourceFixture s;
  s.Open();
  s.Frame(0);
  s.agent.ClearCalls();
  for (int64_t count : {0, -1, -1600}) {
    uint8_t guard[16];
    std::memset(guard, 0xEE, sizeof guard);
    // The starts cover audio that is held, the next sample frame to arrive, and a position far
    // ahead that would seek if the count were positive.
    for (int64_t start : {0, 1600, 90000}) s.source->FetchAudio(guard, start, count, &s.env);
    for (uint8_t b : guard) ASSERT_EQ(b, 0xEE);
  }
  EXPECT_TRUE(s.agent.Calls().empty());
  // The ring still holds all of delivery 0, so an empty request consumes nothing either.
  EXPECT_EQ(s.source->Audio().audio_first, 0);
  EXPECT_EQ(s.source->Audio().audio_held, 6400);
}

// Requests up to the ring's size and beyond come back whole and exact,
// starting with 100 sample frames held from a frame request and continuing
// into new deliveries.
class AgentSourceLargeRequestTest : public ::testing::TestWithParam<int64_t> {};

// Frame 0 leaves sample frames 0 to 1599 in the ring, so a start at 1500 finds 100 held. The
// largest count then needs 10999900 more, or 6875 deliveries, which is why the pictures are small.
TEST_P(AgentSourceLargeRequestTest, ComesBackWholeAndExact) {
  const int64_t count = GetParam();
  SourceFixture s(SmallPictures());
  s.Open();
  s.Frame(0);
  const std::vector<uint8_t> got = s.Audio(1500, count);
  // Compared inside ASSERT_TRUE so that a failure prints the count and not the contents of two
  // huge buffers.
  ASSERT_TRUE(got == DeliveredAudio(s.agent.Script(), 0, 1500 * 4, count * 4)) << "count " << count;
  // The next request goes on where this one ended.
  EXPECT_EQ(s.Audio(1500 + count, 1000), DeliveredAudio(s.agent.Script(), 0, (1500 + count) * 4, 4000));
}

// AUDIO_RING_BYTES / 4 is the ring's capacity in sample frames; the counts sit one below, at and
// one above it, and the last asks for 44000000 bytes.
INSTANTIATE_TEST_SUITE_P(Counts, AgentSourceLargeRequestTest,
                         ::testing::Values(AUDIO_RING_BYTES / 4 - 1, AUDIO_RING_BYTES / 4, AUDIO_RING_BYTES / 4 + 1,
                                           11000000));

TEST(AgentSourceAudio, UnusableChunksAreReportedAndTakenAsNoAudio) {
  AgentScript script = SmallPictures();
  // Values take 2 bytes, so half the ring's bytes would fill it exactly; two more values are one
  // stereo sample frame too many.
  const int oversize = static_cast<int>(AUDIO_RING_BYTES / 2 + 2);
  // Deliveries 1 and 3 are taken by frame requests, 4 and 6 by an audio request.
  script.audio_values = [oversize](int64_t k) {
    if (k == 1 || k == 4) return -8;
    if (k == 3 || k == 6) return oversize;
    return 3200;
  };
  SourceFixture s(script);
  s.Open();
  for (int n = 0; n <= 3; ++n) s.Frame(n);
  // Only deliveries 0 and 2 added sound; the refused chunks of 1 and 3 take up no sample frame
  // numbers.
  EXPECT_EQ(s.source->Audio().audio_held, 2 * 6400);
  // Of the 8000 sample frames 3200 are held; the other 4800 come from deliveries 5, 7 and 8, with
  // 4 and 6 refused in between, so nine deliveries are taken in all.
  EXPECT_EQ(s.Audio(0, 5 * 1600), DeliveredAudio(script, 0, 0, 5 * 6400));
  EXPECT_EQ(s.Transforms(), 9);
  const std::string oversized = "AgentSource: An audio chunk of " + std::to_string(oversize) + " values was refused.";
  EXPECT_EQ(s.reports.Reports(), (std::vector<std::string>{"AgentSource: An audio chunk of -8 values was refused.",
                                                           oversized,
                                                           "AgentSource: An audio chunk of -8 values was refused.",
                                                           oversized}));
}

TEST(AgentSourceAudio, FrameRequestDropsAFullRingBeforeItsChunk) {
  AgentScript script = SmallPictures();
  // Delivery 0 brings 41940000 bytes in one chunk, which is accepted but leaves too little room
  // for the 6400 bytes of delivery 1.
  script.audio_values = [](int64_t k) { return k == 0 ? 41940000 / 2 : 3200; };
  SourceFixture s(script);
  s.Open();
  s.Frame(0);
  EXPECT_EQ(s.source->Audio().audio_held, 41940000);
  s.Frame(1);
  const AudioRing& ring = s.source->Audio();
  // The old audio is dropped as a whole and the new chunk starts at byte 0 of the ring. Numbering
  // still counts what was dropped: 41940000 / 4 makes 10485000 the first sample frame held.
  EXPECT_EQ(ring.audio_held, 6400);
  EXPECT_EQ(ring.audio_read, 0);
  EXPECT_EQ(ring.audio_write, 6399);
  EXPECT_EQ(ring.audio_first, 41940000 / 4);
  EXPECT_EQ(ring.audio_last, 41940000 / 4 + 1599);
  EXPECT_EQ(s.Audio(41940000 / 4, 1600), DeliveredAudio(script, 1, 0, 6400));
}

}  // namespace
}  // namespace zf
