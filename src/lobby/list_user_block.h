#pragma once
// The block pop-up: the other players who entered the match, one entry each; choosing one
// blocks or unblocks that player's chat, and the block list is saved. Each entry stands for
// the presence it was made for, so a choice toggles exactly that player: never the own
// presence, never the heading, whatever the names hold.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/widgets.h"

class JoinPlayer;

class ListUserBlock : public engine::Component {
 public:
  static constexpr size_t kMaxBlocked = 16;

  engine::Ref<widgets::PopupList> UP;

  // Fills and opens the pop-up each time the object is switched on.
  void OnEnable() override;
  // The pop-up's selection handler with the chosen entry's text; switches the object off.
  void Block(const std::string& name);
  // s cut at every ':' (empty pieces kept).
  static std::vector<std::string> getSplit(const std::string& s);

  const engine::MethodTable& Methods() const override;

 private:
  struct Entry {
    std::string text;
    engine::Ref<JoinPlayer> presence;
  };
  void Toggle(JoinPlayer& presence);
  std::vector<Entry> entries_;
};
