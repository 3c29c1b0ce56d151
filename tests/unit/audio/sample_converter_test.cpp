#include "audio/sample_converter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_check.h"
#include "audio/fake_audio_clip.h"
#include "framework/clip_error.h"
#include "memory_limit.h"
#include "test_environment.h"

namespace zf {
namespace {

using test::AUDIO_FORMS;
using test::FakeAudioClip;
using test::ForcedEnvironment;
using test::RunsHere;

// Gives the values' memory image in host byte order, the form in which the fake child takes its
// samples.
template <typename T>
std::vector<uint8_t> BytesOf(const std::vector<T>& values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

TEST(CreateSampleConverter, KeepsClipsThatNeedNothingAndWrapsTheOthers) {
  struct Case {
    int32_t audio_rate;
    int32_t sample_type;
    bool kept;
  };
  const Case cases[] = {
      {0, SAMPLE_F32, true},       // no audio
      {48000, SAMPLE_S16, true},   // already 16-bit
      {48000, 3, true},            // bit 1 shared with the target
      {48000, SAMPLE_F32, false},  //
      {48000, SAMPLE_U8, false},   //
      {48000, 0, false},           // unknown: converted to silence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rate " << c.audio_rate << ", type " << c.sample_type);
    auto* fake = new FakeAudioClip(c.sample_type, 2, {0});
    // The rate has to be set before the converter is created, because creation decides whether the
    // clip is wrapped.
    fake->info.audio_rate = c.audio_rate;
    const ClipRef clip(fake);
    const ClipRef result = CreateSampleConverter(clip, SAMPLE_S16, SAMPLE_S16);
    // A shared bit is enough to keep a clip, equality is not needed: code 3 passes for SAMPLE_S16,
    // while code 0 can share no bit with any target and is wrapped.
    if (c.kept) {
      EXPECT_EQ(result.get(), clip.get());
      continue;
    }
    ASSERT_NE(result.get(), clip.get());
    const StreamInfo& info = result->Info();
    EXPECT_EQ(info.sample_type, SAMPLE_S16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.audio_rate, 48000);
    // The count is in sample frames, so it stays the same although each sample shrinks from four
    // bytes or grows from one.
    EXPECT_EQ(info.sample_count, fake->info.sample_count);
    EXPECT_EQ(info.width, fake->info.width);
    EXPECT_EQ(info.pixel_type, fake->info.pixel_type);
  }
}

TEST(CreateAudio16, TakesTheClipFromItsArguments) {
  ForcedEnvironment env(0);
  const ClipRef float_clip(new FakeAudioClip(SAMPLE_F32, 2, {0}));
  // The filter receives its arguments as an array value, here of length 1 with the clip as its
  // first element.
  const Value args[] = {Value(float_clip)};
  const Value result = CreateAudio16(Value(args, 1), &env);
  EXPECT_NE(result.GetClip().get(), float_clip.get());
  EXPECT_EQ(result.GetClip()->Info().sample_type, SAMPLE_S16);

  const ClipRef s16_clip(new FakeAudioClip(SAMPLE_S16, 2, {0}));
  const Value s16_args[] = {Value(s16_clip)};
  EXPECT_EQ(CreateAudio16(Value(s16_args, 1), &env).GetClip().get(), s16_clip.get());
}

// One mono sample frame through a converter, in every form.
struct Conversion {
  const char* what;
  int32_t source_type;
  int32_t width;  // bytes the child writes per sample; 0: its type's own
  std::vector<uint8_t> input;
  int32_t target_type;
  // The size of this vector also sets how many bytes of the buffer may differ from the fill value.
  std::vector<uint8_t> output;
  int offset = 0;  // of the output from a 16-byte boundary
};

TEST(SampleConverter, ConvertsEverySampleTypeInEveryForm) {
  const uint8_t untouched = 0xEE;
  const std::vector<Conversion> conversions = {
      {"24-bit bottom", SAMPLE_S24, 0, {0x00, 0x00, 0x80}, SAMPLE_S16, {0x00, 0x80}},
      {"24-bit top", SAMPLE_S24, 0, {0xFF, 0xFF, 0x7F}, SAMPLE_S16, {0xFF, 0x7F}},
      {"8-bit bottom", SAMPLE_U8, 0, {0x00}, SAMPLE_S16, {0x00, 0x80}},
      {"8-bit top", SAMPLE_U8, 0, {0xFF}, SAMPLE_S16, {0x00, 0x7F}},
      {"32-bit top", SAMPLE_S32, 0, {0xFF, 0xFF, 0xFF, 0x7F}, SAMPLE_S16, {0xFF, 0x7F}},
      {"float half", SAMPLE_F32, 0, BytesOf<float>({0.5f}), SAMPLE_S16, {0x00, 0x40}},
      {"16-bit to 8-bit", SAMPLE_S16, 0, {0x00, 0x40}, SAMPLE_U8, {0xC0}},
      // Whole negative products end one above: -2^22 + 0.5 truncates toward zero.
      {"16-bit to 24-bit", SAMPLE_S16, 0, {0x00, 0xC0}, SAMPLE_S24, {0x01, 0x00, 0xC0}},
      {"16-bit to 32-bit", SAMPLE_S16, 0, {0x00, 0xC0}, SAMPLE_S32, {0x01, 0x00, 0x00, 0xC0}},
      {"16-bit to float, odd address", SAMPLE_S16, 0, {0x00, 0xC0}, SAMPLE_F32, BytesOf<float>({-0.5f}), 1},
      {"unknown source to 16-bit", 32, 4, {1, 2, 3, 4}, SAMPLE_S16, {0x00, 0x00}},
      {"unknown source to 8-bit", 32, 4, {1, 2, 3, 4}, SAMPLE_U8, {0x80}},
      {"unknown code whose low byte is a known one", 0x104, 3, {0x00, 0x00, 0x80}, SAMPLE_S16, {0x00, 0x00}},
      {"unknown target", SAMPLE_S16, 0, {0x00, 0x40}, 32, {untouched, untouched}},
  };
  for (const auto& form : AUDIO_FORMS) {
    if (!RunsHere(form.needs)) continue;
    ForcedEnvironment env(form.word);
    for (const Conversion& c : conversions) {
      SCOPED_TRACE(::testing::Message() << form.name << ": " << c.what);
      const ClipRef clip(new FakeAudioClip(c.source_type, 1, c.input, c.width));
      const ClipRef converter = CreateSampleConverter(clip, c.target_type, c.target_type);
      ASSERT_NE(converter.get(), clip.get());
      EXPECT_EQ(converter->Info().sample_type, c.target_type);
      alignas(16) uint8_t out[32];
      std::memset(out, untouched, sizeof(out));
      converter->FetchAudio(out + c.offset, 0, 1, &env);
      const std::vector<uint8_t> got(out + c.offset, out + c.offset + c.output.size());
      EXPECT_EQ(got, c.output);
      for (size_t i = 0; i < sizeof(out); ++i) {
        if (i < static_cast<size_t>(c.offset) || i >= c.offset + c.output.size()) {
          ASSERT_EQ(out[i], untouched) << "byte " << i << " outside the output";
        }
      }
    }
  }
}

// Five stereo frames of 24-bit -1280, of 32-bit -5 x 2^16, of 8-bit 123
// (-5 x 256) or of float -0.0390625: a product of -5.0 or -1280.0 for a
// 16-bit target, which the scalar rule ends one above and both group rules
// keep. The one-pass kernels take the integer sources where the word has
// some; the float source takes the from-float step alone.
TEST(SampleConverter, FromFloatFormFollowsTheWordAndTheOutputAddress) {
  struct Case {
    int form;  // index into AUDIO_FORMS
    int offset;
    int grouped;  // leading samples that come out as the product
  };
  const Case cases[] = {
      {0, 0, 0},  // plain: all scalar
      {1, 2, 8},  // SSE: 10 - 10 mod 4 grouped, at any address
      {2, 0, 8},  // SSE2, aligned: no head, one group of 8, a tail of 2
      {2, 2, 0},  // SSE2, 7 samples before the boundary: 3 left, no group
      {2, 1, 8},  // SSE2, odd address: as SSE
      {3, 6, 8},  // 3DNow!: truncating groups, at any address
      {4, 0, 8},  // SSE2 in AVX2 instructions: the same splits
      {4, 2, 0},
      {4, 1, 8},
  };
  struct Source {
    int32_t type;
    std::vector<uint8_t> sample;
    int16_t product;
  };
  const Source sources[] = {
      {SAMPLE_S24, {0x00, 0xFB, 0xFF}, -5}, {SAMPLE_S32, {0x00, 0x00, 0xFB, 0xFF}, -5}, {SAMPLE_U8, {123}, -1280},
      {SAMPLE_F32, {0x00, 0x00, 0x20, 0xBD}, -1280}};
  for (const Source& source : sources) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < 10; ++i) samples.insert(samples.end(), source.sample.begin(), source.sample.end());
    for (const Case& c : cases) {
      const auto& form = AUDIO_FORMS[c.form];
      if (!RunsHere(form.needs)) continue;
      SCOPED_TRACE(::testing::Message() << "type " << source.type << ", " << form.name << ", offset " << c.offset);
      ForcedEnvironment env(form.word);
      const ClipRef converter =
          CreateSampleConverter(ClipRef(new FakeAudioClip(source.type, 2, samples)), SAMPLE_S16, SAMPLE_S16);
      alignas(16) uint8_t out[48];
      converter->FetchAudio(out + c.offset, 0, 5, &env);
      for (int i = 0; i < 10; ++i) {
        int16_t s;
        std::memcpy(&s, out + c.offset + 2 * i, 2);
        EXPECT_EQ(s, i < c.grouped ? source.product : source.product + 1) << "sample " << i;
      }
    }
  }
}

// 32-bit 2^31 - 1 is 1.0 rounded to nearest, and 1 - 2^-24 when a 3DNow!
// group rounds it toward zero.
TEST(SampleConverter, ToFloatFormFollowsTheWord) {
  const std::vector<int32_t> top(6, INT32_MAX);
  for (const auto& form : AUDIO_FORMS) {
    if (!RunsHere(form.needs)) continue;
    SCOPED_TRACE(form.name);
    ForcedEnvironment env(form.word);
    const ClipRef converter =
        CreateSampleConverter(ClipRef(new FakeAudioClip(SAMPLE_S32, 2, BytesOf(top))), SAMPLE_F32, SAMPLE_F32);
    float out[6];
    converter->FetchAudio(out, 0, 3, &env);
    const bool truncates = form.word & CPU_3DNOW_EXT;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(out[i], truncates && i < 4 ? 1.0f - 0x1p-24f : 1.0f) << "sample " << i;
    }
  }
}

TEST(SampleConverter, BuffersGrowWithTheLargestRequestOnly) {
  std::vector<float> ramp(4000);
  // Each value times 32768 is exactly i, so the expected output is the index itself.
  for (int i = 0; i < 4000; ++i) ramp[i] = static_cast<float>(i) / 32768.0f;
  auto* fake = new FakeAudioClip(SAMPLE_F32, 2, BytesOf(ramp));
  const ClipRef converter = CreateSampleConverter(ClipRef(fake), SAMPLE_S16, SAMPLE_S16);
  ForcedEnvironment env(0);
  std::vector<int16_t> out(4000);
  // The request for 500 frames fits the buffers made for 1000 and must reuse them; 2000 frames do
  // not fit and must bring new ones.
  for (int64_t count : {1000, 500, 2000}) converter->FetchAudio(out.data(), 0, count, &env);
  ASSERT_EQ(fake->buffers.size(), 3u);
  EXPECT_NE(fake->buffers[0], nullptr);
  EXPECT_EQ(fake->buffers[1], fake->buffers[0]);
  // The old pointer serves only as an address here; its memory must not be read once the buffers
  // have grown.
  EXPECT_NE(fake->buffers[2], fake->buffers[0]);
  for (int i = 0; i < 4000; ++i) ASSERT_EQ(out[i], i) << "sample " << i;
}

TEST(SampleConverter, RefusesRequestsWhoseBuffersDoNotFit) {
  // Stereo floats of 2^28 frames are 2^31 bytes; 2^32 + 1000 frames would
  // pass for 1000 frames if the count were cut to 32 bits.
  for (int64_t count : {int64_t{1} << 28, (int64_t{1} << 32) + 1000, INT64_MAX}) {
    SCOPED_TRACE(count);
    auto* fake = new FakeAudioClip(SAMPLE_S24, 2, {0x00, 0x00, 0x40});
    const ClipRef converter = CreateSampleConverter(ClipRef(fake), SAMPLE_S16, SAMPLE_S16);
    ForcedEnvironment env(0);
    int16_t out[200];
    // Makes the converter allocate its buffers first, so that the refusal can be shown to leave
    // them in place.
    converter->FetchAudio(out, 0, 100, &env);
    try {
      // The refusal has to come before anything is written, as out holds only 100 stereo frames.
      // INT64_MAX frames of 8 bytes would overflow even a 64-bit byte count.
      converter->FetchAudio(out, 0, count, &env);
      ADD_FAILURE() << "the request was served";
    } catch (const ClipError& e) {
      EXPECT_STREQ(e.message, "SampleConverter: Audio request too large for the conversion buffers.");
    }
    EXPECT_EQ(fake->buffers.size(), 1u) << "the child was asked";
    converter->FetchAudio(out, 0, 100, &env);
    ASSERT_EQ(fake->buffers.size(), 2u);
    EXPECT_EQ(fake->buffers[1], fake->buffers[0]);
    // The last sample of the 100 frames: 0x400000 / 2^23 is 0.5, times 32768 is 16384.
    EXPECT_EQ(out[199], 16384);
  }
}

// 0: the failed allocation raised and left the converter working with its
// old buffers.
[[maybe_unused]] int FailedAllocationOutcome() {
  // The other codes name the check that failed: 1 the request was served, 2 the message differed,
  // 3 the child's request count was not one, 4 the buffer moved or the last sample was wrong.
  auto* fake = new FakeAudioClip(SAMPLE_S32, 1, {0x00, 0x00, 0x00, 0x40});
  const ClipRef converter = CreateSampleConverter(ClipRef(fake), SAMPLE_S16, SAMPLE_S16);
  ForcedEnvironment env(0);
  int16_t out[16];
  converter->FetchAudio(out, 0, 16, &env);
  try {
    // This is one frame below the size limit: 2^29 mono frames of 4 bytes would be 2^31 bytes and
    // be refused as too large, without reaching the allocation under test.
    converter->FetchAudio(out, 0, (int64_t{1} << 29) - 1, &env);  // two blocks of 2 GiB - 4
    return 1;
  } catch (const ClipError& e) {
    if (std::string(e.message) != "SampleConverter: Out of memory for the conversion buffers.") return 2;
  }
  if (fake->buffers.size() != 1) return 3;
  converter->FetchAudio(out, 0, 16, &env);
  return fake->buffers[1] == fake->buffers[0] && out[15] == 16384 ? 0 : 4;
}

TEST(SampleConverterDeathTest, FailedAllocationRaisesAndKeepsTheBuffers) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#else
  // This style runs the test binary afresh for the child process, which alone takes on the 512 MiB
  // limit; the other tests keep their address space.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test::LimitAddressSpace(512u << 20);
        std::exit(FailedAllocationOutcome());
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace zf
