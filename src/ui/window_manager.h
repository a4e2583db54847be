#pragma once
// Opens and closes the nickname, character and shop windows.
#include "platform/engine.h"

class WindowManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> NickJoin;    // the first-nickname window
  engine::Ref<engine::GameObject> CharWindow;  // character window
  engine::Ref<engine::GameObject> ShopWindow;  // shop page of the character window

  // The login screen with the first-nickname window alone on it.
  void NickJoin_Open();
  void NickJoin_Close();
  void Char_Open();  // the character page
  void Shop_Open();  // the shop page

  const engine::MethodTable& Methods() const override;
};
