/*
 * Switches the one linked window on or off, does nothing without a link, and offers the method by
 * name through a table built on first use.
 */
#include "ui/window_buttons.h"

void WindowOpen::Open() {
  if (Window) Window->SetActive(true);
}

const engine::MethodTable& WindowOpen::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<WindowOpen>().Add("Open", &WindowOpen::Open);
  return table;
}

void WindowClose::Close() {
  if (Window) Window->SetActive(false);
}

const engine::MethodTable& WindowClose::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<WindowClose>().Add("Close", &WindowClose::Close);
  return table;
}
