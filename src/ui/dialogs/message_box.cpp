/*
 * Builds message boxes, sizes them to their text and runs them as modal dialogs. MessageBoxSize
 * looks for a width and height within the desktop, MakeMessageBox puts the text and the buttons
 * into a dialog of that size, and the program executes it and returns the command. Measuring and
 * showing share the same centred text and the same margins, so the rows counted beforehand are the
 * rows drawn. Text that still does not fit goes into a ScrollingText.
 */
#include "ui/dialogs/message_box.h"

#include <algorithm>
#include <string>

#include "ui/controls/button.h"
#include "ui/controls/static_text.h"
#include "ui/core/desktop.h"
#include "ui/core/program.h"
#include "ui/screen/draw_buffer.h"

namespace ui {
namespace {

constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 1;

struct ButtonKind {
  uint16_t flag;
  const char* title;
  Command command;
};

// The order here is the order on screen, left to right, and the first one chosen becomes the
// default: Yes, No and Cancel together make Yes the default.
constexpr ButtonKind kButtons[] = {
    {kMfYesButton, "~Y~es", CmdYes},
    {kMfNoButton, "~N~o", CmdNo},
    {kMfOKButton, "O~K~", CmdOK},
    {kMfCancelButton, "Cancel", CmdCancel},
};

// Every paragraph of the text centred.
std::string Centred(std::string_view text) {
  std::string out(1, kCentreMark);
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // "\r\n" counts as one line end, so the mark goes after the '\n' and not between the two.
    const bool lineEnd =
        text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    if (lineEnd) out += kCentreMark;
  }
  return out;
}

// The frame, the blank columns beside the text and the rows of title,
// buttons and bottom frame around the text of a box.
constexpr int kTextMarginX = 5;
// Both margins must agree with the text area in MakeMessageBox: columns 3 to w - 2 and rows 2 to h
// - 3, ends exclusive, leave w - 5 by h - 5.
constexpr int kTextMarginY = 5;

int TextRows(std::string_view text, int boxWidth) {
  return static_cast<int>(WrapText(Centred(text), boxWidth - kTextMarginX).size());
}

// The lengths of the longest word and of the longest line of `text`.
void LongestParts(std::string_view text, int* word, int* line) {
  *word = 0;
  *line = 0;
  int inWord = 0;
  int inLine = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      inWord = 0;
      inLine = 0;
      continue;
    }
    ++inLine;
    // A blank ends a word but counts towards the line: "ab cde" gives a word of 3 and a line of 6.
    inWord = c == ' ' ? 0 : inWord + 1;
    *word = std::max(*word, inWord);
    *line = std::max(*line, inLine);
  }
}

// The text of a box it does not fit even at the desktop's size: it scrolls
// by rows, from the keys the buttons leave (Up, Down, PgUp, PgDn, Home,
// End) and the wheel; an arrow in the column right of the text says that
// more lies above or below.
class ScrollingText : public StaticText {
 public:
  ScrollingText(const Rect& bounds, std::string text) : StaticText(bounds, std::move(text)) {
    // The focus is on a button, so the view has to ask for keys after the focused view has had
    // them; wheel events need their bit in the mask.
    options |= kOfPostProcess;
    eventMask |= kEvMouseWheel;
  }

  void Draw() override {
    const uint8_t color = MapColor(1);
    // The last column is kept for the arrows. MakeMessageBox makes the view one column wider to
    // make up for it, so the text wraps as TextRows counted.
    const int width = Size().x - 1;
    const std::vector<std::string> rows = WrapText(GetText(), width);
    // HandleEvent relies on last_, which is worked out here from the current size; top_ is clamped
    // again in case the range has shrunk.
    last_ = std::max(static_cast<int>(rows.size()) - Size().y, 0);
    top_ = std::clamp(top_, 0, last_);
    DrawBuffer b;
    for (int y = 0; y < Size().y; ++y) {
      b.MoveChar(0, ' ', color, Size().x);
      const auto row = static_cast<size_t>(top_) + static_cast<size_t>(y);
      if (row < rows.size()) b.MoveStr(0, rows[row], color);
      if (y == 0 && top_ > 0) b.PutChar(width, kArrowUp);
      if (y == Size().y - 1 && top_ < last_) b.PutChar(width, kArrowDown);
      WriteLine(0, y, Size().x, 1, b);
    }
  }

  void HandleEvent(Event& ev) override {
    StaticText::HandleEvent(ev);
    int to = top_;
    if (ev.what == kEvMouseWheel) {
      to += 3 * ev.mouse.wheel;
    } else if (ev.what == kEvKeyDown && ev.key.mods == kNoMod) {
      const int page = std::max(Size().y - 1, 1);
      switch (ev.key.key) {
        case Key::Up:
          --to;
          break;
        case Key::Down:
          ++to;
          break;
        case Key::PageUp:
          to -= page;
          break;
        case Key::PageDown:
          to += page;
          break;
        case Key::Home:
          to = 0;
          break;
        case Key::End:
          to = last_;
          break;
        default:
          return;
      }
    } else {
      return;
    }
    // A key that would go past either end is still used up; the position just stays at the limit.
    top_ = std::clamp(to, 0, last_);
    DrawView();
    ClearEvent(ev);
  }

 private:
  static constexpr uint8_t kArrowUp = 0x18;
  static constexpr uint8_t kArrowDown = 0x19;
  int top_ = 0;
  int last_ = 0;
};

Point DesktopSize(Program& program) {
  const Desktop* desktop = program.GetDesktop();
  return desktop != nullptr ? desktop->Size() : program.Size();
}

}  // namespace

// Returns `least` unchanged when the text fits it, which MessageBoxRect uses to tell that the
// given bounds can stay. Otherwise it tries widths from the narrowest that holds the longest word,
// and takes the first with good proportions that fits the height.
Point MessageBoxSize(std::string_view text, Point least, Point most) {
  int word = 0;
  int line = 0;
  LongestParts(text, &word, &line);
  if (word <= least.x - kTextMarginX && TextRows(text, least.x) <= least.y - kTextMarginY)
    return least;
  // Keeps the upper bound from falling below least.x, since std::clamp needs its bounds in order.
  const int widest = std::max(most.x, least.x);
  // With least.x 40, most.x 80, a longest word of 50 and a longest line of 120, the search runs
  // from 55 to 80.
  const int narrowest = std::clamp(word + kTextMarginX, least.x, widest);
  // Past the longest line a wider box only adds blanks.
  const int enough = std::clamp(line + kTextMarginX, narrowest, widest);
  // This width stands when no narrower one passes the test; the height may then be cut below what
  // the text needs, and the box scrolls.
  int width = enough;
  for (int w = narrowest; w < enough; ++w) {
    // At w = 45 the text has 40 columns, so up to 10 rows pass, provided that most.y is at least
    // 15.
    const int rows = TextRows(text, w);
    // Four columns a row keeps a box about twice as wide as tall on screen.
    if (rows * 4 <= w - kTextMarginX && rows + kTextMarginY <= most.y) {
      width = w;
      break;
    }
  }
  const int height = std::max(TextRows(text, width) + kTextMarginY, least.y);
  return {std::min(width, most.x), std::min(height, std::max(most.y, 0))};
}

std::string_view MessageBoxTitle(uint16_t flags) {
  // The low byte selects the title; a value not listed gives "Warning".
  switch (flags & 0xFF) {
    case kMfError:
      return "Error";
    case kMfInformation:
      return "Information";
    case kMfConfirmation:
      return "Confirm";
    default:
      return "Warning";
  }
}

std::vector<Rect> MessageBoxButtonBounds(int boxWidth, int boxHeight, int count) {
  std::vector<Rect> out;
  if (count <= 0) return out;
  const int inside = boxWidth - 2;
  int width = kButtonWidth;
  int gap = kButtonGap;
  // Four buttons need 4 * 10 + 3 = 43 columns. A box 40 wide has 38 inside, so the gaps go and
  // each button gets 38 / 4 = 9.
  if (count * width + (count - 1) * gap > inside) {
    gap = 0;
    width = std::max(inside / count, 1);
  }
  const int total = count * width + (count - 1) * gap;
  // Column 0 is the frame. Two buttons in a box 40 wide take 21 of 38 columns, so the first starts
  // at 1 + 17 / 2 = 9.
  int x = 1 + (inside - total) / 2;
  // The buttons take rows h - 3 and h - 2, directly above the bottom frame in row h - 1.
  const int y = boxHeight - 3;
  for (int i = 0; i < count; ++i) {
    out.push_back({x, y, x + width, y + 2});
    x += width + gap;
  }
  return out;
}

std::unique_ptr<Dialog> MakeMessageBox(const Rect& bounds, std::string_view text, uint16_t flags,
                                       bool centred) {
  auto dialog = std::make_unique<Dialog>(bounds, std::string(MessageBoxTitle(flags)));
  if (centred) dialog->options |= kOfCentered;
  const int w = bounds.Width();
  const int h = bounds.Height();
  // The text fills the rows between the title line and the buttons.
  const Rect area{3, 2, w - 2, std::max(h - 3, 3)};
  // The same count that sized the box decides here. The scrolling view's extra column is w - 2,
  // just inside the right frame.
  if (TextRows(text, w) <= area.Height())
    dialog->Insert(std::make_unique<StaticText>(area, Centred(text)));
  else
    dialog->Insert(
        std::make_unique<ScrollingText>(Rect{area.a, {area.b.x + 1, area.b.y}}, Centred(text)));

  std::vector<const ButtonKind*> chosen;
  for (const ButtonKind& b : kButtons)
    if (flags & b.flag) chosen.push_back(&b);
  std::vector<Rect> where = MessageBoxButtonBounds(w, h, static_cast<int>(chosen.size()));
  for (size_t i = 0; i < chosen.size(); ++i) {
    dialog->Insert(std::make_unique<Button>(where[i], chosen[i]->title, chosen[i]->command,
                                            i == 0 ? kBfDefault : kBfNormal));
  }
  // The focus starts on the first button.
  dialog->SelectNext(true);
  return dialog;
}

Command MessageBoxRect(Program& program, const Rect& bounds, std::string_view text,
                       uint16_t flags) {
  const Point given{bounds.Width(), bounds.Height()};
  // An unchanged size keeps the caller's position too; a box that had to change size is centred
  // instead.
  const Point size = MessageBoxSize(text, given, DesktopSize(program));
  std::unique_ptr<Dialog> box = size == given
                                    ? MakeMessageBox(bounds, text, flags, false)
                                    : MakeMessageBox(Rect{0, 0, size.x, size.y}, text, flags, true);
  return program.ExecuteDialog(*box, nullptr);
}

Command MessageBox(Program& program, std::string_view text, uint16_t flags) {
  const Point size =
      MessageBoxSize(text, {kMessageBoxWidth, kMessageBoxHeight}, DesktopSize(program));
  std::unique_ptr<Dialog> box = MakeMessageBox(Rect{0, 0, size.x, size.y}, text, flags, true);
  return program.ExecuteDialog(*box, nullptr);
}

Command MessageBox(View& anyView, std::string_view text, uint16_t flags) {
  Program* program = anyView.GetProgram();
  // A view outside a program cannot run a dialog, so nothing is shown and the answer is CmdCancel.
  return program ? MessageBox(*program, text, flags) : CmdCancel;
}

}  // namespace ui
