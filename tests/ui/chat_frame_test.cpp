// The chat of the screen frame: system lines, the scroll rule and the chat switch.
#include <gtest/gtest.h>

#include "support/game/ui_world.h"

namespace {

class ChatFrame : public UiWorld {};

// While the slider is away from the newest end, at value 1, each system line raises chatslide by
// one and leaves the slider alone. The fifth line resets the count to 0 and moves the slider to 1.
TEST_F(ChatFrame, APlayerScrolledAwayIsBroughtBackAfterFiveLines) {
  ui->SystemMessageChat("hello");
  EXPECT_EQ(ui->Chat->Lines().back(), "[D1B2FF]hello");
  EXPECT_EQ(ui->chatslide, 0) << "at the newest lines nothing counts";
  ui->ChatSlider->Drag(0.25f);
  for (int i = 1; i <= 4; ++i) {
    ui->SystemMessageChat("line");
    EXPECT_EQ(ui->chatslide, i);
    EXPECT_FLOAT_EQ(ui->ChatSlider->Value(), 0.25f);
  }
  ui->SystemMessageChat("fifth");
  EXPECT_EQ(ui->chatslide, 0);
  EXPECT_FLOAT_EQ(ui->ChatSlider->Value(), 1);
  ui->sendChat("not in the match: not sent");
  EXPECT_EQ(ui->Chat->Lines().back(), "[D1B2FF]fifth");
  EXPECT_EQ(ui->ChatInput->Value(), "");
}

TEST_F(ChatFrame, TheSwitchTurnsTheListAndTheInputOffAndOnTogether) {
  // Starts the two out of step. The list's state decides for both: toggling each separately would
  // turn the input on here.
  ui->ChatInput->gameObject().SetActive(false);
  ui->ChatClose();  // the list was on: both off
  EXPECT_FALSE(ui->Chat->gameObject().ActiveSelf());
  EXPECT_FALSE(ui->ChatInput->gameObject().ActiveSelf());
  ui->ChatClose();
  EXPECT_TRUE(ui->Chat->gameObject().ActiveSelf());
  EXPECT_TRUE(ui->ChatInput->gameObject().ActiveSelf());
}

}  // namespace
