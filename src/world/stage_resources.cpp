/*
 * Parses the stage text into recipes and registers a prefab for each, plus the level object. A
 * recipe is collected line by line between its header and its end, checked once complete, then
 * kept by a builder that turns it into an object tree: parts first, boxes on those parts, and for
 * pieces the anchors and spawn markers. Names tie it together: boxes find their parts by name,
 * layers are looked up by name, and prefabs are found by the paths built here.
 */
#include "world/stage_resources.h"

#include <optional>
#include <sstream>
#include <vector>

#include "core/content_records.h"
#include "platform/network.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "world/ladder_mesh.h"
#include "world/map_element.h"
#include "world/map_item.h"
#include "world/stage_paint.h"

namespace {

struct PartRecipe {
  std::string name;
  engine::Vec3 position;
};

struct BoxRecipe {
  std::string part, layer, tag;
  engine::Vec3 center, size;
  bool trigger = false;
  bool hidden = false;  // felt, not drawn
};

struct PieceRecipe {
  std::string path;
  bool mapItem = false;  // pieces carry one, ladders do not
  std::vector<PartRecipe> parts;
  std::vector<BoxRecipe> boxes;
  std::vector<engine::Vec3> spawns;
};

using content::ReadVec3;

constexpr const char* kFile = "stage pieces";
constexpr const char* kLadderTag = "Obj_Ladder";

void AddBox(engine::GameObject& part, const BoxRecipe& box) {
  engine::GameObject& holder = part.world().CreateObject(box.part + "Box", &part);
  int layer = engine::PhysicsOf(part.world()).NameToLayer(box.layer);
  // A layer name that is not known puts the box on layer 0.
  holder.SetLayer(layer < 0 ? 0 : layer);
  holder.SetTag(box.tag);
  auto& collider = holder.AddComponent<engine::BoxCollider>();
  collider.SetCenter(box.center);
  collider.SetSize(box.size);
  collider.SetTrigger(box.trigger);
  // The collider is in place by now, so a hidden box still takes part in contacts.
  if (box.hidden) return;
  // The drawn box sits where the collider does, off its object's origin by the centre.
  render::Mesh mesh;
  if (box.tag == kLadderTag)
    mesh.Append(LadderMesh(box.size), render::Mat4::Translation(box.center));
  else
    mesh.Append(render::BoxMesh(box.size, StageBoxSurface(box.part, box.tag)), render::Mat4::Translation(box.center));
  auto& look = holder.AddComponent<render::MeshRenderer>();
  look.SetMesh(std::move(mesh));
  look.SetColor(StageBoxColour(box.part, box.tag));
}

void BuildPiece(const PieceRecipe& recipe, engine::GameObject& root) {
  engine::World& world = root.world();
  std::vector<engine::GameObject*> parts;
  for (auto& part : recipe.parts) {
    engine::GameObject& o = world.CreateObject(part.name, &root);
    o.SetLocalPosition(part.position);
    parts.push_back(&o);
  }
  for (auto& box : recipe.boxes)
    if (engine::GameObject* part = root.Find(box.part)) AddBox(*part, box);
  if (!recipe.mapItem) return;
  auto& item = root.AddComponent<MapItem>();
  // A piece without a Down part leaves this reference empty, which the stage builder reads as no
  // opening; Unfinished has made sure of the other three.
  item.Down = root.Find("Down");
  item.DownFloor = root.Find("DownFloor");
  item.Left = root.Find("Left");
  item.Right = root.Find("Right");
  for (auto& spawn : recipe.spawns) {
    engine::GameObject& marker = world.CreateObject("SpawnPoint", &root);
    marker.SetLocalPosition(spawn);
    item.SpawnPoint.push_back(&marker);
  }
}

bool HasPart(const PieceRecipe& recipe, const std::string& name) {
  for (auto& p : recipe.parts)
    if (p.name == name) return true;
  return false;
}

// Why a finished block is refused, or "".
std::string Unfinished(const PieceRecipe& recipe) {
  // Runs at the end of a block, so a box line may come before the part it names.
  if (recipe.mapItem)
    for (const char* needed : {"Left", "Right", "DownFloor"})
      if (!HasPart(recipe, needed)) return recipe.path + " lacks its " + needed;
  for (auto& box : recipe.boxes)
    if (!HasPart(recipe, box.part)) return recipe.path + " has a box on no part";
  return {};
}

// One line of a piece block; false when it is not a valid one.
bool ReadPieceLine(const std::string& word, std::istringstream& in, PieceRecipe& piece) {
  if (word == "part") {
    PartRecipe part;
    // The comma makes the push yield true, and && keeps it from running after a failed read.
    return in >> part.name && ReadVec3(in, part.position) && (piece.parts.push_back(part), true);
  }
  if (word == "box") {
    BoxRecipe box;
    if (!(in >> box.part >> box.layer >> box.tag && ReadVec3(in, box.center) && ReadVec3(in, box.size))) return false;
    // Whatever follows the two vectors is a flag, in any order; an unknown word refuses the line,
    // so a misspelt flag does not pass as a solid, drawn box.
    for (std::string flag; in >> flag;) {
      if (flag == "trigger")
        box.trigger = true;
      else if (flag == "hidden")
        box.hidden = true;
      else
        return false;
    }
    piece.boxes.push_back(box);
    return true;
  }
  if (word == "spawn") {
    engine::Vec3 at;
    return ReadVec3(in, at) && (piece.spawns.push_back(at), true);
  }
  return false;
}

bool ParsePieces(std::string_view text, std::vector<PieceRecipe>& out) {
  std::optional<PieceRecipe> open;
  bool read = content::ReadRecords(text, kFile, [&](const std::string& word, std::istringstream& in) -> std::string {
    if (word == "piece" || word == "ladder") {
      if (open) return "a block starts inside another";
      int type = 0, piece = 0;
      if (!(in >> type) || (word == "piece" && !(in >> piece))) return "bad block header";
      // "piece 2 5" opens "Map/2/Map 5", while "ladder 2" opens "Map/2/MapLadder" and reads no
      // piece number.
      open = PieceRecipe{
          word == "piece" ? StagePiecePath(type, piece) : StageLadderPath(type), word == "piece", {}, {}, {}};
      return {};
    }
    if (word == "end") {
      if (!open) return "end outside a block";
      if (std::string why = Unfinished(*open); !why.empty()) return why;
      out.push_back(std::move(*open));
      // Moving the recipe out leaves the optional engaged; without the reset the next header would
      // be refused as a nested block.
      open.reset();
      return {};
    }
    return open && ReadPieceLine(word, in, *open) ? std::string() : content::kUnreadable;
  });
  // The checks made line by line can't see a block left open at the end of the text, hence this
  // last one.
  return read && (!open || content::Refuse(kFile, 0, "the last block has no end"));
}

}  // namespace

std::string StagePiecePath(int type, int piece) { return StagePiecePath(type, std::to_string(piece)); }
std::string StagePiecePath(int type, const std::string& piece) {
  return "Map/" + std::to_string(type) + "/Map " + piece;
}
std::string StageLadderPath(int type) { return "Map/" + std::to_string(type) + "/MapLadder"; }

bool RegisterStagePieces(engine::World& world, std::string_view text) {
  // The names are set before any piece is registered, because AddBox resolves them when a piece is
  // built.
  engine::PhysicsOf(world).SetLayerName(kLandLayer, "Land");
  engine::PhysicsOf(world).SetLayerName(kStageEdgeLayer, kStageEdgeLayerName);
  world.RegisterPrefab(kMapElementPath, [](engine::GameObject& root) {
    root.AddComponent<network::NetworkView>();
    root.AddComponent<MapElement>();
  });
  std::vector<PieceRecipe> pieces;
  // Blocks finished before a bad line may already be in the vector; returning here drops them, so
  // none is registered.
  if (!ParsePieces(text, pieces)) return false;
  // The builder holds its own copy of the recipe, as the vector ends with this function.
  for (auto& piece : pieces)
    world.RegisterPrefab(piece.path, [piece](engine::GameObject& root) { BuildPiece(piece, root); });
  return true;
}

bool RegisterStageResources(engine::World& world) {
  auto text = world.LoadBytes(kStagePiecesFile);
  if (!text) {
    engine::LogError("stage pieces: no file \"", kStagePiecesFile, "\" in the assets");
    // An empty text still lets the layers and the level object be registered; the check in the
    // return then makes the result false.
    text.emplace();
  }
  return RegisterStagePieces(world, *text) && !text->empty();
}
