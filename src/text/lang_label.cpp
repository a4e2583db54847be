#include "text/lang_label.h"

#include "core/main_manager.h"
#include "platform/widgets.h"
#include "text/lang_manager.h"

void LangLabel::Start() {
  auto* label = gameObject().GetComponent<widgets::Label>();
  MainManager* hub = MainManager::MM();
  if (!label || !hub || !hub->Lang) return;
  label->SetText(hub->Lang->getLang(Key));
}
