#include "ui/name_tag_view.h"

#include <algorithm>

void NameTagView::Sync() {
  if (!tag || !board) return;
  // A billboard shows one line: the tag's lines (level, name) side by side.
  board->text = tag->text;
  std::replace(board->text.begin(), board->text.end(), '\n', ' ');
  board->height = tag->characterSize * kHeightPerCharacterSize;
  board->color = {tag->colour.x, tag->colour.y, tag->colour.z, 1};
  // A billboard without text is a particle: an empty tag would show as a blank square.
  board->visible = !board->text.empty();
}

NameTagView& DrawNameTag(NameText3D& tag) {
  engine::GameObject& o = tag.gameObject();
  auto& view = o.AddComponent<NameTagView>();
  view.tag = &tag;
  view.board = &o.AddComponent<render::Billboard>();
  view.Sync();
  return view;
}
