/*
 * Exercises the reference counts and type tags of Value, ClipRef and FilterClip. CountedClip adds
 * to a counter in the test when it is destroyed, which shows a clip released too early, twice or
 * not at all. The clip writes through that pointer in its destructor, so each test declares the
 * counter before the handles.
 */
#include "framework/value.h"

#include <gtest/gtest.h>

#include "framework/filter_clip.h"

namespace zf {
namespace {

// A clip that counts its destructions and serves nothing.
class CountedClip : public Clip {
 public:
  explicit CountedClip(int* destroyed) : destroyed(destroyed) {}
  ~CountedClip() override { ++*destroyed; }
  FrameRef FetchFrame(int32_t, FrameEnvironment*) override { return FrameRef(); }
  // True for 7 alone, so a forwarded call proves that the frame number arrived.
  bool FieldParity(int32_t n) override { return n == 7; }
  // Stores the start position as a 64-bit integer, so the buffer must hold 8 bytes whatever count
  // is asked for.
  void FetchAudio(void* buffer, int64_t start, int64_t, FrameEnvironment*) override {
    *static_cast<int64_t*>(buffer) = start;
  }
  void SetHints(int32_t, int32_t) override {}
  const StreamInfo& Info() override { return info; }

  StreamInfo info{};

 private:
  int* destroyed;
};

// Changes the pixel type in the stream info it holds itself, to show that the child's stays apart.
class PlainFilter : public FilterClip {
 public:
  explicit PlainFilter(const ClipRef& child) : FilterClip(child) { info.pixel_type = PIXEL_YUY2; }
};

// The addresses are compared because the fallback is the object itself, not a copy. A value that
// is no array answers this way at every index, 0 included.
TEST(Value, ElementAtOutsideAnArrayIsTheValueItself) {
  const Value elements[2] = {Value("first"), Value(true)};
  const Value array(elements, 2);
  EXPECT_STREQ(array.ElementAt(0).GetString(nullptr), "first");
  EXPECT_TRUE(array.ElementAt(1).GetBool(false));
  EXPECT_EQ(&array.ElementAt(2), &array);
  EXPECT_EQ(&array.ElementAt(-1), &array);

  const Value text("alone");
  EXPECT_EQ(&text.ElementAt(0), &text);
  EXPECT_EQ(&text.ElementAt(5), &text);
}

TEST(Value, AccessorsFallBackOnOtherTags) {
  int destroyed = 0;
  const Value none;
  const Value clip(new CountedClip(&destroyed));
  EXPECT_TRUE(none.IsVoid());
  // Asking with both defaults shows that the caller's default comes back, not a fixed false.
  EXPECT_FALSE(none.GetBool(false));
  EXPECT_TRUE(none.GetBool(true));
  EXPECT_EQ(clip.GetString(nullptr), nullptr);
  EXPECT_FALSE(Value("text").GetClip());
  EXPECT_FALSE(clip.IsVoid());
  EXPECT_TRUE(clip.GetClip());
}

TEST(Value, CopiesAndAssignmentsCountReferences) {
  int destroyed = 0;
  auto* raw = new CountedClip(&destroyed);
  {
    Value a(raw);
    // AddRef returns the new count, so a probe reads one more than the number of holders. Each
    // probe needs its Release, or the clip would outlive the scope.
    EXPECT_EQ(raw->AddRef(), 2);  // a holds one, plus this probe
    raw->Release();
    Value b(a);
    Value c;
    c = b;
    c = c;  // self-assignment keeps the count and the clip
    // Three holders, a, b and c, plus the probe.
    EXPECT_EQ(raw->AddRef(), 4);
    raw->Release();
    b = Value("other");
    c = Value();
    EXPECT_EQ(raw->AddRef(), 2);
    raw->Release();
    // Releasing before taking the reference would drop the count to 0 here and destroy the clip
    // while a still points to it.
    a = a;  // the only holder: the clip survives
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(raw->AddRef(), 2);
    raw->Release();
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(ClipRef, LastHandleDestroysExactlyOnce) {
  int destroyed = 0;
  {
    ClipRef first(new CountedClip(&destroyed));
    ClipRef second(first);
    first = first;
    second = ClipRef();
    EXPECT_EQ(destroyed, 0);
    ClipRef third;
    third = first;
    first = ClipRef();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

TEST(FilterClip, ForwardsToItsChildAndKeepsItAlive) {
  int destroyed = 0;
  auto* source = new CountedClip(&destroyed);
  // Set before the filter is built, since the filter copies the stream info when it is
  // constructed.
  source->info.width = 720;
  source->info.pixel_type = PIXEL_I420;
  ClipRef filter;
  {
    ClipRef child(source);
    filter = ClipRef(new PlainFilter(child));
  }  // the filter's own reference holds the child now
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(filter->Info().width, 720);
  EXPECT_EQ(filter->Info().pixel_type, PIXEL_YUY2);  // the filter's own copy
  EXPECT_EQ(source->info.pixel_type, PIXEL_I420);
  EXPECT_TRUE(filter->FieldParity(7));
  int64_t start = 0;
  filter->FetchAudio(&start, 12345, 1, nullptr);
  EXPECT_EQ(start, 12345);
  // Dropping the last handle destroys the filter, which then releases its child.
  filter = ClipRef();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace zf
