// Agent sources on an agent that offers streams with a handle: each source
// opens one, reads and seeks only its own, and closes it once, also when
// the source is refused at its construction.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/clip_error.h"
#include "framework/server_environment.h"
#include "source/agent_source.h"
#include "source/source_fixture.h"

namespace zf {
namespace {

// One stream of the agent below: picture k of stream `id` has every byte
// id * 64 + k, and 3840 audio values.
struct FakeStream {
  int id = 0;
  int64_t position = 0;
  std::string open_failure;
  std::vector<unsigned char> picture = std::vector<unsigned char>(16 * 8 * 3 / 2);
  std::vector<short> audio = std::vector<short>(3840);
};

// The agent's behaviour and record, for the test that runs.
struct FakeAgent {
  bool no_handle = false;          // open has no memory for a handle
  std::string open_failure;        // what the next stream's open failure says
  int64_t deliveries = INT64_MAX;  // each stream ends after this many
  int opened = 0;
  std::vector<int> closed;  // the ids, in order
  bool handle_free_called = false;
};
FakeAgent fake;

FakeStream* Of(zfvorbis_stream* stream) { return reinterpret_cast<FakeStream*>(stream); }

zfvorbis_stream* Open(const char* path, int, int, int, int, int* width, int* height, int, int*) {
  EXPECT_EQ(path, nullptr);  // the agent reads the path setting itself
  if (fake.no_handle) return nullptr;
  auto* stream = new FakeStream;
  stream->id = ++fake.opened;
  stream->open_failure = fake.open_failure;
  *width = 16;
  *height = 8;
  return reinterpret_cast<zfvorbis_stream*>(stream);
}

void Seek(zfvorbis_stream* stream, double seconds) {
  Of(stream)->position = static_cast<int64_t>(std::floor(seconds * 25));
}

int Deliver(zfvorbis_stream* handle, unsigned char** planes, int* width, int* height, short** audio, int* count) {
  FakeStream& s = *Of(handle);
  if (!s.open_failure.empty() || s.position >= fake.deliveries) return 0;
  std::fill(s.picture.begin(), s.picture.end(), static_cast<unsigned char>(s.id * 64 + s.position));
  ++s.position;
  planes[0] = s.picture.data();
  planes[1] = planes[0] + 16 * 8;
  planes[2] = planes[1] + 8 * 4;
  *width = 16;
  *height = 8;
  *audio = s.audio.data();
  *count = static_cast<int>(s.audio.size());
  return 1;
}

void Close(zfvorbis_stream* stream) {
  fake.closed.push_back(Of(stream)->id);
  delete Of(stream);
}

const char* OpenFailure(zfvorbis_stream* stream) { return Of(stream)->open_failure.c_str(); }
const char* DeliveryFailure(zfvorbis_stream*) { return ""; }

int HandleFreeRun(int, int, int, int, int*, int*, int, int*) { return fake.handle_free_called = true; }
void HandleFreeSkip(double) { fake.handle_free_called = true; }
int HandleFreeTransform(unsigned char**, int*, int*, short**, int*) { return fake.handle_free_called = true; }
void HandleFreeDisconnect() { fake.handle_free_called = true; }

AgentFunctions WithStreams() {
  AgentFunctions functions{&HandleFreeRun, &HandleFreeSkip, &HandleFreeTransform, &HandleFreeDisconnect};
  functions.streams = {&Open, &Seek, &Deliver, &Close, &OpenFailure, &DeliveryFailure};
  return functions;
}

class AgentStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeAgent{};
    test::FreshParams().fps = 2;
    conversion_params.end = 100;
  }
  void TearDown() override { EXPECT_FALSE(fake.handle_free_called); }

  ClipRef NewSource() { return ClipRef(new AgentSource(conversion_params, &env, WithStreams())); }

  ServerEnvironment env;
};

uint8_t FirstByte(const FrameRef& frame) { return frame->ReadPtr(PLANE_Y)[0]; }

TEST_F(AgentStreamsTest, EverySourceReadsAndSeeksItsOwnStream) {
  {
    const ClipRef first = NewSource();
    const ClipRef second = NewSource();
    for (const int32_t n : {0, 1, 40, 2, 41, 3, 60}) {
      SCOPED_TRACE(n);
      EXPECT_EQ(FirstByte(second->FetchFrame(n, &env)), 2 * 64 + n);
      EXPECT_EQ(FirstByte(first->FetchFrame(n, &env)), 64 + n);
    }
    EXPECT_TRUE(fake.closed.empty());
  }
  EXPECT_EQ(fake.opened, 2);
  EXPECT_EQ(fake.closed, (std::vector<int>{2, 1}));
}

TEST_F(AgentStreamsTest, ARefusedSourceClosesItsStreamAndLeavesTheOthers) {
  const ClipRef open = NewSource();
  struct Case {
    const char* name;
    bool no_handle;
    const char* open_failure;
    int64_t deliveries;
    const char* message;
    std::vector<int> closed;  // after the first source's stream (1)
  };
  const Case cases[] = {
      {"no handle", true, "", INT64_MAX, "AgentSource: The decoding agent cannot open the source: out of memory", {}},
      {"open failure", false, "no such file", INT64_MAX,
       "AgentSource: The decoding agent cannot open the source: no such file", {2}},
      {"nothing delivered", false, "", 0, "AgentSource: The decoding agent delivers nothing at the start position.",
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.closed.clear();
    fake.no_handle = c.no_handle;
    fake.open_failure = c.open_failure;
    fake.deliveries = c.deliveries;
    try {
      NewSource();
      ADD_FAILURE() << "no error";
    } catch (const ClipError& e) {
      EXPECT_STREQ(e.message, c.message);
    }
    EXPECT_EQ(fake.closed, c.closed);
  }
  fake.deliveries = INT64_MAX;
  // The first source's stream was sought, read and closed by nothing of it.
  EXPECT_EQ(FirstByte(open->FetchFrame(30, &env)), 64 + 30);
}

}  // namespace
}  // namespace zf
