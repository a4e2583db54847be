#pragma once
// A dialog box: a framed text with a title bar and up to three buttons (resource
// "UI/TextBox"). Created fresh for one dialog and destroyed when it closes.
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/widgets.h"

class UI_TextBox : public engine::Component {
 public:
  using ButtonAction = std::function<void()>;

  // Built by the resource "UI/TextBox".
  engine::Ref<widgets::Sprite> UT;  // background; its size is the dialog's size
  engine::Ref<widgets::Label> UL;   // message
  engine::Ref<widgets::Button> UB1, UB2, UB3;
  engine::Ref<widgets::Label> UB1L, UB2L, UB3L;
  engine::Ref<widgets::Texture> UTitle;  // title bar
  engine::Ref<widgets::Label> UTT;       // title text
  engine::Ref<widgets::Button> MainB;    // the body: closes a box without buttons
  int buttonCount = 0;

  // Size w x h, font size f, text t.
  void setBox(int w, int h, int f, std::string t);
  // Hides every button and the title; a tap on the body closes the box.
  void Clear();
  void setTitle(std::string title);
  // Adds the next button (at most three): a tap plays the button sound, runs ed and closes.
  void setButton(std::string bname, ButtonAction ed);

 private:
  void AddCloseActions(widgets::Button& b, ButtonAction ed);
  bool closing_ = false;  // a button or the body has closed it; it goes at the end of the frame
};
