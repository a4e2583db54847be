/*
 * Fills the label from getLang(Key) once; an unknown key blanks it, a missing label or LangManager
 * changes nothing.
 */
#include "text/lang_label.h"

#include "core/main_manager.h"
#include "platform/widgets.h"
#include "text/lang_manager.h"

void LangLabel::Start() {
  auto* label = gameObject().GetComponent<widgets::Label>();
  LangManager* lang = MainManager::Get(&MainManager::Lang);
  if (label && lang) label->SetText(lang->getLang(Key));
}
