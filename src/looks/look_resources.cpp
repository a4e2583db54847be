/*
 * Reads the character look records and registers a prefab builder for each skin, decoration and
 * badge. Text is first parsed into recipes, and only when every record is readable are the recipes
 * registered under their resource paths. A builder runs later, on a root object, and adds the
 * components and child objects its recipe describes. The path functions are the shared naming
 * rule: whoever loads a look must use the same functions, as DecoLoader does with DecoPath.
 */
#include "looks/look_resources.h"

#include <array>
#include <sstream>
#include <vector>

#include "core/content_records.h"
#include "looks/bone_follower.h"
#include "looks/deco.h"
#include "looks/deco_loader.h"
#include "looks/ground_shadow.h"
#include "looks/look_meshes.h"
#include "looks/look_paint.h"
#include "looks/look_shapes.h"
#include "platform/animation.h"

namespace {

// Everything needed to build one skin. It holds plain values only, so a copy can live on in the
// prefab's builder.
struct SkinRecipe {
  std::string path;
  SkinBuild body;  // its shirt is the skin's colour
  bool needHead = false;
  bool ownRig = false;
};

// The descriptor values are kept as written in the record, even with `fix` set; the scaling is
// left to DecoFix on the built object.
struct DecoRecipe {
  std::string path;
  DecoType type = DecoType::Head;
  engine::Vec3 pos, rote, scale;
  bool fix = false;
  widgets::Color colour;
  std::string shape;
};

struct BadgeRecipe {
  std::string path;
  widgets::Color colour;
  std::string shape;
};

struct LookRecipes {
  std::vector<SkinRecipe> skins;
  std::vector<DecoRecipe> decos;
  std::vector<BadgeRecipe> badges;
};

// ---- building ------------------------------------------------------------------------------

const LookPaint& Paint(engine::GameObject& o, widgets::Color colour, const std::string& shape) {
  // The paint stays on the object as a component, so the returned reference remains usable for the
  // draw call that follows.
  auto& paint = o.AddComponent<LookPaint>();
  paint.colour = colour;
  paint.shape = shape;
  return paint;
}

// Grade badges are worn on the chest, facing the side view's camera.
constexpr engine::Vec3 kBadgeOnChest{0, 1.3f, -0.2f};

// The shadow is a direct child of the root too, so that a lobby model's layer reaches it.
void AddShadow(engine::GameObject& root) {
  engine::GameObject& o = root.world().CreateObject("Shadow", &root);
  auto& look = o.AddComponent<render::MeshRenderer>();
  look.SetSharedMesh("look shadow", LookMesh("shadow"));
  look.SetDecal(true);
  o.AddComponent<GroundShadow>().feet = &root;
}

// The attach points are leaves of the skin's armature, so that clearing their decorations
// never takes a bone with it.
void BuildSkin(const SkinRecipe& recipe, engine::GameObject& root) {
  engine::World& world = root.world();
  const SkinBones& at = recipe.body.bones;
  Paint(root, recipe.body.shirt, "body");
  root.AddComponent<TurnToView>();
  engine::GameObject& armature = world.CreateObject("Armature", &root);
  // Bone positions are given from the skin's root. The armature is created under the root and not
  // moved here, so the same numbers serve as local positions on it.
  auto point = [&](const char* name, engine::Vec3 where) {
    engine::GameObject& o = world.CreateObject(name, &armature);
    o.SetLocalPosition(where);
    return engine::Ref<engine::GameObject>(&o);
  };
  auto& loader = root.AddComponent<DecoLoader>();
  loader.FemaleNeedHead = recipe.needHead;
  // The order Head, Spine, Hip, LeftHand, RightHand is shared by SkinBones, the `bones` array
  // below and the names in ReadSkin. Changing it in one place would hang pieces on the wrong
  // bones.
  loader.Head = point("Head", at[0]);
  loader.Spine = point("Spine", at[1]);
  loader.Hip = point("Hip", at[2]);
  loader.LeftHand = point("LeftHand", at[3]);
  loader.RightHand = point("RightHand", at[4]);
  // The body's pieces are direct children of the root, so that a lobby model's layer reaches
  // them; those on a bone follow it.
  const engine::Ref<engine::GameObject> bones[] = {loader.Head, loader.Spine, loader.Hip, loader.LeftHand,
                                                   loader.RightHand};
  for (const BodyPiece& piece : BodyPieces(recipe.body)) {
    engine::GameObject& o = world.CreateObject(piece.name, &root);
    const bool onBone = piece.bone >= 0;
    // Places the piece in its rest pose from the root: a head bone at height 1.6 and a neck offset
    // of -0.22 give 1.38. BoneFollower later works from the bone with the same offset and turn, so
    // the piece does not jump when following begins.
    o.SetLocalPosition((onBone ? at[static_cast<size_t>(piece.bone)] : engine::Vec3{}) + piece.at);
    o.SetLocalRotation(piece.turn);
    DrawPiece(o, Paint(o, piece.colour, piece.mesh), piece);
    // Pieces on the root have bone -1, which must not reach the array index below.
    if (!onBone) continue;
    auto& follower = o.AddComponent<BoneFollower>();
    follower.bone = bones[piece.bone];
    follower.offset = piece.at;
    follower.turn = piece.turn;
  }
  AddShadow(root);
  // Without a rig of its own the skin leaves loader.avatar empty, which tells its users that it
  // brings none.
  if (recipe.ownRig) {
    auto& rig = root.AddComponent<animation::Rig>();
    rig.name = recipe.path;
    loader.avatar = &rig;
  }
}

// The pose is only stored in the descriptor here; DecoLoad applies it to the placed object. The
// drawn model is a direct child of the root, within reach of MoveToInterfaceLayer.
void BuildDeco(const DecoRecipe& recipe, engine::GameObject& root) {
  auto& deco = root.AddComponent<Deco>();
  deco.Type = recipe.type;
  deco.Pos = recipe.pos;
  deco.Rote = recipe.rote;
  deco.Scale = recipe.scale;
  if (recipe.fix) root.AddComponent<DecoFix>();
  engine::GameObject& model = root.world().CreateObject("Model", &root);
  DrawShape(model, Paint(model, recipe.colour, recipe.shape), recipe.shape);
}

void BuildBadge(const BadgeRecipe& recipe, engine::GameObject& root) {
  engine::GameObject& badge = root.world().CreateObject("Badge", &root);
  badge.SetLocalPosition(kBadgeOnChest);
  DrawShape(badge, Paint(badge, recipe.colour, recipe.shape), recipe.shape);
}

// ---- reading -------------------------------------------------------------------------------

using content::AtEnd;
using content::Expect;
using content::ReadFlag;
using content::ReadVec3;

// Reads a keyword and three numbers. Alpha is not part of the record and keeps the value the
// colour already had.
bool ReadColour(std::istringstream& in, const char* word, widgets::Color& c) {
  return Expect(in, word) && in >> c.r >> c.g >> c.b;
}

bool ReadColour(std::istringstream& in, widgets::Color& c) { return ReadColour(in, "rgb", c); }

// A line that stops after its bones: a plain body in the shirt's colour.
void DefaultBody(SkinBuild& body) {
  // Needs the zombie flag and the shirt colour, so both must be read before this is called. Legs
  // are a darker shirt: a red of 0.5 becomes 0.3. Hair, build and head size keep their defaults.
  body.tone = body.zombie ? widgets::Color{0.55f, 0.68f, 0.48f, 1} : widgets::Color{0.93f, 0.75f, 0.6f, 1};
  body.legs = {body.shirt.r * 0.6f, body.shirt.g * 0.6f, body.shirt.b * 0.6f, 1};
  body.shoes = {0.2f, 0.18f, 0.16f, 1};
}

// The body's colours, hair and proportions.
bool ReadBody(std::istringstream& in, SkinBuild& body) {
  // Fields must come in exactly this order. Hair style is limited to 0 to 5 because it becomes
  // part of a mesh name, and its colour is required even for style 0. Build and head size must lie
  // strictly between 0.5 and 1.6, so 0.5 itself is refused.
  return ReadColour(in, "tone", body.tone) && ReadColour(in, "legs", body.legs) &&
         ReadColour(in, "shoes", body.shoes) && Expect(in, "hair") && in >> body.hairStyle && body.hairStyle >= 0 &&
         body.hairStyle <= 5 && in >> body.hair.r >> body.hair.g >> body.hair.b && Expect(in, "build") &&
         in >> body.build && body.build > 0.5f && body.build < 1.6f && Expect(in, "headsize") && in >> body.head &&
         body.head > 0.5f && body.head < 1.6f;
}

bool ReadSkin(std::istringstream& in, SkinRecipe& skin) {
  std::string side;
  int n = 0;
  // Any side other than the two known words makes the record unreadable, rather than falling back
  // to human.
  if (!(in >> side >> n) || (side != "human" && side != "zombie")) return false;
  skin.path = SkinPath(n, side == "zombie");
  skin.body.zombie = side == "zombie";
  if (!ReadColour(in, skin.body.shirt)) return false;
  const char* names[] = {"head", "spine", "hip", "lhand", "rhand"};
  for (size_t i = 0; i < skin.body.bones.size(); ++i)
    if (!ReadVec3(in, names[i], skin.body.bones[i])) return false;
  if (!ReadFlag(in, "needhead", skin.needHead) || !ReadFlag(in, "rig", skin.ownRig)) return false;
  in >> std::ws;
  // The body part is optional as a whole. Trailing blanks are skipped first, so that a line ending
  // in spaces still counts as ended. Once anything follows the rig flag, the full body must be
  // there with nothing after it.
  if (in.peek() == std::char_traits<char>::eof()) return DefaultBody(skin.body), true;
  return ReadBody(in, skin.body) && AtEnd(in);
}

bool ReadDeco(std::istringstream& in, DecoRecipe& deco) {
  int n = 0, type = 0;
  // The range is checked before the cast, so that the recipe holds one of the five DecoType
  // values.
  if (!(in >> n) || !(Expect(in, "type") && in >> type) || type < 0 || type > 4) return false;
  deco.path = DecoPath(n);
  deco.type = static_cast<DecoType>(type);
  return ReadVec3(in, "pos", deco.pos) && ReadVec3(in, "rote", deco.rote) && ReadVec3(in, "scale", deco.scale) &&
         ReadFlag(in, "fix", deco.fix) && ReadColour(in, deco.colour) && Expect(in, "shape") && in >> deco.shape &&
         AtEnd(in);
}

bool ReadBadge(std::istringstream& in, BadgeRecipe& badge) {
  int grade = 0;
  if (!(in >> grade)) return false;
  badge.path = ZombieGradePath(grade);
  return ReadColour(in, badge.colour) && Expect(in, "shape") && in >> badge.shape && AtEnd(in);
}

// The recipe is appended before it is read, so a failed read leaves a partly filled entry behind.
// That does no harm as long as the caller drops all recipes on failure, as RegisterLookContent
// does.
bool ReadLine(const std::string& word, std::istringstream& in, LookRecipes& out) {
  if (word == "skin") return ReadSkin(in, out.skins.emplace_back());
  if (word == "deco") return ReadDeco(in, out.decos.emplace_back());
  if (word == "badge") return ReadBadge(in, out.badges.emplace_back());
  return false;
}

bool ParseLooks(std::string_view text, LookRecipes& out) {
  return content::ReadRecords(text, "character looks", [&](const std::string& word, std::istringstream& in) {
    // An empty string reports a record that was read; otherwise the reader gets the error text.
    return ReadLine(word, in, out) ? std::string() : content::kUnreadable;
  });
}

}  // namespace

// Humans and zombies are numbered separately: skin 3 is "Player/Skin/Human/Skin 3" or
// "Player/Skin/Zombie/Skin 3".
std::string SkinPath(int skin, bool zombie) {
  return std::string(zombie ? "Player/Skin/Zombie/Skin " : "Player/Skin/Human/Skin ") + std::to_string(skin);
}
std::string DecoPath(int deco) { return "Player/Deco/Deco " + std::to_string(deco); }
std::string ZombieGradePath(int grade) { return "Player/Grade/Zombie/" + std::to_string(grade); }

bool RegisterLookContent(engine::World& world, std::string_view text) {
  LookRecipes recipes;
  // Parsing finishes before the first registration, so one bad record means that none of this
  // text's looks are registered.
  if (!ParseLooks(text, recipes)) return false;
  // Each builder captures its recipe by value. The recipes are local to this function, and a
  // reference would dangle once it returns.
  for (auto& skin : recipes.skins)
    world.RegisterPrefab(skin.path, [skin](engine::GameObject& root) { BuildSkin(skin, root); });
  for (auto& deco : recipes.decos)
    world.RegisterPrefab(deco.path, [deco](engine::GameObject& root) { BuildDeco(deco, root); });
  for (auto& badge : recipes.badges)
    world.RegisterPrefab(badge.path, [badge](engine::GameObject& root) { BuildBadge(badge, root); });
  return true;
}

bool RegisterLookResources(engine::World& world) {
  // A missing file is logged and reported as false, with nothing registered.
  auto text = world.LoadBytes(kLooksFile);
  if (!text) {
    engine::LogError("character looks: no file \"", kLooksFile, "\" in the assets");
    return false;
  }
  return RegisterLookContent(world, *text);
}
