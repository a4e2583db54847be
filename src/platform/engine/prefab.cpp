#include "platform/engine/guarded.h"
#include "platform/engine/world.h"

namespace engine {

using detail::RunGuarded;

Prefab::Prefab(World& world, std::string path, Builder builder)
    : world_(world), path_(std::move(path)), builder_(std::move(builder)) {
  size_t slash = path_.rfind('/');
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

Prefab::~Prefab() = default;

const GameObject& Prefab::Read() const {
  if (!prototype_) {
    World::Scope scope(world_);
    bool was = world_.buildingPrototype_;
    world_.buildingPrototype_ = true;
    prototype_ = world_.MakeObject(name_);
    // A failed builder leaves the prototype as far as it got, like a failed Instantiate.
    RunGuarded([&] { return Concat("reading ", path_); }, [&] { builder_(*prototype_); });
    world_.buildingPrototype_ = was;
  }
  return *prototype_;
}

}  // namespace engine
