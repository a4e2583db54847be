/*
 * Wraps callbacks of different shapes into one handler type, so that a widget can run its handlers
 * with event arguments without knowing their signatures.
 */
#include "platform/widgets.h"

namespace widgets {

Action::Action(std::function<void()> fn) {
  // An empty function leaves fn_ empty, which operator() skips; the wrapped call would throw.
  if (fn) fn_ = [fn = std::move(fn)](const engine::Args&) { fn(); };
}

Action::Action(Fn fn) : fn_(std::move(fn)) {}

Action Action::Method(engine::Component& target, std::string method, engine::Args fixedArgs) {
  engine::Ref<engine::Component> ref(&target);
  return Action(Fn([ref, method = std::move(method), fixedArgs = std::move(fixedArgs)](const engine::Args& event) {
    engine::Component* c = ref.Get();
    if (!c) return;
    engine::Args args = fixedArgs;
    args.insert(args.end(), event.begin(), event.end());
    // A handler that ignores the event's value is called with the fixed arguments alone.
    if (c->CallMethod(method, args)) return;
    // With fixed {7} and event {true} this tries (7, true), then (7); for an empty event both
    // calls would be the same.
    if (!event.empty() && c->CallMethod(method, fixedArgs)) return;
    engine::LogWarning("widget handler ", method, " of ", c->gameObject().Name(), " did not accept its arguments");
  }));
}

void Action::operator()(const engine::Args& eventArgs) const {
  if (fn_) fn_(eventArgs);
}

void ActionList::Run(const engine::Args& eventArgs) const {
  // Runs over a copy, so a handler may change actions_ meanwhile.
  std::vector<Action> copy = actions_;
  for (auto& a : copy) a(eventArgs);
}

}  // namespace widgets
