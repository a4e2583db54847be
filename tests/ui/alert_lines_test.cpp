#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "platform/utf8.h"
#include "platform/window/widget_draw_list.h"
#include "support/game/ui_world.h"
#include "ui/limit_text.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_count_text.h"

namespace {

// Every code point is half the font size wide.
float HalfEm(std::string_view text, int size, bool) {
  return static_cast<float>(utf8::Length(text)) * static_cast<float>(size) * 0.5f;
}

class AlertLines : public UiWorld {
 protected:
  UI_AlertText& line() { return *ui->AlertText; }
  float alpha() { return line().UL->Alpha(); }
  int instances() { return line().RunningRoutines("AlertThread"); }
};

// Phases of one alert measured in physics steps.
struct Phases {
  int fadeIn = 0, hold = 0, fadeOut = 0;
};

TEST_F(AlertLines, OneAlertFadesInHoldsAndFadesOutWithItsBoost) {
  line().addText("[FFD9FA]Ready!", 4);
  EXPECT_EQ(line().UL->PlainText(), "Ready!");
  EXPECT_EQ(alpha(), 0);
  EXPECT_FLOAT_EQ(line().boost, 1.1f);
  Phases p;
  while (alpha() < 1) Steps(1), ++p.fadeIn;
  while (alpha() >= 1) Steps(1), ++p.hold;
  while (alpha() > 0) Steps(1), ++p.fadeOut;
  ++p.fadeOut;  // the step that reached zero
  // Fade-in 1 / (2 x 1.1) s, opaque until 1 s is left, fade-out over 1 / 1.1 s.
  EXPECT_NEAR(p.fadeIn * kStep, 0.45, 0.03);
  EXPECT_NEAR(p.hold * kStep, 2.7, 0.05);
  EXPECT_NEAR(p.fadeOut * kStep, 0.91, 0.03);
  EXPECT_NEAR((p.hold + p.fadeOut) * kStep, 4 / 1.1, 0.03);
  EXPECT_EQ(PlaysOf("test/AlertSound"), 1);
  EXPECT_FALSE(line().ss);
  Steps(1);
  EXPECT_EQ(instances(), 0);
}

TEST_F(AlertLines, ABurstRunsOneInstancePerCallAndBoostsByTheQueue) {
  line().addText("one", 2);
  line().addText("two", 2);
  line().addText("three", 2);
  // The two later calls each ran a fade-in step of the first alert at once.
  EXPECT_NEAR(alpha(), 2 * 2 * kStep * 1.1, 1e-5);
  EXPECT_EQ(line().Q.size(), 2u);
  EXPECT_EQ(instances(), 3);
  std::vector<std::pair<std::string, float>> taken{{"one", line().boost}};
  int steps = 0;
  while (line().ss && steps < 1000) {
    Steps(1), ++steps;
    std::string text = line().UL->PlainText();
    if (text != taken.back().first) taken.push_back({text, line().boost});
  }
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_FLOAT_EQ(taken[0].second, 1.1f);
  EXPECT_EQ(taken[1].first, "two");
  EXPECT_FLOAT_EQ(taken[1].second, 1.2f);
  EXPECT_FLOAT_EQ(taken[2].second, 1.1f);
  // Three instances advance three steps per physics step: well under the 3 x 2 s of one.
  EXPECT_LT(steps * kStep, 2.5);
  Steps(1);
  EXPECT_EQ(instances(), 0);
  EXPECT_EQ(PlaysOf("test/AlertSound"), 3);
}

TEST_F(AlertLines, BoostIsCappedAtTwo) {
  for (int i = 0; i < 13; ++i) line().addText("m" + std::to_string(i), 1);
  while (line().UL->PlainText() == "m0") Steps(1);
  EXPECT_EQ(line().Q.size(), 11u);  // twelve were waiting when m1 was taken
  EXPECT_FLOAT_EQ(line().boost, 2.0f);
}

TEST_F(AlertLines, ABlankStayingAlertEmptiesTheLineAfterTheRunningOne) {
  UI_AlertText& second = *ui->AlertText2;
  second.addText("game_wait", 2);
  Steps(10);
  second.addDontVisibleText(" ", 1);
  while (second.UL->Text() != " ") Steps(1);
  Steps(100);
  EXPECT_EQ(second.UL->Text(), " ");
  EXPECT_EQ(second.UL->Alpha(), 1);  // stays, showing nothing
  EXPECT_FALSE(second.ss);
  EXPECT_EQ(second.RunningRoutines("AlertThread"), 0);
  second.addText("next", 1);
  EXPECT_EQ(second.UL->Alpha(), 0);  // the next alert replaces it
}

TEST_F(AlertLines, AShortAlertHoldsAtItsRemainingTime) {
  line().addText("short", 0.5f);
  while (!line().view) Steps(1);
  Steps(1);
  EXPECT_NEAR(alpha(), 0.5 - kStep * 1.1, 1e-4);
}

TEST_F(AlertLines, DisAlretClearsEverythingAtOnce) {
  line().addText("a", 3);
  line().addText("b", 3);
  Steps(5);
  line().DisAlret();
  EXPECT_TRUE(line().Q.empty());
  EXPECT_EQ(alpha(), 0);
  EXPECT_EQ(instances(), 0);
}

TEST_F(AlertLines, AMessageQueuedBeforeTheLinesFirstFrameIsShown) {
  auto& obj = world.CreateObject("Line");
  obj.AddComponent<widgets::Label>();
  auto& fresh = obj.AddComponent<UI_AlertText>();  // awake now, first frame still to come
  fresh.addText("early", 2);
  Steps(1);
  EXPECT_EQ(fresh.UL->PlainText(), "early");
}

// Every line of a text with line breaks is drawn, on each of the three lines, as the window
// draws the frame.
TEST_F(AlertLines, ATwoLineTextIsDrawnOnTwoLines) {
  std::string text = hub->Lang->getLang("serverdisconnect");
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  std::string first = text.substr(0, text.find('\n')), second = text.substr(text.find('\n') + 1);
  for (UI_AlertText* alert : {ui->AlertText.Get(), ui->AlertText2.Get(), ui->TopInfoText.Get()}) {
    alert->addText(text, 7);
    while (alert->UL->Alpha() < 1) Steps(1);
    widgets::Rect area = alert->UL->ScreenRect();
    // The text runs inside the line's rectangle, gathered into rows from the top.
    std::map<float, std::string, std::greater<>> rows;
    for (const window::DrawItem& item : window::BuildDrawList(world, HalfEm)) {
      float middle = item.rect.y + item.rect.height / 2;
      if (item.kind == window::DrawItem::Kind::Text && middle > area.y && middle < area.y + area.height)
        rows[item.rect.y] += item.text;
    }
    std::vector<std::string> drawn;
    for (auto& [y, row] : rows) drawn.push_back(row);
    EXPECT_EQ(drawn, (std::vector<std::string>{first, second})) << alert->gameObject().Name();
    alert->DisAlret();
  }
}

// ---- countdown -------------------------------------------------------------------------

class Countdown : public UiWorld {};

struct CountCase {
  double ahead;            // end time minus network time
  int count;               // the count it sets
  std::vector<int> shown;  // the numbers shown, one second apart; empty: no countdown
};

TEST_F(Countdown, StartsOnlyFromTwoToNinetyNineSecondsAndShowsEachSecondDownToOne) {
  const CountCase cases[] = {
      {11.9, 11, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {2.5, 2, {1}},
      {1.5, 1, {}},
      {100.2, 100, {}},
      {-3.5, -3, {}},  // truncated toward zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ahead);
    UI_CountText& count = *ui->CountText;
    count.countstart = false;
    count.UL->SetText(" ");
    mixer->ClearPlays();
    // End times are whole network seconds: wait for the moment c.ahead before one.
    int end = static_cast<int>(std::ceil(net->Time() + std::max(c.ahead, 0.0))) + 1;
    for (double left = end - c.ahead - net->Time(); left > 1e-9; left = end - c.ahead - net->Time())
      world.Step(std::min(left, 0.2));
    count.setCountTimestamp(end);
    // A countdown that starts has already ticked once.
    EXPECT_EQ(count.count, c.shown.empty() ? c.count : c.count - 1);
    std::vector<int> shown;
    for (int s = 0; s < 15 && count.countstart; ++s) {
      shown.push_back(std::stoi(count.UL->Text()));
      world.RunFor(1.0);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(count.UL->Text(), " ");
    EXPECT_EQ(PlaysOf("test/CountSound"), static_cast<int>(c.shown.size()) + (c.shown.empty() ? 0 : 1));
  }
  for (auto& p : mixer->Plays()) {
    if (p.clip == "test/CountSound") {
      EXPECT_FLOAT_EQ(p.volume, 0.6f);
    }
  }
}

TEST_F(Countdown, AnOutOfRangeTimestampRetargetsARunningCountdown) {
  UI_CountText& count = *ui->CountText;
  // count 1 or 0: too short to start; the earliest end time (found by fuzzing the phases'
  // creation data: the next tick counted below int).
  for (int ahead : {1, std::numeric_limits<int>::min()}) {
    count.setCountTimestamp(static_cast<int>(net->Time()) + 20);
    world.RunFor(2.0);
    ASSERT_TRUE(count.countstart);
    count.setCountTimestamp(ahead < 0 ? ahead : static_cast<int>(net->Time()) + ahead);
    world.RunFor(1.0);
    EXPECT_FALSE(count.countstart) << ahead;
    EXPECT_EQ(count.UL->Text(), " ") << ahead;
  }
}

TEST_F(Countdown, DontCountEndsAtTheNextTickWithOneMoreSound) {
  UI_CountText& count = *ui->CountText;
  count.setCountTimestamp(static_cast<int>(net->Time()) + 30);
  world.RunFor(0.5);
  int sounds = PlaysOf("test/CountSound");
  count.dontCount();
  world.RunFor(1.0);
  EXPECT_EQ(PlaysOf("test/CountSound"), sounds + 1);
  EXPECT_EQ(count.UL->Text(), " ");
  world.RunFor(1.0);  // the routine finds the countdown over after its wait
  EXPECT_EQ(count.RunningRoutines("CountThread"), 0);
  EXPECT_EQ(PlaysOf("test/CountSound"), sounds + 1);
}

// ---- the pulse labels --------------------------------------------------------------------

class Pulse : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    ui->GamePanel->SetActive(true);
  }
  LimitText& limit() { return *ui->HumanLimit; }
  float scale() { return limit().UL->gameObject().LocalScale().x; }
};

TEST_F(Pulse, PulsesOncePerNewValueAndShrinksBackInAboutTwoThirdsOfASecond) {
  limit().setText(7);
  EXPECT_EQ(limit().UL->Text(), "7");
  EXPECT_GT(scale(), 1.6f);
  int steps = 0;
  while (scale() != 1.0f && steps < 100) Steps(1), ++steps;
  EXPECT_NEAR(steps * kStep, 0.67, 0.05);
  limit().setText(7);  // the same value: no pulse
  EXPECT_EQ(scale(), 1.0f);

  limit().setText(6);
  Steps(15);  // 0.3 s into the shrink
  limit().setText(5);
  EXPECT_NEAR(scale(), 1.65f - kStep, 1e-5);  // back to 1.65, first shrink step done at once
  EXPECT_EQ(limit().RunningRoutines("thr"), 1);
}

TEST_F(Pulse, AHiddenLabelIgnoresNewValues) {
  limit().setText(3);
  limit().UL->gameObject().SetActive(false);
  limit().setText(9);
  EXPECT_EQ(limit().UL->Text(), "3");
  EXPECT_EQ(limit().last, 3);
}

}  // namespace
