// Controllers: their content file.
#include <cmath>

#include "platform/animation.h"
#include "platform/animation/content_reader.h"
#include "platform/animation/parse.h"

namespace animation {
namespace {

// The floats that convert to an int: 2^31 and beyond do not.
bool FitsInt(float value) { return value >= -2147483648.0f && value < 2147483648.0f; }

// Checked before a parameter is added, so the 64th is accepted and the 65th refused.
constexpr size_t kMaxParameters = 64;  // as many as one state stream update carries

// Builds the controller line by line. Names are turned into indices as they are read, so a state
// or parameter must stand above the lines that use it. An empty string means the line was
// accepted.
struct ControllerReader {
  Controller& c;
  const ClipLookup& clips;

  std::string Read(const std::string& word, std::istringstream& in) {
    if (word == "param") return Parameter(in);
    if (word == "state") return AddState(in);
    if (word == "transition") return AddTransition(in);
    if (word == "start") return Start(in);
    return "unknown statement " + word;
  }

  // The initial value is read as a float whatever the type, then has to suit it: a bool takes 0 or
  // 1, an int a whole number in range. So `int` with 2 is accepted, with 2.5 refused.
  std::string Parameter(std::istringstream& in) {
    std::string type, name;
    float initial = 0;
    if (!(in >> type >> name >> initial) || !std::isfinite(initial) || !content::NothingLeft(in)) return "unreadable";
    if (c.FindParameter(name) >= 0) return "a second parameter " + name;
    if (c.parameters.size() == kMaxParameters) return "more than 64 parameters";
    // The braces hold a bool, an int or a float, and that choice fixes the parameter's type for
    // conditions and for `Get` and `Set`.
    if (type == "bool" && (initial == 0 || initial == 1))
      c.parameters.push_back({name, initial == 1});
    else if (type == "int" && initial == std::trunc(initial) && FitsInt(initial))
      c.parameters.push_back({name, static_cast<int>(initial)});
    else if (type == "float")
      c.parameters.push_back({name, initial});
    else
      return "unreadable";
    return {};
  }

  // The fixed part comes first, then any number of `behaviour` and name pairs. The behaviour names
  // are not checked here; an unregistered one is warned about when the state is first left.
  std::string AddState(std::istringstream& in) {
    State s;
    std::string clip;
    float loop = 0;
    if (!(in >> s.name) || !content::Keyword(in, "clip") || !(in >> clip) || !content::Number(in, "length", s.length) ||
        !content::Number(in, "loop", loop) || (loop != 0 && loop != 1))
      return "unreadable";
    s.loop = loop == 1;
    if (c.FindState(s.name) >= 0) return "a second state " + s.name;
    // `NormalizedTime` and `FireEvents` divide by this length.
    if (s.length < 0.01f) return "a state shorter than 0.01 s";
    // Resolved to the clip itself, so the state shares ownership of it and needs no lookup by name
    // while playing.
    s.clip = clips(clip);
    if (!s.clip) return "no clip " + clip;
    std::string behaviour;
    while (content::Keyword(in, "behaviour")) {
      if (!(in >> behaviour)) return "unreadable";
      s.behaviours.push_back(behaviour);
    }
    if (!in.eof()) return "unreadable";
    c.states.push_back(std::move(s));
    return {};
  }

  // After the two states come exit times and conditions in any order. `when` and `and` mean the
  // same, and a second `exit` replaces the first.
  std::string AddTransition(std::istringstream& in) {
    Transition t;
    std::string from, to, word;
    if (!(in >> from >> to)) return "unreadable";
    t.from = from == "any" ? -1 : c.FindState(from);
    t.to = c.FindState(to);
    // -1 stands both for "any" and for a name that was not found, so the word itself has to be
    // tested to tell them apart.
    if ((from != "any" && t.from < 0) || t.to < 0) return "a transition between unknown states";
    while (in >> word) {
      if (word == "exit") {
        float at = 0;
        // Exit times are in lengths of the state, as `NormalizedTime` gives them: 0.5 is halfway,
        // and values above 1 are reached by staying on.
        if (!(in >> at) || !std::isfinite(at) || at < 0) return "unreadable exit time";
        t.exitTime = at;
      } else if (word == "when" || word == "and") {
        std::string why = AddCondition(in, t);
        if (!why.empty()) return why;
      } else {
        return "unreadable";
      }
    }
    // Such a transition would fire on the first frame it is looked at, because an empty list of
    // conditions counts as true.
    if (!t.exitTime && t.conditions.empty()) return "a transition with neither exit time nor condition";
    c.transitions.push_back(std::move(t));
    return {};
  }

  // Matches the operator to the parameter's declared type: true and false need a bool, equals and
  // notequals an int, greater and less an int or a float. `Holds` relies on this when it reads the
  // variant without checking.
  std::string AddCondition(std::istringstream& in, Transition& t) {
    std::string name, op;
    if (!(in >> name >> op)) return "unreadable condition";
    Condition cond;
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) return "no parameter " + name;
    ParameterType type = c.parameters[cond.parameter].Type();
    bool needsOperand = true;
    if (op == "true" || op == "false") {
      cond.op = op == "true" ? Condition::Op::True : Condition::Op::False;
      needsOperand = false;
      if (type != ParameterType::Bool) return "true or false on " + name + ", which is no bool";
    } else if (op == "equals" || op == "notequals") {
      cond.op = op == "equals" ? Condition::Op::Equals : Condition::Op::NotEquals;
      if (type != ParameterType::Int) return op + " on " + name + ", which is no int";
    } else if (op == "greater" || op == "less") {
      cond.op = op == "greater" ? Condition::Op::Greater : Condition::Op::Less;
      if (type == ParameterType::Bool) return op + " on the bool " + name;
    } else {
      return "unknown condition " + op;
    }
    // `true` and `false` take no operand, so the next word is left for the loop in
    // `AddTransition`. For `speed greater 3 and`, the 3 is taken here and `and` starts the next
    // condition.
    if (needsOperand && (!(in >> cond.operand) || !std::isfinite(cond.operand))) return "unreadable condition";
    t.conditions.push_back(cond);
    return {};
  }

  // The state must already have been read. If there are several `start` lines, the last one
  // counts.
  std::string Start(std::istringstream& in) {
    std::string name;
    if (!(in >> name) || !content::NothingLeft(in)) return "unreadable";
    c.start = c.FindState(name);
    return c.start < 0 ? "no state " + name : std::string();
  }
};

}  // namespace

// The index found here also addresses the animator's `values_`, so the order of `parameters` must
// not change once a controller is in use.
int Controller::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

int Controller::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Returns null on any refusal, and the partly filled controller is dropped. The skeleton is not
// set here: `Library::LoadController` adds it, and the animator needs it to sample.
std::shared_ptr<Controller> ParseController(const std::string& name, std::string_view text, const ClipLookup& clips) {
  auto controller = std::make_shared<Controller>();
  controller->name = name;
  ControllerReader reader{*controller, clips};
  if (!content::ReadStatements(text, name,
                               [&](const std::string& w, std::istringstream& in) { return reader.Read(w, in); }))
    return nullptr;
  // `SetController` samples the start state's clip straight away, so there has to be a state.
  if (controller->states.empty()) return content::Refuse(name, 0, "no states"), nullptr;
  return controller;
}

}  // namespace animation
