#ifndef ZF_FRAMEWORK_VALUE_H_
#define ZF_FRAMEWORK_VALUE_H_

#include <cstdint>

#include "framework/clip.h"

namespace zf {

// A small tagged value, copied by value: nothing (void), a counted clip
// reference, a text (not owned), an array of values (not owned) or a flag.
// Create operations take their arguments as one array value and return one
// clip value.
class Value {
 public:
  Value() = default;
  Value(const Value* elements, int16_t count);
  explicit Value(const char* text);
  explicit Value(Clip* clip);
  explicit Value(const ClipRef& clip) : Value(clip.get()) {}
  explicit Value(bool flag);
  Value(const Value& other);
  // Takes the new reference before it gives up the old one, as ClipRef does.
  Value& operator=(const Value& other);
  ~Value();

  // Element i of an array when 0 <= i < count; otherwise the value itself,
  // so a single value behaves as an array whose every element is that value.
  const Value& ElementAt(int32_t i) const;
  // The clip of a clip value (one more reference); empty for other tags.
  ClipRef GetClip() const;
  bool GetBool(bool fallback) const;
  const char* GetString(const char* fallback) const;
  bool IsVoid() const { return tag == TAG_VOID; }

 private:
  static constexpr int16_t TAG_VOID = 'v';
  static constexpr int16_t TAG_CLIP = 'c';
  static constexpr int16_t TAG_STRING = 's';
  static constexpr int16_t TAG_ARRAY = 'a';
  static constexpr int16_t TAG_BOOL = 'b';

  // The clip this value holds a reference to; null for every other tag.
  Clip* HeldClip() const { return tag == TAG_CLIP ? payload.clip : nullptr; }

  int16_t tag = TAG_VOID;
  int16_t count = 0;  // elements of an array value
  union {
    Clip* clip;
    const char* text;
    const Value* elements;
    uint8_t flag;
  } payload{nullptr};
};

}  // namespace zf

#endif  // ZF_FRAMEWORK_VALUE_H_
