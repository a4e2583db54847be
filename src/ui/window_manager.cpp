/*
 * Switches the linked windows on and off and offers four of these moves by name in the method
 * table. The character and shop pages share one window, so opening either switches CharWindow on,
 * and only ShopWindow's state tells them apart.
 */
#include "ui/window_manager.h"

#include "core/main_manager.h"
#include "ui/ui_manager.h"

using engine::SetActive;

void WindowManager::NickJoin_Open() {
  // Without a UIManager the nickname window still opens.
  if (UIManager* ui = MainManager::Get(&MainManager::UI)) ui->inLogin();
  SetActive(NickJoin, true);
}

void WindowManager::NickJoin_Close() { SetActive(NickJoin, false); }

void WindowManager::Char_Open() {
  SetActive(CharWindow, true);
  SetActive(ShopWindow, false);
}

void WindowManager::Shop_Open() {
  SetActive(CharWindow, true);
  SetActive(ShopWindow, true);
}

const engine::MethodTable& WindowManager::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<WindowManager>()
                                               .Add("NickJoin_Open", &WindowManager::NickJoin_Open)
                                               .Add("NickJoin_Close", &WindowManager::NickJoin_Close)
                                               .Add("Char_Open", &WindowManager::Char_Open)
                                               .Add("Shop_Open", &WindowManager::Shop_Open);
  return table;
}
