#ifndef ZF_FRAMEWORK_INTRUSIVE_REF_H_
#define ZF_FRAMEWORK_INTRUSIVE_REF_H_

namespace zf {

// Hands one counted reference over from `held` to `incoming` and returns
// `incoming`: the new reference is taken before the old one is given up, so
// handing an object over to itself never lets its count touch 0. Either
// pointer may be null; a null one is neither taken nor given up. T has
// AddRef() and Release(), and the Release that brings its count to 0
// destroys it.
template <typename T>
T* HandOverRef(T* held, T* incoming) {
  if (incoming) incoming->AddRef();
  if (held) held->Release();
  return incoming;
}

// A handle holding one counted reference to a T, or nothing. Copies take a
// reference of their own; assignment hands the reference over as
// HandOverRef does; the last handle to give its reference up destroys the
// object. A handle built from a pointer takes a reference, so a new object
// (count 0) belongs to its first handle.
template <typename T>
class IntrusiveRef {
 public:
  IntrusiveRef() = default;
  explicit IntrusiveRef(T* object) : object(HandOverRef<T>(nullptr, object)) {}
  IntrusiveRef(const IntrusiveRef& other) : IntrusiveRef(other.object) {}
  IntrusiveRef& operator=(const IntrusiveRef& other) {
    object = HandOverRef(object, other.object);
    return *this;
  }
  ~IntrusiveRef() { HandOverRef<T>(object, nullptr); }

  T* operator->() const { return object; }
  T& operator*() const { return *object; }
  T* get() const { return object; }
  explicit operator bool() const { return object != nullptr; }

 private:
  T* object = nullptr;
};

}  // namespace zf

#endif  // ZF_FRAMEWORK_INTRUSIVE_REF_H_
