/*
 * Passes a caller's text to the label, also through the method table; without a label it is
 * dropped.
 */
#include "ui/infowindow.h"

void Infowindow::setWindow(std::string s) {
  if (label) label->SetText(std::move(s));
}

const engine::MethodTable& Infowindow::Methods() const {
  static const engine::MethodTable table =
      engine::MethodTable::Of<Infowindow>().Add("setWindow", &Infowindow::setWindow);
  return table;
}
