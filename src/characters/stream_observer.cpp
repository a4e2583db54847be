/*
 * Ties the component to its object's network view, kept so that destruction can unregister it.
 */
#include "characters/stream_observer.h"

void StreamObserver::Awake() {
  if (auto* view = gameObject().GetComponent<network::NetworkView>()) {
    view_ = view;
    view->AddObserver(*this);
  }
}

void StreamObserver::OnDestroy() {
  if (view_) view_->RemoveObserver(*this);
}
