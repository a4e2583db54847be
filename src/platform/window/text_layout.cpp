// Line breaking and placement of styled text (see widget_draw_list.h).
#include <algorithm>
#include <cmath>

#include "platform/utf8.h"
#include "platform/window/widget_draw_list.h"

namespace window {
namespace {

using widgets::TextRun;

// Ideographs, kana and Hangul break anywhere; other scripts at spaces.
bool BreaksAnywhere(char32_t cp) { return cp >= 0x2E80 && !(cp >= 0xFF01 && cp <= 0xFF5E); }

// A piece that is never split by wrapping: a word with its trailing spaces, or one CJK
// character.
struct Piece {
  std::string text;
  // Index into the run list, from which the piece takes its weight and colour.
  size_t run;
};

using Line = std::vector<Piece>;

// Splits runs into lines at "\n" and then into unbreakable pieces.
std::vector<Line> SplitPieces(const std::vector<TextRun>& runs) {
  // Starts with one line, so empty text still lays out as one empty line, and a trailing newline
  // adds another.
  std::vector<Line> lines(1);
  for (size_t r = 0; r < runs.size(); ++r) {
    std::string word;
    bool afterSpace = false;
    // Closes the current word as a piece. It also runs at the end of each run, so a piece belongs
    // to exactly one run and a line may break where the style changes.
    auto flush = [&] {
      if (!word.empty()) lines.back().push_back({std::move(word), r});
      word.clear();
      afterSpace = false;
    };
    const std::string& text = runs[r].text;
    for (const utf8::CodePoint& cp : utf8::Decode(text)) {
      std::string_view bytes(text.data() + cp.offset, cp.length);
      if (cp.value == '\n') {
        flush();
        lines.emplace_back();
      } else if (cp.value == ' ' || cp.value == '\t') {
        word += bytes;
        afterSpace = true;
      } else if (BreaksAnywhere(cp.value)) {
        flush();
        word = bytes;
        flush();
      } else {
        // The first letter after a space starts a new piece, so "go now" becomes "go " and "now".
        if (afterSpace) flush();
        word += bytes;
      }
    }
    flush();
  }
  return lines;
}

float PieceWidth(const Piece& p, const std::vector<TextRun>& runs, int size, const MeasureText& measure) {
  return measure(p.text, size, runs[p.run].bold);
}

std::vector<Line> Wrap(const std::vector<Line>& lines, const std::vector<TextRun>& runs, const TextBlock& b, int size,
                       const MeasureText& measure) {
  if (!b.wrap) return lines;
  std::vector<Line> out;
  for (const Line& line : lines) {
    out.emplace_back();
    float x = 0;
    for (const Piece& p : line) {
      float w = PieceWidth(p, runs, size, measure);
      // The first piece of a line is placed even if it is too wide, so a long word overflows and
      // leaves no empty line before it. With a width of 100, a piece of 45 at x = 60 would reach
      // 105 and moves to the next line.
      if (!out.back().empty() && x + w > b.rect.width) {
        out.emplace_back();
        x = 0;
      }
      out.back().push_back(p);
      x += w;
    }
  }
  return out;
}

// Joins neighbouring pieces of one run so that each line draws few runs.
std::vector<Piece> Merge(const Line& line) {
  std::vector<Piece> out;
  for (const Piece& p : line) {
    if (!out.empty() && out.back().run == p.run)
      out.back().text += p.text;
    else
      out.push_back(p);
  }
  return out;
}

// The result of one layout attempt: widths[i] belongs to lines[i], and width is the widest of
// them.
struct Laid {
  std::vector<std::vector<Piece>> lines;
  std::vector<float> widths;
  float width = 0, height = 0;
};

Laid Lay(const std::vector<TextRun>& runs, const TextBlock& b, int size, const MeasureText& measure) {
  Laid laid;
  std::vector<Line> lines = Wrap(SplitPieces(runs), runs, b, size, measure);
  // Surplus lines are cut before measuring, so they do not make ShrinkContent reduce the size.
  if (b.maxLines > 0 && static_cast<int>(lines.size()) > b.maxLines) lines.resize(static_cast<size_t>(b.maxLines));
  for (const Line& line : lines) {
    laid.lines.push_back(Merge(line));
    float w = 0;
    // Measured again after merging, since the width of joined text can differ from the sum of its
    // pieces.
    for (const Piece& p : laid.lines.back()) w += PieceWidth(p, runs, size, measure);
    laid.widths.push_back(w);
    laid.width = std::max(laid.width, w);
  }
  laid.height = LineHeight(size) * static_cast<float>(laid.lines.size());
  return laid;
}

}  // namespace

float LineHeight(int fontSize) { return std::ceil(static_cast<float>(fontSize) * 1.25f); }

// Lays the runs out at the block's size, shrinks them if asked, then places each line by the
// pivot. Rectangles have their origin at the lower left, with y growing upwards.
std::vector<DrawItem> LayoutText(const std::vector<TextRun>& runs, const TextBlock& b, const MeasureText& measure,
                                 float alpha) {
  int size = std::max(b.fontSize, 1);
  Laid laid = Lay(runs, b, size, measure);
  if (b.overflow == widgets::Label::Overflow::ShrinkContent) {
    // A few passes: wrapping changes with the size, so one ratio is not always enough.
    for (int pass = 0; pass < 6 && size > 6 && (laid.width > b.rect.width || laid.height > b.rect.height); ++pass) {
      // Size 20 in a 100 x 30 box with text of 150 x 25 has a ratio of 0.67 and goes to 13. The
      // cap of size - 1 makes each pass smaller, and 6 is the lower limit, so very long text can
      // still overflow.
      float ratio = std::min(laid.width > 0 ? b.rect.width / laid.width : 1.0f,
                             laid.height > 0 ? b.rect.height / laid.height : 1.0f);
      int next = std::max(6, std::min(size - 1, static_cast<int>(std::floor(static_cast<float>(size) * ratio))));
      size = next;
      laid = Lay(runs, b, size, measure);
    }
  }
  int column = static_cast<int>(b.pivot) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(b.pivot) / 3;     // 0 top, 1 middle, 2 bottom
  float lineHeight = LineHeight(size);
  // For a box at y 10 with height 100 and text of height 50, the top edge is 110, 85 or 60 for
  // top, middle and bottom.
  float top = b.rect.y + b.rect.height;
  if (row == 1) top = b.rect.y + (b.rect.height + laid.height) * 0.5f;
  if (row == 2) top = b.rect.y + laid.height;
  bool clip = b.overflow == widgets::Label::Overflow::ClampContent;

  std::vector<DrawItem> items;
  for (size_t i = 0; i < laid.lines.size(); ++i) {
    // The spare width is multiplied by 0, 0.5 or 1: a line of 120 in a box of 200 starts at 0, 40
    // or 80.
    float x = b.rect.x + (b.rect.width - laid.widths[i]) * 0.5f * static_cast<float>(column);
    float y = top - lineHeight * static_cast<float>(i + 1);
    for (const Piece& p : laid.lines[i]) {
      const TextRun& run = runs[p.run];
      float w = PieceWidth(p, runs, size, measure);
      DrawItem item;
      item.kind = DrawItem::Kind::Text;
      item.rect = {x, y, w, lineHeight};
      item.color = run.color;
      item.color.a *= alpha;
      item.text = p.text;
      item.fontSize = size;
      item.bold = run.bold;
      item.clipped = clip;
      item.clip = b.rect;
      x += w;
      // x has already moved on, so a fully transparent run draws nothing but still takes up its
      // space.
      if (item.color.a > 0) items.push_back(std::move(item));
    }
  }
  return items;
}

// Builds the runs and the block from a label and passes them to LayoutText. Without markup support
// the whole text is one run and tags show as written.
std::vector<DrawItem> LayoutLabel(const widgets::Label& label, const MeasureText& measure, float alpha) {
  std::vector<TextRun> runs;
  if (label.SupportsMarkup())
    runs = widgets::ParseMarkup(label.Text(), label.GetColor());
  else
    runs.push_back({label.Text(), label.GetColor()});
  TextBlock block;
  block.rect = label.ScreenRect();
  // A scaled label (a pulse, a tween) scales its text too.
  float scale = std::fabs(label.gameObject().LossyScale().y);
  // The sign of the scale is dropped, so a mirrored label keeps a positive font size.
  block.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(label.FontSize()) * scale)));
  block.pivot = label.GetPivot();
  block.maxLines = label.MaxLineCount();
  // Without wrapping, lines still break at newlines in the text.
  block.wrap = label.MultiLine() && label.GetOverflow() != widgets::Label::Overflow::ResizeFreely;
  block.overflow = label.GetOverflow();
  return LayoutText(runs, block, measure, alpha);
}

}  // namespace window
