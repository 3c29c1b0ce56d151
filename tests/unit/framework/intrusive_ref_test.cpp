#include "framework/intrusive_ref.h"

#include <gtest/gtest.h>

#include <string>

namespace zf {
namespace {

// A counted object that writes every count change to a shared log, and
// "~name" when the release that reaches 0 destroys it.
class Logged {
 public:
  Logged(const char* name, std::string* log) : name(name), log(log) {}
  void AddRef() {
    ++refs;
    *log += "+" + name;
  }
  void Release() {
    *log += "-" + name;
    if (--refs == 0) {
      *log += "~" + name;
      delete this;
    }
  }

 private:
  int refs = 0;
  std::string name;
  std::string* log;
};

using LoggedRef = IntrusiveRef<Logged>;

TEST(IntrusiveRef, AssignmentTakesTheNewReferenceBeforeGivingUpTheOld) {
  std::string log;
  LoggedRef a(new Logged("a", &log));
  LoggedRef b(new Logged("b", &log));
  a = b;  // a was the only holder of "a"
  EXPECT_EQ(log, "+a+b+b-a~a");
  log.clear();
  a = a;  // one of two holders
  b = b;
  b = LoggedRef();
  EXPECT_EQ(log, "+b-b+b-b-b");  // "b" lives on in a
  log.clear();
  a = a;  // now the only holder: the count never touches 0
  EXPECT_EQ(log, "+b-b");
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
}

TEST(IntrusiveRef, LastHandleDestroysOnceAndEmptyHandlesCountNothing) {
  std::string log;
  {
    LoggedRef empty;
    LoggedRef also_empty(nullptr);
    LoggedRef copy_of_empty(empty);
    empty = also_empty;
    EXPECT_EQ(empty.get(), nullptr);
    LoggedRef first(new Logged("x", &log));
    {
      LoggedRef second(first);
      LoggedRef third;
      third = second;
    }
    EXPECT_EQ(log, "+x+x+x-x-x");
  }
  EXPECT_EQ(log, "+x+x+x-x-x-x~x");
}

}  // namespace
}  // namespace zf
