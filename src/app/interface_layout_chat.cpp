#include "app/interface_layout_parts.h"
#include "app/screen_placement.h"
#include "lobby/list_user_block.h"
#include "ui/chat_text.h"
#include "ui/ui_manager.h"

namespace app::layout {
namespace {

// A small button's picture at its left, its caption moved right beside it.
void IconBeforeCaption(Layout& l, widgets::Button& button, float width, const std::string& sprite) {
  constexpr float kIcon = 26, kPad = 8;
  l.Sprite("Icon", button.gameObject(), -width / 2 + kPad + kIcon / 2, 0, kIcon, kIcon, sprite, button.Depth() + 2);
  if (GameObject* caption = button.gameObject().Find("Label")) {
    caption->SetLocalPosition({(kIcon + kPad) / 2, 0, 0});
    caption->GetComponent<widgets::Label>()->SetSize(width - kIcon - 3 * kPad, 30);
  }
}

}  // namespace

// The chat panel's centre on each screen.
constexpr engine::Vec3 kChatInLobby{-465, -75, 0};
constexpr engine::Vec3 kChatInMatch{-465, 170, 0};

// The chat keeps to the left column: in the lobby between the player list and the bottom
// row of buttons, in the match above the stick. From the top: its two buttons, the lines
// with their scroll bar, the input.
void BuildChat(Layout& l, GameObject& ui, UIManager& m) {
  constexpr int kWidth = 330, kListHeight = 150, kRowHeight = 40;
  GameObject& chat = l.Panel("ChatPanel", &ui, kChatInLobby.x, kChatInLobby.y, kWidth, 240, kScreenDepth);
  auto& placement = chat.AddComponent<ScreenPlacement>();
  placement.GamePanel = m.GamePanel;
  placement.inLobby = kChatInLobby;
  placement.inMatch = kChatInMatch;
  auto& list = l.Object("Chat", &chat, -8, 0).AddComponent<widgets::TextList>();
  list.SetSize(kWidth - 16, kListHeight);
  list.SetVisibleLineCount(6);
  list.SetDepth(kScreenDepth + 1);
  // The scroll bar belongs to the list: switching the chat list off hides it too.
  auto& slider =
      l.Slider("ChatSlider", list.gameObject(), kWidth / 2 + 1, 0, 12, kListHeight, kScreenDepth + 1, "scroll_thumb");
  list.SetScrollBar(&slider);
  auto& input = l.Input("ChatInput", chat, 0, -100, kWidth, 36, kScreenDepth + 1);
  input.SetCharacterLimit(chat::kMaxLineChars);
  input.AddOnSubmit(widgets::Action::Method(m, "sendChat"));
  auto& close = l.Button("ChatClose", chat, 75, 100, 140, kRowHeight, kScreenDepth + 2, "loby_button_chat");
  close.AddOnClick(widgets::Action::Method(m, "ChatClose"));
  IconBeforeCaption(l, close, 140, "icon_chat");
  m.Chat = &list;
  m.ChatSlider = &slider;
  m.ChatInput = &input;

  // The block pop-up opens from its button, over the lines, and closes itself after a choice.
  GameObject& block = l.Object("ListUserBlock", &chat, 0, 55);
  auto& popup = block.AddComponent<widgets::PopupList>();
  popup.SetSize(kWidth - 30, kRowHeight);
  popup.SetDepth(kWindowDepth);
  auto& blocker = block.AddComponent<ListUserBlock>();
  blocker.UP = &popup;
  popup.AddOnChange(widgets::Action::Method(blocker, "Block"));
  block.SetActive(false);
  auto& blockButton = l.Button("BlockButton", chat, -80, 100, 140, kRowHeight, kScreenDepth + 2, "loby_button_block");
  IconBeforeCaption(l, blockButton, 140, "icon_block");
  l.Opens(blockButton, block);
}

}  // namespace app::layout
