/*
 * Changes scenes in two steps: LoadScene only notes an index, and ProcessSceneLoad later destroys
 * the roots not kept on load and runs the new scene's builder.
 */
#include "platform/engine/guarded.h"
#include "platform/engine/world.h"

namespace engine {

using detail::RunGuarded;

void World::RegisterScene(int index, std::function<void(World&)> builder) { scenes_[index] = std::move(builder); }

void World::LoadScene(int index) { pendingScene_ = index; }

void World::ProcessSceneLoad() {
  if (!pendingScene_) return;
  int index = *pendingScene_;
  // Cleared before teardown and build, so a LoadScene called from either stays pending for the
  // next pass.
  pendingScene_.reset();
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    LogError("scene ", index, " does not exist");
    return;
  }
  // Held weakly: an OnDestroy may take another doomed object with it.
  std::vector<Ref<GameObject>> doomed;
  for (auto& r : roots_)
    if (!r->keepOnLoad_) doomed.emplace_back(r.get());
  for (auto& ref : doomed)
    if (GameObject* o = ref.Get()) {
      o->destroyRequested_ = true;
      DestroyNow(*o);
    }
  ProcessDestroys();
  // Set ahead of the build, so the builder already sees the new index and a failed build keeps it.
  activeScene_ = index;
  auto build = it->second;  // the builder may register scenes itself
  BeginBatch();
  bool built = RunGuarded([&] { return Concat("building scene ", index); }, [&] { build(*this); });
  EndBatch();
  if (built) LogInfo("scene ", index, " loaded");
}

}  // namespace engine
