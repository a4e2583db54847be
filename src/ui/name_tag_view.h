#pragma once
// Draws an avatar's name tag: keeps the camera-facing text beside the tag in step with the
// tag's text and colour. The tag's object being off hides both.
#include "platform/render.h"
#include "ui/name_text_3d.h"

class NameTagView : public engine::Component {
 public:
  // How tall the tag's line is per unit of the tag's character size.
  static constexpr float kHeightPerCharacterSize = 3.5f;

  engine::Ref<NameText3D> tag;
  engine::Ref<render::Billboard> board;

  void Start() override { Sync(); }
  void LateUpdate() override { Sync(); }
  void Sync();
};

// Adds the text and its view beside the tag.
NameTagView& DrawNameTag(NameText3D& tag);
