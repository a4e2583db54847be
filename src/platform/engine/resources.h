#pragma once
// Prefabs: recipes that build an object tree, registered by path at start-up.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class World;

class Prefab {
 public:
  // Fills in the root object (already named after the last part of the path).
  using Builder = std::function<void(GameObject& root)>;

  Prefab(World& world, std::string path, Builder builder);
  ~Prefab();
  const std::string& Path() const { return path_; }
  const std::string& Name() const { return name_; }
  // The prefab as an object tree that is never placed, awakened or stepped: for reading its
  // parts' local poses or a component's fields without instantiating it.
  const GameObject& Read() const;
  void Build(GameObject& root) const { builder_(root); }

 private:
  World& world_;
  std::string path_;
  std::string name_;
  Builder builder_;
  mutable std::unique_ptr<GameObject> prototype_;
};

}  // namespace engine
