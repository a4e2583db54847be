/*
 * Opens message boxes through the ui object and checks their layout, their button actions and how
 * they close. TextBoxB1 and TextBox2 give boxes with one and two buttons, while TextBox gives one
 * without, to which setButton can add up to three. A clicked box still exists until the next step,
 * so the tests run Steps(1) before asking Box() again. Sound plays add up within a test, so later
 * checks expect the running total.
 */
#include <gtest/gtest.h>

#include "support/game/ui_world.h"
#include "ui/ui_text_box.h"

namespace {

class Dialogs : public UiWorld {
 protected:
  // The newest box under the window panel.
  UI_TextBox* Box() {
    auto boxes = ui->WindowPanel->GetComponentsInChildren<UI_TextBox>(true);
    return boxes.empty() ? nullptr : boxes.back();
  }
  static engine::Vec3 At(const engine::Ref<widgets::Button>& b) { return b->gameObject().LocalPosition(); }
};

// The sizes follow integer division: the text is 350 - 350/9 = 312 wide and 200 - 200/3 = 134
// high. The title sits 15 above the top edge, at 200/2 + 15, and the button 10 below the bottom
// one.
TEST_F(Dialogs, OneButtonBoxIsLaidOutFromItsSize) {
  ui->TextBoxB1(350, 200, "loby_channel_enter");
  UI_TextBox* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->UL->Width(), 312);
  EXPECT_EQ(box->UL->Height(), 134);
  EXPECT_EQ(box->UL->FontSize(), 30);
  EXPECT_EQ(box->UTitle->Width(), 244);  // 350 x 0.7 is just below 245
  EXPECT_EQ(box->UTitle->gameObject().LocalPosition().y, 115);
  EXPECT_TRUE(box->UTitle->gameObject().ActiveSelf());
  EXPECT_EQ(box->UTT->Text(), hub->Lang->getLang("ui_window_alert"));
  EXPECT_EQ(At(box->UB1), (engine::Vec3{0, -110, 0}));
  EXPECT_EQ(box->UB1L->Text(), hub->Lang->getLang("ui_window_ok"));
  EXPECT_FALSE(box->UB2->gameObject().ActiveSelf());

  EXPECT_TRUE(box->MainB->Click());  // the body does nothing now
  Steps(1);
  ASSERT_EQ(Box(), box);
  EXPECT_EQ(PlaysOf("test/Button"), 0);
  EXPECT_TRUE(box->UB1->Click());
  Steps(1);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(PlaysOf("test/Button"), 1);
}

TEST_F(Dialogs, TwoButtonBoxPutsConfirmLeftAndRunsEachActionOnceWhileTheBoxStillExists) {
  int confirmed = 0;
  bool boxAliveInAction = false;
  ui->TextBox2(
      680, 300, "shop_upgrade_zombie_info", "OK", "Cancel",
      [&] {
        ++confirmed;
        boxAliveInAction = Box() != nullptr;
      },
      nullptr);
  UI_TextBox* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->UL->Width(), 605);
  EXPECT_EQ(box->UL->Height(), 200);
  EXPECT_EQ(box->UTitle->Width(), 475);
  EXPECT_EQ(box->UTitle->gameObject().LocalPosition().y, 165);
  EXPECT_EQ(box->UB1L->Text(), "Cancel");
  EXPECT_EQ(At(box->UB1), (engine::Vec3{90, -160, 0}));
  EXPECT_EQ(box->UB2L->Text(), "OK");
  EXPECT_EQ(At(box->UB2), (engine::Vec3{-90, -160, 0}));

  EXPECT_TRUE(box->UB2->Click());
  // Clicks still land on the closing box and return true, but they must run nothing: the action
  // and the sound both stay at one.
  EXPECT_TRUE(box->UB2->Click());  // a second tap in the same frame, before the box goes
  EXPECT_TRUE(box->UB1->Click());
  Steps(1);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(boxAliveInAction);
  EXPECT_EQ(PlaysOf("test/Button"), 1);

  confirmed = 0;
  ui->TextBox2(
      680, 300, "x", "OK", "Cancel", [&] { ++confirmed; }, nullptr);
  // Cancel was given no action, yet it still plays the sound and closes the box.
  EXPECT_TRUE(Box()->UB1->Click());
  Steps(1);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(PlaysOf("test/Button"), 2);
}

TEST_F(Dialogs, ABoxWithoutButtonsClosesOnATapOnItsBody) {
  ui->TextBox(400, 300, "hello");
  UI_TextBox* box = Box();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->UB1->gameObject().ActiveSelf());
  ASSERT_TRUE(widgets::Press(world, "UI/WindowPanel/TextBox/MainB"));
  Steps(1);
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(PlaysOf("test/Button"), 1);
}

// Buttons fill the row from right to left, 180 apart and centred on 0: two stand at 90 and -90,
// three at 180, 0 and -180.
TEST_F(Dialogs, AThirdButtonSpreadsTheRowAndAFourthIsIgnored) {
  ui->TextBox(600, 300, "three");
  UI_TextBox* box = Box();
  box->setButton("a", nullptr);
  box->setButton("b", nullptr);
  box->setButton("c", nullptr);
  box->setButton("d", nullptr);
  EXPECT_EQ(box->buttonCount, 3);
  EXPECT_EQ(At(box->UB1).x, 180);
  EXPECT_EQ(At(box->UB2).x, 0);
  EXPECT_EQ(At(box->UB3).x, -180);
  EXPECT_EQ(box->UB3L->Text(), "c");
  EXPECT_EQ(box->UB3->OnClickCount(), 2u);  // sound and close: no action given
  EXPECT_EQ(box->UB1->OnClickCount(), 2u);
  EXPECT_EQ(box->MainB->OnClickCount(), 0u);  // only the buttons close it
}

TEST_F(Dialogs, BoxesAreIndependentAndTheBackgroundKeepsItsMinimumSize) {
  ui->TextBoxB1(10, 10, "tiny");
  UI_TextBox* tiny = Box();
  ui->TextBoxB1(600, 250, "second");
  UI_TextBox* second = Box();
  ASSERT_NE(tiny, second);
  // The message fits the raised size, not the asked one.
  EXPECT_EQ(tiny->UL->Width(), tiny->UT->Width() - tiny->UT->Width() / 9);
  // Keeps the width check above meaningful, since that one compares the box only with itself.
  EXPECT_GT(tiny->UT->Width(), 10);
  EXPECT_TRUE(second->UB1->Click());
  Steps(1);
  EXPECT_EQ(Box(), tiny);
}

}  // namespace
