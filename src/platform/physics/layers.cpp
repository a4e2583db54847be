// Layer names and the collision matrix.
#include <algorithm>

#include "platform/physics/internal.h"

namespace engine::physics_detail {

LayerTable::LayerTable() {
  // Only layer 0 is named at the start, and each layer's mask is full, so all pairs meet until
  // SetMeet clears them.
  names_[0] = "Default";
  meets_.fill(kAllLayers);
}

bool LayerTable::SetName(int layer, const std::string& name) {
  if (layer < 0 || layer >= kLayerCount) return false;
  int holder = Find(name);
  // An empty name skips this test, so several layers can be unnamed at once. Giving a layer the
  // name it already holds succeeds, since the holder is the layer itself.
  if (!name.empty() && holder >= 0 && holder != layer) return false;
  names_[layer] = name;
  return true;
}

int LayerTable::Find(std::string_view name) const {
  if (name.empty()) return -1;
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string& LayerTable::Name(int layer) const {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? names_[layer] : none;
}

void LayerTable::SetMeet(int a, int b, bool meet) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  // The matrix is symmetric.
  if (meet) {
    // Both rows are written so that Meet gives one answer for either argument order; with a equal
    // to b the second write changes nothing.
    meets_[a] |= LayerBit(b);
    meets_[b] |= LayerBit(a);
  } else {
    meets_[a] &= ~LayerBit(b);
    meets_[b] &= ~LayerBit(a);
  }
}

bool LayerTable::Meet(int a, int b) const { return (meets_[Clamp(a)] & LayerBit(Clamp(b))) != 0; }

}  // namespace engine::physics_detail
