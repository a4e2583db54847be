#pragma once
// A random source that plays back a script of draws and fails the test when the code draws
// more, fewer or other kinds of numbers than the script holds.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "match/random_source.h"

namespace match_test {

class ScriptedRandom : public match::RandomSource {
 public:
  struct Float {
    float value;
  };
  struct Int {
    int value;
  };
  using Draw = std::variant<Float, Int>;

  explicit ScriptedRandom(const std::vector<Draw>& draws) : script_(draws.begin(), draws.end()) {}
  // Plays `value` for every float draw once the script is empty (reward factors).
  void RepeatFloat(float value) { repeat_ = value; }
  // Hands every draw past the end of the script to `after` (draws the test does not script).
  void Then(match::RandomSource& after) { after_ = &after; }

  float RangeFloat(float min, float max) override {
    if (script_.empty() && repeat_) return *repeat_;
    if (script_.empty() && after_) return after_->RangeFloat(min, max);
    EXPECT_FALSE(script_.empty()) << "an unscripted float draw";
    if (script_.empty()) return min;
    auto* f = std::get_if<Float>(&script_.front());
    EXPECT_NE(f, nullptr) << "a float drawn where the script has an int";
    float v = f ? f->value : min;
    script_.pop_front();
    EXPECT_GE(v, min);
    EXPECT_LE(v, max);
    return v;
  }
  int RangeInt(int min, int max) override {
    if (script_.empty() && after_) return after_->RangeInt(min, max);
    EXPECT_FALSE(script_.empty()) << "an unscripted int draw";
    if (script_.empty()) return min;
    auto* i = std::get_if<Int>(&script_.front());
    EXPECT_NE(i, nullptr) << "an int drawn where the script has a float";
    int v = i ? i->value : min;
    script_.pop_front();
    EXPECT_GE(v, min);
    EXPECT_LE(v, max);
    return v;
  }
  size_t Left() const { return script_.size(); }

 private:
  std::deque<Draw> script_;
  std::optional<float> repeat_;
  match::RandomSource* after_ = nullptr;
};

}  // namespace match_test
