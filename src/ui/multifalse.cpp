/*
 * Switches multi-line off at each enable; objects without a label are skipped.
 */
#include "ui/multifalse.h"

#include "platform/widgets.h"

void Multifalse::OnEnable() {
  if (auto* label = gameObject().GetComponent<widgets::Label>()) label->SetMultiLine(false);
}
