/*
 * Destroys an object that enters the trigger if it is on the item layer, and leaves others alone.
 */
#include "world/get_item_delete.h"

#include "world/item_resources.h"

void GetItemDelete::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& touched = other.gameObject();
  if (touched.Layer() == engine::PhysicsOf(world()).NameToLayer(kItemLayerName)) world().Destroy(&touched);
}
