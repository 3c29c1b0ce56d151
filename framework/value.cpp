/*
 * Keeps the clip reference count in step with the tag as values are built, copied, assigned and
 * destroyed, while texts and arrays are copied as bare pointers.
 */
#include "framework/value.h"

namespace zf {

Value::Value(const Value* elements, int16_t count) : tag(TAG_ARRAY), count(count) { payload.elements = elements; }

Value::Value(const char* text) : tag(TAG_STRING) { payload.text = text; }

Value::Value(Clip* clip) : tag(TAG_CLIP) { payload.clip = HandOverRef<Clip>(nullptr, clip); }

Value::Value(bool flag) : tag(TAG_BOOL) { payload.flag = flag ? 1 : 0; }

Value::Value(const Value& other) : tag(other.tag), count(other.count), payload(other.payload) {
  // The members are already copied, so HeldClip() sees the shared clip and this counts the new
  // holder.
  HandOverRef<Clip>(nullptr, HeldClip());
}

Value& Value::operator=(const Value& other) {
  // Must run before the tag and payload change, because HeldClip() reads them to find the old
  // clip.
  HandOverRef(HeldClip(), other.HeldClip());
  tag = other.tag;
  count = other.count;
  payload = other.payload;
  return *this;
}

Value::~Value() { HandOverRef<Clip>(HeldClip(), nullptr); }

const Value& Value::ElementAt(int32_t i) const {
  if (tag == TAG_ARRAY && i >= 0 && i < count) return payload.elements[i];
  return *this;
}

ClipRef Value::GetClip() const { return tag == TAG_CLIP ? ClipRef(payload.clip) : ClipRef(); }

bool Value::GetBool(bool fallback) const { return tag == TAG_BOOL ? payload.flag != 0 : fallback; }

const char* Value::GetString(const char* fallback) const { return tag == TAG_STRING ? payload.text : fallback; }

}  // namespace zf
