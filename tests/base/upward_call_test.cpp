// Calls upwards: a slot that the lower part can do without skips an empty call; one that must be set ends the
// process with its name. A test's call set for a scope leaves with the scope.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/upward_call.h"
#include "support/scoped_call.h"

namespace {

int32_t doubled(int32_t value) { return 2 * value; }
int32_t tripled(int32_t value) { return 3 * value; }

int counted = 0;
void count() { ++counted; }

struct two_calls {
  int32_t (*first)(int32_t);
  void (*second)();
};

}  // namespace

TEST(UpwardCall, AnEmptySlotThatMayStayEmptyAnswersZero) {
  upward_call<int32_t(int32_t)> answer;
  EXPECT_FALSE(answer.is_set());
  EXPECT_EQ(answer(21), 0);
  answer.set(doubled);
  EXPECT_TRUE(answer.is_set());
  EXPECT_EQ(answer(21), 42);
  answer.set(nullptr);
  EXPECT_EQ(answer(21), 0);
}

TEST(UpwardCallDeathTest, ACallThatMustBeSetEndsTheProcessNamingItsSlot) {
  upward_call<void(), when_unset::fail> required{"required_call"};
  EXPECT_DEATH(required(), "required_call was called before it was set");
  counted = 0;
  required.set(count);
  required();
  EXPECT_EQ(counted, 1);

  upward_calls<two_calls> table{"two_calls"};
  EXPECT_DEATH(table->second(), "two_calls was called before it was set");
  table.set({doubled, count});
  EXPECT_EQ(table->first(4), 8);
}

TEST(ScopedCall, GivesTheSlotBackWhatItHeldHoweverTheScopeEnds) {
  upward_call<int32_t(int32_t)> answer;
  answer.set(doubled);
  {
    const ScopedCall kept_empty(answer, nullptr);
    EXPECT_EQ(answer(5), 0);
    try {
      const ScopedCall inner(answer, tripled);
      EXPECT_EQ(answer(5), 15);
      EXPECT_EQ(inner.previous()(5), 0);  // the slot as the outer scope left it
      throw 1;                            // as a failed assertion leaves its test
    } catch (int) {
    }
    EXPECT_EQ(answer(5), 0);
  }
  EXPECT_EQ(answer(5), 10);

  upward_calls<two_calls> table{"two_calls"};
  table.set({doubled, count});
  {
    const ScopedCall other(table, two_calls{tripled, count});
    EXPECT_EQ(table->first(4), 12);
  }
  EXPECT_EQ(table->first(4), 8);
}
