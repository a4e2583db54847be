/*
 * Draws a stage at random and writes it as layout text, working out piece positions from the
 * anchors in the piece resources. ChooseStage fixes type, floors and width; DescribeStage then
 * goes up floor by floor, drawing pieces, reading their anchors and writing a row, and closes with
 * the roof. The draws share one generator, so changing their order changes the stage that a given
 * generator state yields.
 */
#include "world/stage_builder.h"

#include "core/static_manager.h"
#include "world/layout_number.h"
#include "world/map_item.h"
#include "world/stage_resources.h"

namespace {

// The anchors of a piece read from its resource without placing it.
struct PieceAnchors {
  engine::Vec3 left, right, downFloor;
  bool hasDown = false;
};

std::optional<PieceAnchors> ReadAnchors(const engine::World& world, const std::string& path) {
  const engine::Prefab* prefab = world.LoadPrefab(path);
  const MapItem* item = prefab ? prefab->Read().GetComponent<MapItem>() : nullptr;
  if (!item || !item->Left || !item->Right || !item->DownFloor) {
    engine::LogError("stage builder: piece \"", path, "\" is missing or lacks its anchors");
    return std::nullopt;
  }
  // Local positions serve as offsets from the piece's root, since BuildPiece hangs the parts
  // directly under it.
  return PieceAnchors{item->Left->LocalPosition(), item->Right->LocalPosition(), item->DownFloor->LocalPosition(),
                      static_cast<bool>(item->Down)};
}

// The sure cell opens whenever its piece can; the others with chance 1/3. The draw is made
// only for a piece with an opening outside the sure cell.
int DownFlag(engine::Random& rng, const PieceAnchors& piece, int index, int sureCell) {
  if (!piece.hasDown) return 0;
  return index == sureCell || rng.Range(0, 3) == 0 ? 1 : 0;
}

std::string Cell(int piece, float x, float y) {
  return FormatLayoutInt(piece) + ":" + FormatLayoutFloat(x) + ":" + FormatLayoutFloat(y);
}

}  // namespace

int PieceCountOf(int stageType) {
  switch (stageType) {
    case 0:
      return StaticManager::Map_Count0;
    case 1:
      return StaticManager::Map_Count1;
    case 2:
      return StaticManager::Map_Count2;
    case 3:
      return StaticManager::Map_Count3;
    default:
      return 0;
  }
}

StageShape ChooseStage(engine::Random& rng, int n) {
  static constexpr int kTypeByDraw[] = {0, 1, 0, 0, 2, 3};
  StageShape shape;
  // Up to 6 players the last entry is out of reach: type 0 has 3 chances in 5, types 1 and 2 one
  // each. From 7 on, type 3 joins with 1 in 6.
  shape.type = kTypeByDraw[rng.Range(0, n <= 6 ? 5 : 6)];
  int v = StaticManager::Map_Vertical_Count;
  int h = StaticManager::Map_Horizontal_Count;
  // With 8 players a wide stage has one floor less and one piece more than the base counts, a
  // narrow one exactly the base counts.
  if (rng.Range(0, 2) == 0) {  // wide
    h += 1;
    if (n <= 5)
      v -= 2;
    else if (n <= 11)
      v -= 1;
  } else {  // narrow
    if (n <= 4)
      v -= 1;
    else if (n >= 10)
      v += 1;
  }
  shape.floors = v;
  shape.width = h;
  return shape;
}

std::optional<std::string> DescribeStage(const engine::World& world, engine::Random& rng, const StageShape& shape) {
  const int count = PieceCountOf(shape.type);
  std::string text =
      FormatLayoutInt(shape.type) + ":" + FormatLayoutInt(shape.floors) + ":" + FormatLayoutInt(shape.width) + "@";
  for (int i = 0; i < shape.floors; ++i) {
    const float c = 3.0f * static_cast<float>(i);
    // Piece 0 is the roof, so floors draw from 1 to count - 1. Three are drawn and read whatever
    // the width, so a bad resource fails the stage even for a cell that would not be written.
    const int e = rng.Range(1, count), f = rng.Range(1, count), g = rng.Range(1, count);
    auto pe = ReadAnchors(world, StagePiecePath(shape.type, e));
    auto pf = ReadAnchors(world, StagePiecePath(shape.type, f));
    auto pg = ReadAnchors(world, StagePiecePath(shape.type, g));
    if (!pe || !pf || !pg) return std::nullopt;
    const int sure = rng.Range(0, shape.width);
    const float de = pe->downFloor.y;
    text += Cell(e, 0, c + de) + ":" + FormatLayoutInt(DownFlag(rng, *pe, 0, sure));
    // The neighbour's right anchor meets the centre's left one in x: with left at -4 and right at
    // 4, its root goes to -8.
    if (shape.width >= 2)
      text += "#" + Cell(f, pe->left.x - pf->right.x, c + (de - pf->downFloor.y)) + ":" +
              FormatLayoutInt(DownFlag(rng, *pf, 1, sure));
    if (shape.width >= 3)
      text += "#" + Cell(g, pe->right.x - pg->left.x, c + (de - pg->downFloor.y)) + ":" +
              FormatLayoutInt(DownFlag(rng, *pg, 2, sure));
    text += "=";
  }
  auto roof = ReadAnchors(world, StagePiecePath(shape.type, 0));
  if (!roof) return std::nullopt;
  const float c = 3.0f * static_cast<float>(shape.floors);
  const engine::Vec3 l = roof->left, r = roof->right;
  text += Cell(0, 0, c + l.y);
  // The side roofs stand 2.5 further out than the anchors alone give: the same -4 and 4 put the
  // left one at -10.5.
  if (shape.width >= 2) text += "#" + Cell(0, l.x - (r.x + 2.5f), c + (l.y - r.y));
  if (shape.width >= 3) text += "#" + Cell(0, r.x - (l.x - 2.5f), c + (l.y - r.y));
  return text;
}
