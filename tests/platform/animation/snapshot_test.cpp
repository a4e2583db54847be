// The parameter snapshot: values and bytes there and back, and what a receiver refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "animation_scene.h"

namespace animation_test {
namespace {

// A sender with every parameter moved off its start value and a receiver still at the start
// values, so a parameter that was not carried over shows. Mode is -70000, which does not fit in 16
// bits, so a narrower encoding would show too.
struct Pair {
  Scene sender, receiver;
  Pair() {
    sender.animator.SetBool("Flag", true);
    sender.animator.SetInteger("Mode", -70000);
    sender.animator.SetFloat("Speed", -1.25f);
    sender.animator.SetBool("Dead", true);
  }
  void ExpectReceived() {
    EXPECT_TRUE(receiver.animator.GetBool("Flag"));
    EXPECT_EQ(receiver.animator.GetInteger("Mode"), -70000);
    EXPECT_EQ(receiver.animator.GetFloat("Speed"), -1.25f);
    EXPECT_TRUE(receiver.animator.GetBool("Dead"));
  }
  void ExpectUntouched() {
    EXPECT_FALSE(receiver.animator.GetBool("Flag"));
    EXPECT_EQ(receiver.animator.GetInteger("Mode"), 0);
    EXPECT_EQ(receiver.animator.GetFloat("Speed"), 0.5f);
  }
};

TEST(Snapshot, ValuesAndBytesCarryEveryParameter) {
  {
    Pair p;
    engine::ValueList values = p.sender.animator.ExportParameters();
    EXPECT_EQ(values, (engine::ValueList{true, -70000, -1.25f, true})) << "in the controller's order";
    ASSERT_TRUE(p.receiver.animator.ApplyParameters(values));
    p.ExpectReceived();
  }
  {
    // A new pair, so that values applied in the first block cannot hide a failure of the bytes.
    Pair p;
    std::string bytes = p.sender.animator.ExportBytes();
    // Ten bytes in all: the two bools, Flag and Dead, share one byte.
    EXPECT_EQ(bytes.size(), 1u + 1u + 4u + 4u) << "a count, one byte of bools, an int and a float";
    ASSERT_TRUE(p.receiver.animator.ApplyBytes(bytes));
    p.ExpectReceived();
    // Applying sets parameters only; the state changes on the next step. Flag is up as well, but
    // the transition from any state on Dead comes first.
    p.receiver.Frames(1);
    EXPECT_EQ(p.receiver.animator.CurrentState(), "Gone") << "the receiver's own state machine follows";
  }
}

TEST(Snapshot, ASnapshotThatDoesNotFitTheControllerChangesNothing) {
  Pair p;
  const std::string good = p.sender.animator.ExportBytes();
  std::string nan = good;
  const float notANumber = std::numeric_limits<float>::quiet_NaN();
  // The float starts at offset 6: one byte of count, one of bools and four of the int come before
  // it.
  nan.replace(6, 4, reinterpret_cast<const char*>(&notANumber), 4);  // the float, little-endian hosts
  std::string stray = good;
  // Flag and Dead take the two lowest bits; 0x80 sets the highest, which belongs to no parameter.
  stray[1] = static_cast<char>(stray[1] | 0x80);  // a bit past the two bools
  std::string count = good;
  // The controller has four parameters, so a count of 5 cannot match.
  count[0] = 5;
  const std::string byteCases[] = {"", good.substr(0, good.size() - 1), good + '\0', nan, stray, count};
  for (const std::string& bytes : byteCases) {
    EXPECT_FALSE(p.receiver.animator.ApplyBytes(bytes)) << bytes.size();
    // Checked after every case because all of them share one receiver: a value applied halfway
    // before the refusal would show here.
    p.ExpectUntouched();
  }
  const engine::ValueList valueCases[] = {
      {true, 1, 1.0f},               // one short
      {true, 1, 1.0f, true, false},  // one more
      {1, 1, 1.0f, true},            // an int for a bool
      {true, 1.5f, 1.0f, true},      // a float for an int
      {true, 1, "fast", true},       // a text for a float
      {true, 1, std::numeric_limits<float>::infinity(), true},
  };
  for (const engine::ValueList& values : valueCases) {
    EXPECT_FALSE(p.receiver.animator.ApplyParameters(values)) << values.size();
    p.ExpectUntouched();
  }
  EXPECT_TRUE(p.receiver.animator.ApplyParameters({false, 2, 3, false})) << "an int widens to a float";
  EXPECT_EQ(p.receiver.animator.GetFloat("Speed"), 3);
}

}  // namespace
}  // namespace animation_test
