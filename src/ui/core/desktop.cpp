#include "ui/core/desktop.h"

#include <cmath>
#include <vector>

#include "ui/core/window.h"

namespace ui {

Background::Background(const Rect& bounds, uint8_t pat) : View(bounds), pattern(pat) {
  growMode = kGfGrowHiX | kGfGrowHiY;
}

void Background::Draw() {
  DrawBuffer b;
  b.MoveChar(0, pattern, MapColor(1), Size().x);
  WriteLine(0, 0, Size().x, Size().y, b);
}

Palette Background::GetPalette() const {
  return kBackgroundPalette;
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  // Selectable so that it stays the application's current view (the focus
  // chain runs through it to the windows).
  options |= kOfSelectable;
  growMode = kGfGrowHiX | kGfGrowHiY;
  background_ = Insert(std::make_unique<Background>(GetExtent(), kDesktopPattern));
}

namespace {

bool Tileable(const View* v) {
  return (v->options & kOfTileable) && v->GetState(kSfVisible);
}

// Grid for n windows: columns and rows as equal as possible, more columns
// than rows (desktop cells are wider than high). When n does not fill the
// grid, the last `leftOver` columns hold one window more.
void GridFor(int n, int& cols, int& rows) {
  int i = static_cast<int>(std::sqrt(static_cast<double>(n)));
  while ((i + 1) * (i + 1) <= n) ++i;
  while (i * i > n) --i;
  if (n % i != 0 && n % (i + 1) == 0) ++i;
  if (i < n / i) i = n / i;
  cols = i;
  rows = n / i;
}

// Start of cell `i` of `count` equal parts of [lo, hi).
int Divide(int lo, int hi, int i, int count) {
  return lo + (hi - lo) * i / count;
}

}  // namespace

void Desktop::Tile(const Rect& area) {
  std::vector<View*> windows;
  for (View* v : Children())
    if (Tileable(v)) windows.push_back(v);
  int n = static_cast<int>(windows.size());
  if (n == 0) return;
  int cols = 1, rows = 1;
  GridFor(n, cols, rows);
  int leftOver = n - cols * rows;
  int k = 0;  // windows front to back, column by column
  for (int c = 0; c < cols; ++c) {
    int rowsHere = c >= cols - leftOver ? rows + 1 : rows;
    for (int r = 0; r < rowsHere; ++r) {
      View* w = windows[static_cast<size_t>(n - 1 - k)];
      ++k;
      Rect cell{Divide(area.a.x, area.b.x, c, cols), Divide(area.a.y, area.b.y, r, rowsHere),
                Divide(area.a.x, area.b.x, c + 1, cols),
                Divide(area.a.y, area.b.y, r + 1, rowsHere)};
      w->Locate(cell);
    }
  }
}

void Desktop::Cascade(const Rect& area) {
  std::vector<View*> windows;
  for (View* v : Children())
    if (Tileable(v)) windows.push_back(v);
  int n = static_cast<int>(windows.size());
  if (n == 0) return;
  // Back to front: the rearmost window at the top left, each next one cell
  // further right and down, the front window last and largest offset.
  for (int i = 0; i < n; ++i) {
    Rect r{area.a.x + i, area.a.y + i, area.b.x, area.b.y};
    windows[static_cast<size_t>(i)]->Locate(r);
  }
}

void Desktop::SelectNextWindow(bool forward) {
  View* cur = Current();
  if (!cur) return;
  auto eligible = [](View* v) {
    return v->GetState(kSfVisible) && (v->options & kOfSelectable) && !v->GetState(kSfDisabled);
  };
  if (forward) {
    // The rearmost window comes to the front.
    for (View* v : Children()) {
      if (v != cur && eligible(v)) {
        v->Select();
        return;
      }
    }
  } else {
    // The front window goes to the back; the one behind it becomes current.
    View* next = nullptr;
    const auto& kids = Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      if (*it != cur && eligible(*it)) {
        next = *it;
        break;
      }
    }
    if (!next) return;
    PutInFrontOf(cur, background_);
    next->Select();
  }
}

void Desktop::HandleEvent(Event& ev) {
  Group::HandleEvent(ev);
  if (ev.what != kEvCommand) return;
  switch (ev.message.command) {
    case CmdNext:
      SelectNextWindow(true);
      ClearEvent(ev);
      break;
    case CmdPrev:
      SelectNextWindow(false);
      ClearEvent(ev);
      break;
    default:
      break;
  }
}

}  // namespace ui
