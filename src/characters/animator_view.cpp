/*
 * Copies animator parameters into the network state and back, using the parameter's position in
 * the controller as its key. WriteState runs on the sending side and ReadState on the receiving
 * side, so both controllers must list their parameters in the same order.
 */
#include "characters/animator_view.h"

#include <cmath>

void AnimatorView::WriteState(network::ObjectState& state) {
  const animation::Controller* controller = ani ? ani->GetController() : nullptr;
  if (!controller) return;
  engine::ValueList values = ani->ExportParameters();
  for (size_t i = 0; i < controller->parameters.size() && i < values.size(); ++i) {
    const engine::Value& v = values[i];
    network::AnimatorParameter p{static_cast<int>(i), false};
    if (v.Is<bool>())
      p.value = v.AsBool();
    else if (v.Is<int>())
      p.value = v.AsInt();
    else
      p.value = v.AsFloat();
    state.animator.push_back(std::move(p));
  }
}

void AnimatorView::ReadState(const network::ObjectState& state, double) {
  const animation::Controller* controller = ani ? ani->GetController() : nullptr;
  if (!controller) return;
  // Starts from the current values, so a parameter the owner did not send stays as it is.
  engine::ValueList values = ani->ExportParameters();
  for (const network::AnimatorParameter& p : state.animator) {
    auto i = static_cast<size_t>(p.index);
    if (p.index < 0 || i >= values.size() || i >= controller->parameters.size()) continue;
    // The cast compares two numberings, so the parameter type enum must keep the same order as the
    // variant's alternatives. A mismatch skips that one parameter and leaves its current value.
    if (static_cast<size_t>(controller->parameters[i].Type()) != p.value.index()) continue;
    std::visit([&](auto value) { values[i] = engine::Value(value); }, p.value);
  }
  ani->ApplyParameters(values);  // refuses a float that is not finite
}
