// Every screen as a player sees it, in each language: no two shown controls overlap, and
// every caption sits on one line of its button at a readable size. Captions are measured
// with the window's own font when one is installed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/controll_manager.h"
#include "controls/joystick.h"
#include "platform/utf8.h"
#include "platform/window/font_locator.h"
#include "platform/window/input_router.h"
#include "platform/window/text_raster.h"
#include "platform/window/widget_draw_list.h"
#include "support/game/avatar_world.h"
#include "text/lang_manager.h"
#include "text/texts.h"
#include "ui/ui_alert_text.h"
#include "ui/ui_count_text.h"
#include "ui/ui_manager.h"
#include "ui/ui_screen_reward.h"
#include "ui/window_layer.h"
#include "ui/window_manager.h"

namespace avatar_test {
namespace {

constexpr int kSmallestCaption = 16;  // reference pixels

bool Overlap(widgets::Rect a, widgets::Rect b) {
  const float slack = 0.5f;  // edges may touch
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

bool Control(widgets::Widget* w) {
  return dynamic_cast<widgets::Button*>(w) || dynamic_cast<widgets::Input*>(w) || dynamic_cast<widgets::Toggle*>(w) ||
         dynamic_cast<widgets::Slider*>(w) || dynamic_cast<widgets::TextList*>(w) ||
         dynamic_cast<widgets::PopupList*>(w);
}

struct Shown {
  std::string path;
  widgets::Rect rect;
  widgets::Widget* widget;
};

std::string PathOf(const engine::GameObject& o) { return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name(); }

class ScreenLayout : public AvatarWorld, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    AvatarWorld::SetUp();
    if (HasFatalFailure()) return;
    std::string font = window::FindFont("");
    if (!font.empty()) raster_ = std::make_unique<window::TextRaster>(font);
    if (hub()->Lang->LangType != GetParam()) {
      switch (GetParam()) {
        case text::kKorean:
          hub()->Lang->setKR();
          break;
        case text::kJapanese:
          hub()->Lang->setJP();
          break;
        default:
          hub()->Lang->setUS();
          break;
      }
      Frames(2);
      ASSERT_TRUE(
          RunUntil([&] { return hub() && hub()->Server->Connected && net().InRoom() && hub()->Map->CurruntMap; }, 8));
    }
    ASSERT_EQ(hub()->Lang->LangType, GetParam());
    // Online, as most players are: the chat shows (offline play hides it), and so do the
    // free-coin buttons whenever a video is ready.
    ui().Chat->gameObject().SetActive(true);
    ui().ChatInput->gameObject().SetActive(true);
    for (const char* ad : {"UI/LobyPanel/ADButton", "UI/GamePanel/ADButton"}) world->Find(ad)->SetActive(true);
    Frames(2);
  }

  float Measure(std::string_view text, int size, bool bold) {
    if (raster_ && raster_->HasFont())
      if (auto s = raster_->Size(text, size, bold)) return static_cast<float>(s->first);
    // No font: wide characters a full em, the others a little over half.
    float w = 0;
    for (const auto& c : utf8::Decode(text)) w += static_cast<float>(size) * (c.value >= 0x1100 ? 1.0f : 0.6f);
    return w;
  }

  // The controls a player sees and can reach: those under an open window are covered.
  std::vector<Shown> ShownControls() {
    std::vector<WindowLayer*> open = WindowLayer::OpenWindows(*world);
    std::vector<Shown> out;
    for (const window::VisibleWidget& v : window::VisibleWidgets(*world)) {
      engine::GameObject& o = v.widget->gameObject();
      bool stick = o.Parent() && o.Parent()->GetComponent<Joystick>() && o.Name() == "Pad";
      if (!Control(v.widget) && !stick) continue;
      if (o.GetComponent<WindowLayer>() || o.Name() == "MainB") continue;  // faces that only stop taps
      widgets::Rect r = v.widget->ScreenRect();
      bool covered = false;
      for (WindowLayer* w : open) {
        bool inside = &o == &w->gameObject() || o.IsChildOf(&w->gameObject());
        auto* face = w->gameObject().GetComponent<widgets::Group>();
        if (!inside && v.depth < w->BandDepth() && face && Overlap(face->ScreenRect(), r)) covered = true;
      }
      if (!covered) out.push_back({PathOf(o), r, v.widget});
    }
    return out;
  }

  void ExpectReadable(const std::string& state) {
    SCOPED_TRACE(state);
    std::vector<Shown> shown = ShownControls();
    EXPECT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const engine::GameObject& a = shown[i].widget->gameObject();
        const engine::GameObject& b = shown[j].widget->gameObject();
        if (a.IsChildOf(&b) || b.IsChildOf(&a)) continue;  // a part of the other (a list's scroll bar)
        EXPECT_FALSE(Overlap(shown[i].rect, shown[j].rect)) << shown[i].path << " and " << shown[j].path;
      }
    window::MeasureText measure = [this](std::string_view t, int s, bool b) { return Measure(t, s, b); };
    for (const Shown& s : shown) {
      if (!dynamic_cast<widgets::Button*>(s.widget) && !dynamic_cast<widgets::Toggle*>(s.widget)) continue;
      engine::GameObject* caption = s.widget->gameObject().Find("Label");
      auto* label = caption ? caption->GetComponent<widgets::Label>() : nullptr;
      if (!label || !label->Visible() || label->PlainText().empty()) continue;
      std::vector<window::DrawItem> runs = window::LayoutLabel(*label, measure, 1);
      ASSERT_FALSE(runs.empty()) << s.path;
      for (const window::DrawItem& run : runs) {
        EXPECT_FLOAT_EQ(run.rect.y, runs[0].rect.y) << s.path << ": \"" << label->PlainText() << "\" breaks";
        EXPECT_GE(run.fontSize, kSmallestCaption) << s.path << ": \"" << label->PlainText() << "\" is tiny";
      }
    }
  }

  void Side(int panel) {
    ui().inGame();
    hub()->Controll->setJoystic(panel);
    if (panel != ControllManager::kSpectorPanel) ui().HP->gameObject().SetActive(true);
    Frames(1);
  }
  UIManager& ui() { return *hub()->UI; }
  WindowManager& windows() { return *hub()->UI->Window; }

  std::unique_ptr<window::TextRaster> raster_;
};

TEST_P(ScreenLayout, NoTwoControlsOverlapAndEveryCaptionFitsOnOneLine) {
  windows().NickJoin_Open();
  Frames(1);
  ExpectReadable("login with the first-name window");
  windows().NickJoin_Close();
  ui().inLoby();
  Frames(1);
  ExpectReadable("lobby");

  engine::GameObject& change = *world->Find("UI/Window/NickChangeWindow");
  const std::vector<std::pair<const char*, std::function<void()>>> windowsShown = {
      {"character window", [&] { windows().Char_Open(); }},
      {"shop", [&] { windows().Shop_Open(); }},
      {"change window over the shop", [&] { windows().Shop_Open(), change.SetActive(true); }},
      {"channel window", [&] { ui().ChannelWindow->SetActive(true); }},
      {"server window", [&] { ui().ServerWindow->SetActive(true); }},
      {"option window", [&] { ui().OpotionWindow->SetActive(true); }},
  };
  for (const auto& [name, open] : windowsShown) {
    open();
    Frames(1);
    ExpectReadable(name);
    for (engine::GameObject* w : {windows().CharWindow.Get(), &change, ui().ChannelWindow.Get(),
                                  ui().ServerWindow.Get(), ui().OpotionWindow.Get()})
      w->SetActive(false);
  }

  Side(ControllManager::kHumanPanel);
  ExpectReadable("waiting in the match");
  ui().CountText->gameObject().GetComponent<widgets::Label>()->SetText("3");
  ExpectReadable("ready, with the countdown");
  ExpectReadable("play as a survivor");
  Side(ControllManager::kZombiePanel);
  ExpectReadable("play as a zombie");
  Side(ControllManager::kSpectorPanel);
  ExpectReadable("spectating");
  ui().AlertText->addText("The zombies win", 5);
  Frames(2);
  ExpectReadable("end of the round");
}

// The ready countdown stands clear of the player's avatar and its name tag, which the side
// view keeps just below the middle of the screen.
TEST_P(ScreenLayout, TheCountdownLeavesTheAvatarAndItsTagFree) {
  widgets::Rect count = ui().CountText->gameObject().GetComponent<widgets::Label>()->ScreenRect();
  widgets::Rect middle{-130, -200, 260, 195};  // from the feet to the top of the tag
  EXPECT_FALSE(Overlap(count, middle));
}

// The wait's line ("Game is waiting") shows while the countdown runs: the two stand apart, and
// that line apart from the other alert lines, which it may show with.
TEST_P(ScreenLayout, TheCountdownAndTheAlertLinesStandApart) {
  widgets::Rect count = ui().CountText->gameObject().GetComponent<widgets::Label>()->ScreenRect();
  widgets::Rect second = ui().AlertText2->UL->ScreenRect();
  EXPECT_FALSE(Overlap(count, second));
  EXPECT_FALSE(Overlap(second, ui().AlertText->UL->ScreenRect()));
  EXPECT_FALSE(Overlap(second, ui().TopInfoText->UL->ScreenRect()));
}

// On the end screen the reward strip leaves the winners' line readable.
TEST_P(ScreenLayout, TheRoundsRewardLeavesTheWinnersLineFree) {
  engine::GameObject* reward =
      world->Instantiate(*world->LoadPrefab(UI_ScreenReward::kGamePath), ui().WindowPanel.Get());
  ASSERT_NE(reward, nullptr);
  widgets::Rect strip = reward->GetComponent<widgets::Group>()->ScreenRect();
  EXPECT_FALSE(Overlap(strip, ui().AlertText->UL->ScreenRect()));
  EXPECT_FALSE(Overlap(strip, ui().TopInfoText->UL->ScreenRect()));
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenLayout, ::testing::Values(text::kKorean, text::kEnglish, text::kJapanese),
                         [](const auto& language) {
                           return std::string(language.param == text::kKorean    ? "ko"
                                              : language.param == text::kEnglish ? "en"
                                                                                 : "ja");
                         });

}  // namespace
}  // namespace avatar_test
