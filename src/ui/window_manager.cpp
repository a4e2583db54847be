#include "ui/window_manager.h"

#include "core/main_manager.h"
#include "ui/ui_manager.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void WindowManager::NickJoin_Open() {
  MainManager* mm = MainManager::MM();
  if (UIManager* ui = mm ? mm->UI.Get() : nullptr) ui->inLogin();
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
