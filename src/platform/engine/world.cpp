/*
 * Builds a world up, tears it down and keeps its tree of game objects. Roots are owned by the
 * world and children by their parents, so the raw pointers handed out stay valid only until the
 * object is destroyed. Instantiating creates the root, runs the prefab's builder inside a creation
 * batch and poses the root before the batch closes. Destroy only marks and queues, while the
 * destructor destroys at once, with this world current throughout.
 */
#include "platform/engine/world.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/engine/guarded.h"
#include "platform/engine/world_internal.h"

namespace engine {

using detail::RunGuarded;

namespace {
// Worlds may be stepped on different threads; each has its own current one.
thread_local World* gCurrent = nullptr;
}  // namespace

World::World(std::string name, uint64_t seed) : name_(std::move(name)), random_(seed), assetDir_(HORDE_ASSET_DIR) {
  if (const char* dir = std::getenv("HORDE_ASSETS")) assetDir_ = dir;
}

World::~World() {
  Scope scope(*this);
  Shutdown();
  // Destroy the scene with its callbacks while services still exist, then the rest. Objects
  // that callbacks create from here on are destroyed without waking, so the loop ends.
  tearingDown_ = true;
  while (!roots_.empty()) DestroyNow(*roots_.back());
  while (!routines_.empty()) {
    // Freeing a frame runs its locals' destructors, which may stop or start routines.
    auto slots = std::move(routines_);
    // A moved-from vector has no guaranteed contents; clearing it makes it empty before the
    // destructors below can add slots, which the outer loop then picks up.
    routines_.clear();
    for (auto& slot : slots) slot->handle.destroy();
  }
  prefabs_.clear();
  services_.clear();
}

void World::Shutdown() {
  if (shutDown_) return;
  // Set before the hooks run, so a hook that calls Shutdown again returns at once and the
  // destructor does not repeat them.
  shutDown_ = true;
  Scope scope(*this);
  ForEachService("OnQuit", [&](Service& s) { s.OnQuit(*this); });
}

World& World::Current() {
  if (!gCurrent) throw std::logic_error("no current world");
  return *gCurrent;
}
World* World::CurrentOrNull() { return gCurrent; }
World::Scope::Scope(World& w) : previous_(gCurrent) { gCurrent = &w; }
World::Scope::~Scope() { gCurrent = previous_; }

std::unique_ptr<GameObject> World::MakeObject(std::string name) {
  auto o = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  o->prototype_ = buildingPrototype_;
  return o;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  auto o = MakeObject(std::move(name));
  GameObject& ref = *o;
  if (parent) {
    o->parent_ = parent;
    // A child takes its parent's state: under a prototype it is one too, and under a dying parent
    // it counts as dying from birth.
    o->prototype_ = parent->prototype_;
    o->dying_ = parent->dying_;
    parent->children_.push_back(std::move(o));
  } else if (buildingPrototype_) {
    throw std::logic_error("a prefab builder must create its objects under the root it is given");
  } else {
    roots_.push_back(std::move(o));
  }
  return ref;
}

template <class Place>
GameObject* World::InstantiateWith(const Prefab& prefab, GameObject* parent, Place&& place) {
  Scope scope(*this);
  GameObject& root = CreateObject(prefab.Name(), parent);
  BeginBatch();
  // A failed builder leaves the tree as far as it got; it is placed and wakes all the same.
  RunGuarded([&] { return Concat("building ", prefab.Path()); }, [&] { prefab.Build(root); });
  place(root);
  // The batch closes only after place has run, so awakening components see the root's final pose.
  EndBatch();
  return &root;
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
  Scope scope(*this);
  const GameObject& proto = prefab.Read();
  return InstantiateWith(prefab, parent, [&](GameObject& root) {
    root.SetLocalPosition(proto.LocalPosition());
    root.SetLocalRotation(proto.LocalRotation());
  });
}

GameObject* World::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent) {
  return InstantiateWith(prefab, parent, [&](GameObject& root) {
    root.SetPosition(position);
    root.SetRotation(rotation);
  });
}

void World::Destroy(GameObject* object) {
  // Prototypes are left alone, and the flag keeps an object from being queued twice.
  if (!object || !object->Alive() || object->destroyRequested_ || object->prototype_) return;
  object->destroyRequested_ = true;
  destroyObjects_.push_back(Ref<GameObject>(object));
}

void World::Destroy(Component* component) {
  if (!component || !component->Alive() || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponents_.push_back(Ref<Component>(component));
}

GameObject* World::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // For "A/B/C", first is "A" and "B/C" is searched below it; without a slash, substr takes the
  // whole path. A root of the right name that lacks the rest does not end the search, as another
  // root may share its name.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name_ != first || r->destroyRequested_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (auto found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

}  // namespace engine
