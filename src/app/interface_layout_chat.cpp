#include "app/interface_layout_parts.h"

#include "ui/chat_text.h"
#include "lobby/list_user_block.h"
#include "ui/ui_manager.h"

namespace app::layout {
namespace {

// A small button's picture at its left, its caption moved right beside it.
void IconBeforeCaption(Layout& l, widgets::Button& button, const std::string& sprite) {
  l.Sprite("Icon", button.gameObject(), -34, 0, 26, 26, sprite, button.Depth() + 2);
  if (GameObject* caption = button.gameObject().Find("Label")) {
    caption->SetLocalPosition({12, 0, 0});
    caption->GetComponent<widgets::Label>()->SetSize(70, 30);
  }
}

}  // namespace

void BuildChat(Layout& l, GameObject& ui, UIManager& m) {
  GameObject& chat = l.Panel("ChatPanel", &ui, -420, -130, 420, 300, kScreenDepth);
  auto& list = l.Object("Chat", &chat, 0, 20).AddComponent<widgets::TextList>();
  list.SetSize(400, 220);
  list.SetVisibleLineCount(8);
  list.SetDepth(kScreenDepth + 1);
  // The scroll bar belongs to the list: switching the chat list off hides it too.
  auto& slider = l.Slider("ChatSlider", list.gameObject(), 205, 0, 12, 220, kScreenDepth + 1, "scroll_thumb");
  list.SetScrollBar(&slider);
  auto& input = l.Input("ChatInput", chat, 0, -120, 400, 40, kScreenDepth + 1);
  input.SetCharacterLimit(chat::kMaxLineChars);
  input.AddOnSubmit(widgets::Action::Method(m, "sendChat"));
  auto& close = l.Button("ChatClose", chat, 175, 140, 100, 40, kScreenDepth + 2, "loby_button_chat");
  close.AddOnClick(widgets::Action::Method(m, "ChatClose"));
  IconBeforeCaption(l, close, "icon_chat");
  m.Chat = &list;
  m.ChatSlider = &slider;
  m.ChatInput = &input;

  // The block pop-up opens from its button and closes itself after a choice.
  GameObject& block = l.Object("ListUserBlock", &chat, 60, 140);
  auto& popup = block.AddComponent<widgets::PopupList>();
  popup.SetSize(300, 40);
  popup.SetDepth(kWindowDepth);
  auto& blocker = block.AddComponent<ListUserBlock>();
  blocker.UP = &popup;
  popup.AddOnChange(widgets::Action::Method(blocker, "Block"));
  block.SetActive(false);
  auto& blockButton = l.Button("BlockButton", chat, 70, 140, 100, 40, kScreenDepth + 2, "loby_button_block");
  IconBeforeCaption(l, blockButton, "icon_block");
  l.Opens(blockButton, block);
}

}  // namespace app::layout
