#include "world/map_element.h"

#include <cmath>

#include "core/main_manager.h"
#include "ui/ui_manager.h"
#include "world/floor_items.h"
#include "world/item.h"
#include "world/map_item.h"
#include "world/map_layout.h"
#include "world/map_manager.h"
#include "world/stage_render_setup.h"
#include "world/stage_resources.h"

namespace {

std::string CellResource(int type, const LayoutCell& cell) {
  return cell.piece == "L" ? StageLadderPath(type) : StagePiecePath(type, cell.piece);
}

// Every piece the layout names must exist before anything is placed, so a bad text leaves
// the level empty rather than half built.
bool AllPiecesExist(const engine::World& world, const MapLayout& layout) {
  for (auto& row : layout.rows)
    for (auto& cell : row)
      if (!world.LoadPrefab(CellResource(layout.type, cell))) {
        engine::LogError("level: no stage piece \"", CellResource(layout.type, cell), "\"");
        return false;
      }
  return true;
}

using engine::SetActive;

// Row 0 keeps its plate; later rows open or close as the cell says. A piece without an
// opening keeps its plate whatever the cell says.
void ApplyWayDown(MapItem& item, size_t row, const LayoutCell& cell) {
  if (row == 0) {
    SetActive(item.Down, false);
    return;
  }
  if (!cell.down) return;
  bool open = *cell.down == 1 && item.Down;
  SetActive(item.Down, open);
  SetActive(item.DownFloor, !open);
}

// Removes the walls between neighbours; only the stage's two outer walls stay.
void ApplyInnerWalls(MapItem& item, size_t column, int width, const LayoutCell& cell) {
  if (cell.piece == "0" || column > 6) return;
  if (column == 0) {
    SetActive(item.Left, false);
    SetActive(item.Right, width == 2);
  } else if (column % 2 == 1) {
    SetActive(item.Right, false);
  } else {
    SetActive(item.Left, false);
  }
}

}  // namespace

void MapElement::Awake() {
  pv = gameObject().GetComponent<network::NetworkView>();
  // Logged at creation, as the phases are: a joiner that gets the stage and the running phase
  // in one frame still logs them in the order the room made them.
  engine::LogInfo("round: layout ", LayoutText());
}

std::string MapElement::LayoutText() const {
  return pv && !pv->InstantiationData().empty() ? pv->InstantiationData()[0].AsString() : std::string();
}

void MapElement::Start() {
  if (MapManager* map = MainManager::Get(&MainManager::Map)) {
    gameObject().SetParent(&map->gameObject());
    map->CurruntMap = this;
  }
  MapGenerate(LayoutText());
  if (RoundState* round = CurrentRound()) round->ClearMatch();
  if (UIManager* ui = MainManager::Get(&MainManager::UI)) SetActive(ui->HP, false);
}

void MapElement::MapGenerate(const std::string& text) {
  std::string error;
  auto layout = ReadMapLayout(text, &error);
  if (!layout) {
    engine::LogError("level: refused layout text (", error, "); the level stays empty");
    return;
  }
  if (!AllPiecesExist(world(), *layout)) return;
  MapV = layout->floors;
  MapH = layout->width;
  ApplyStageSky(PickSkyMaterial(layout->type, world().Rng()));
  for (size_t i = 0; i < layout->rows.size(); ++i) {
    for (size_t j = 0; j < layout->rows[i].size(); ++j) {
      const LayoutCell& cell = layout->rows[i][j];
      engine::GameObject* piece =
          world().Instantiate(*world().LoadPrefab(CellResource(layout->type, cell)), &gameObject());
      if (!piece) continue;
      piece->SetPosition({cell.x, cell.y, 0});
      if (MapItem* item = piece->GetComponent<MapItem>()) {
        if (item->Left) {
          engine::Vec3 left = item->Left->Position();
          if (left.y < max_Y) max_Y = left.y + 0.1f;
          if (left.y > maxY) maxY = left.y - 0.1f;
          if (left.x < max_X) max_X = left.x + 0.1f;
        }
        if (item->Right && item->Right->Position().x > maxX) maxX = item->Right->Position().x - 0.1f;
        ApplyWayDown(*item, i, cell);
        ApplyInnerWalls(*item, j, MapH, cell);
      }
    }
  }
  MarkStageGeometryStatic(gameObject());
}

void MapElement::ItemGenerate(engine::ValueList o, const engine::CallInfo& info) {
  if (!network::SentByMaster(info)) {
    engine::LogError("level: refused \"ItemGenerate\" from actor ", info.sender, ", not the master");
    return;
  }
  const int* kind = o.size() == 2 ? o[0].Get<int>() : nullptr;
  const engine::Vec3* position = o.size() == 2 ? o[1].Get<engine::Vec3>() : nullptr;
  if (!kind || *kind < 0 || *kind >= kItemKindCount || !position || !OnLevelFloors(*this, *position)) {
    engine::LogError("level: refused a malformed \"ItemGenerate\" from actor ", info.sender);
    return;
  }
  PlaceFloorItem(*kind, *position);
}

void MapElement::getItemDelete(engine::Vec3 point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
  RemoveFloorItemAt(world(), point);
}

const engine::MethodTable& MapElement::Methods() const {
  static const engine::MethodTable table = engine::MethodTable::Of<MapElement>()
                                               .Add("ItemGenerate", &MapElement::ItemGenerate)
                                               .Add("getItemDelete", &MapElement::getItemDelete);
  return table;
}
