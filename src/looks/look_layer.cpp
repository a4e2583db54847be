/*
 * Reaches one level down, so drawn parts must hang directly under the model.
 */
#include "looks/look_layer.h"

void MoveToInterfaceLayer(engine::GameObject& model) {
  model.SetLayer(kInterfaceModelLayer);
  for (engine::GameObject* child : model.Children()) child->SetLayer(kInterfaceModelLayer);
}
