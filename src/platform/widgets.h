#pragma once
// Retained interface widgets as engine components.
//
// Every widget is a component on a scene object. Its rectangle is the object's position
// (relative to its parent, in pixels of the reference screen of 1280 x 720 whose centre is
// the origin, y up), a width, a height and a pivot. A window front end draws the widgets
// from that state and hit-tests taps against it; headless, nothing draws and tests act on
// the widgets directly:
//
//   widgets::Press(world, "UI/WindowPanel/TextBox/UB1");     // taps a button by its path
//   widgets::StripMarkup(label->Text());                     // what the player reads
//
// Labels carry inline markup:
//   [RRGGBB]    colour (six hexadecimal digits), [RRGGBBAA] colour with alpha
//   [AA]        alpha only (two hexadecimal digits)
//   [-]         back to the colour before the last colour tag
//   [b] [/b]    bold; likewise [i] [u] [s] [sub] [sup] [c] with their closing tags
//   [url=...] [/url]
//   [[]         a literal "["
// A bracket that starts none of these is shown as it is.
//
// Values set from code (SetValue, SetText, ...) never fire a widget's change handlers; the
// player's own acts (Click, Type, Submit, Drag, Select, Tap) do.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace widgets {

// The reference screen that every rectangle is laid out for.
constexpr int kReferenceWidth = 1280;
constexpr int kReferenceHeight = 720;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};
// "RRGGBB" or "RRGGBBAA" (hexadecimal, either case) to a colour; false when malformed.
bool ParseHexColor(std::string_view hex, Color& out);

// ---- markup ------------------------------------------------------------------------------

// One stretch of text with one style, as a front end draws it.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
};
// Splits marked-up text into styled runs; `base` is the label's own colour.
std::vector<TextRun> ParseMarkup(std::string_view text, Color base = {});
// The text without its markup: what the player reads.
std::string StripMarkup(std::string_view text);
// Makes text from outside (another player's name or line) show literally: every "[" becomes
// "[[]", so StripMarkup(EscapeMarkup(s)) == s.
std::string EscapeMarkup(std::string_view text);

// ---- actions -----------------------------------------------------------------------------

// One handler of a widget event: a callback, or a method by name on a component that the
// scene binds (the component is held weakly; a destroyed target is skipped).
class Action {
 public:
  using Fn = std::function<void(const engine::Args&)>;
  Action() = default;
  Action(std::function<void()> fn);
  Action(Fn fn);
  // Calls `method` on `target`; the event's value (if any) is passed after `fixedArgs`.
  static Action Method(engine::Component& target, std::string method, engine::Args fixedArgs = {});
  void operator()(const engine::Args& eventArgs = {}) const;
  explicit operator bool() const { return static_cast<bool>(fn_); }

 private:
  Fn fn_;
};

// An ordered list of actions. Run copies the list first, so an action that changes the list
// (or destroys the widget at the end of the frame) does not disturb this run.
class ActionList {
 public:
  void Add(Action a) { actions_.push_back(std::move(a)); }
  void Clear() { actions_.clear(); }
  size_t Count() const { return actions_.size(); }
  void Run(const engine::Args& eventArgs = {}) const;

 private:
  std::vector<Action> actions_;
};

// ---- the base widget ---------------------------------------------------------------------

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// An axis-aligned rectangle on the reference screen (x, y of the lower left corner).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(engine::Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Widget : public engine::Component {
 public:
  // Size in reference pixels. A value below the minimum is raised to it.
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int w);
  void SetHeight(int h);
  void SetSize(int w, int h) { SetWidth(w), SetHeight(h); }
  int MinWidth() const { return minWidth_; }
  int MinHeight() const { return minHeight_; }
  // Also raises the current size to the new minimum.
  void SetMinSize(int w, int h);

  Pivot GetPivot() const { return pivot_; }
  void SetPivot(Pivot p) { pivot_ = p; }
  // Higher depths draw above lower ones and take taps first.
  int Depth() const { return depth_; }
  void SetDepth(int d) { depth_ = d; }

  // The widget's own opacity, 0 to 1 (values outside are clamped).
  float Alpha() const { return alpha_; }
  void SetAlpha(float a);
  // The opacity as drawn: its own times that of every widget above it.
  float FinalAlpha() const;
  // On screen: the object is active and the drawn opacity is above zero.
  bool Visible() const;

  // The rectangle on the reference screen, through the parents' positions and scales.
  Rect ScreenRect() const;

 private:
  int width_ = 100, height_ = 100;
  int minWidth_ = 2, minHeight_ = 2;
  Pivot pivot_ = Pivot::Center;
  int depth_ = 0;
  float alpha_ = 1;
};

// An invisible widget that groups others (a panel): its alpha fades all of them.
class Group : public Widget {};

// ---- content widgets ---------------------------------------------------------------------

class Label : public Widget {
 public:
  enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  // The text without markup.
  std::string PlainText() const { return StripMarkup(text_); }
  // Bumped by every change of the text: observers compare it instead of the text.
  uint64_t Revision() const { return revision_; }

  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  Overflow GetOverflow() const { return overflow_; }
  void SetOverflow(Overflow o) { overflow_ = o; }
  // Whether markup is interpreted (on by default); off shows the brackets literally.
  bool SupportsMarkup() const { return markup_; }
  void SetSupportsMarkup(bool on) { markup_ = on; }

  // Lines at most (0: any number); lines past the limit are not shown.
  int MaxLineCount() const { return maxLines_; }
  void SetMaxLineCount(int n) { maxLines_ = n < 0 ? 0 : n; }
  // A multi-line label also wraps at its width. A single-line one never wraps, but a line
  // break written in its text still starts a new line: a text with "\n" is meant to be read
  // in full, whatever label it lands on.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool on) { multiLine_ = on; }
  // The plain lines of the text (split at its line breaks), after the line limit.
  std::vector<std::string> VisibleLines() const;

 private:
  std::string text_;
  uint64_t revision_ = 0;
  int fontSize_ = 24;
  Color color_;
  Overflow overflow_ = Overflow::ShrinkContent;
  bool markup_ = true;
  int maxLines_ = 0;
  bool multiLine_ = true;
};

// A picture; a filled sprite shows only the fraction FillAmount of itself (progress bars,
// cool-downs).
class Sprite : public Widget {
 public:
  const std::string& SpriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float FillAmount() const { return fill_; }
  void SetFillAmount(float f);

 private:
  std::string spriteName_;
  Color color_;
  float fill_ = 1;
};

// A picture from a texture rather than an atlas; drawn and laid out like a sprite.
class Texture : public Sprite {};

// ---- interactive widgets -----------------------------------------------------------------

// A tappable area; its click actions run in the order they were added.
class Button : public Widget {
 public:
  void AddOnClick(Action a) { onClick_.Add(std::move(a)); }
  void ClearOnClick() { onClick_.Clear(); }
  size_t OnClickCount() const { return onClick_.Count(); }
  bool IsEnabled() const { return enabled_; }
  void SetIsEnabled(bool on) { enabled_ = on; }
  // The player taps the button: runs its actions when it is active and enabled. False when
  // the tap did nothing for that reason.
  bool Click();

 private:
  ActionList onClick_;
  bool enabled_ = true;
};

// A scrolling list of text lines (the chat). Scroll value 1 shows the newest lines at the
// bottom, 0 the oldest at the top.
class TextList : public Widget {
 public:
  void Add(std::string line);
  void Clear();
  const std::deque<std::string>& Lines() const { return lines_; }
  // Lines kept at most; the oldest go first.
  size_t History() const { return history_; }
  void SetHistory(size_t n);
  // Lines that fit on the list at once.
  int VisibleLineCount() const { return visibleCount_; }
  void SetVisibleLineCount(int n) { visibleCount_ = n > 0 ? n : 1; }
  // With a scroll bar bound, the bar's value is the scroll value.
  void SetScrollBar(class Slider* bar);
  float ScrollValue() const;
  void SetScrollValue(float v);
  // The player scrolls by a number of lines (positive: towards older lines).
  void Scroll(float lines);
  // The marked-up lines on screen at the current scroll value.
  std::vector<std::string> VisibleLines() const;

 private:
  std::deque<std::string> lines_;
  size_t history_ = 50;
  int visibleCount_ = 8;
  engine::Ref<Slider> scrollBar_;
  float scroll_ = 1;
};

// A text entry field with a label that shows what was typed.
class Input : public Widget {
 public:
  const std::string& Value() const { return value_; }
  void SetValue(std::string v);
  // Characters at most (0: no limit), counted in code points.
  int CharacterLimit() const { return limit_; }
  void SetCharacterLimit(int n) { limit_ = n < 0 ? 0 : n; }
  void SetLabel(Label* label);
  // Handlers of a changed value and of a submit; each receives the value as a string.
  void AddOnChange(Action a) { onChange_.Add(std::move(a)); }
  void AddOnSubmit(Action a) { onSubmit_.Add(std::move(a)); }
  // The player types text (replacing the value) and presses enter.
  void Type(std::string text);
  void Submit();

 private:
  std::string Limited(std::string v) const;
  std::string value_;
  int limit_ = 0;
  engine::Ref<Label> label_;
  ActionList onChange_;
  ActionList onSubmit_;
};

// A value from 0 to 1 (also the progress bars); the foreground sprite's fill follows it.
class Slider : public Widget {
 public:
  float Value() const { return value_; }
  void SetValue(float v);
  // 0 or 1: continuous; n >= 2: the value snaps to n evenly spaced steps.
  int NumberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int n) { steps_ = n < 0 ? 0 : n; }
  void SetForeground(Sprite* fill);
  // Handlers receive the new value as a float.
  void AddOnChange(Action a) { onChange_.Add(std::move(a)); }
  // The player drags the slider to v.
  void Drag(float v);

 private:
  float Snapped(float v) const;
  float value_ = 1;
  int steps_ = 0;
  engine::Ref<Sprite> foreground_;
  ActionList onChange_;
};

// A list of entries that opens on demand; choosing one passes its text to the handlers.
class PopupList : public Widget {
 public:
  void Clear();
  void AddItem(std::string item) { items_.push_back(std::move(item)); }
  const std::vector<std::string>& Items() const { return items_; }
  const std::string& Value() const { return value_; }
  void SetValue(std::string v) { value_ = std::move(v); }
  bool IsOpen() const { return open_; }
  void Open() { open_ = true; }
  void Close() { open_ = false; }
  void AddOnChange(Action a) { onChange_.Add(std::move(a)); }
  // The player picks entry i of the open list: false when it is closed or i is out of range.
  bool Select(size_t i);

 private:
  std::vector<std::string> items_;
  std::string value_;
  bool open_ = false;
  ActionList onChange_;
};

// An on/off switch; its check mark widget is shown only while it is on.
class Toggle : public Widget {
 public:
  bool Value() const { return value_; }
  void SetValue(bool on);
  void SetCheckMark(Widget* mark);
  // Handlers receive the new value as a bool.
  void AddOnChange(Action a) { onChange_.Add(std::move(a)); }
  // The player taps the switch.
  void Tap();

 private:
  void ShowCheckMark();
  bool value_ = false;
  engine::Ref<Widget> checkMark_;
  ActionList onChange_;
};

// ---- motion ------------------------------------------------------------------------------

// Moves an object's local position or scale, or a widget's alpha, from `from` to `to` over
// `duration` seconds of frame time after `delay`. Alpha tweens use the x of from and to;
// rotation tweens blend Euler angles in degrees into the local rotation.
class Tween : public engine::Component {
 public:
  enum class Kind { Position, Scale, Alpha, Rotation };
  enum class Style { Once, Loop, PingPong };

  explicit Tween(Kind kind = Kind::Position) : kind_(kind) {}
  Kind GetKind() const { return kind_; }
  engine::Vec3 from, to;
  float duration = 1;
  float delay = 0;
  Style style = Style::Once;

  // Back to the start (factor 0 going forward, 1 going back) and applies it.
  void ResetToBeginning();
  // Starts or resumes, forwards or backwards; the delay runs first.
  void Play(bool forward = true);
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // 0 at `from`, 1 at `to`.
  float Factor() const { return factor_; }
  void SetFactor(float f);
  void AddOnFinished(Action a) { onFinished_.Add(std::move(a)); }

  void Update() override;

 private:
  void Apply();
  Kind kind_;
  float factor_ = 0;
  float waited_ = 0;
  bool forward_ = true;
  bool playing_ = false;
  ActionList onFinished_;
};

// An interface particle effect: plays for `duration` seconds, then stops by itself.
class ParticleEffect : public engine::Component {
 public:
  float duration = 1;
  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // How many times it was started (tests read it).
  int PlayCount() const { return plays_; }
  void Update() override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
  int plays_ = 0;
};

// ---- helpers -----------------------------------------------------------------------------

// Taps the button on the object at `path` (see World::Find). False when there is no such
// object, it has no button, or the button did not react.
bool Press(engine::World& world, std::string_view path);
// The topmost active, enabled button whose rectangle holds the screen point, or none.
Button* ButtonAt(engine::World& world, engine::Vec2 point);

}  // namespace widgets
