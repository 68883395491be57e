/*
 * Draws a window's border, title, number and icons, and turns mouse presses on them into commands
 * or drags. What appears and what reacts both follow the owning window's flags and the active
 * state, so Draw and HandleEvent must agree on the icon columns. The frame changes no window
 * directly: close and zoom go out as commands, while moving and resizing go through the window's
 * DragView.
 */
#include "ui/core/frame.h"

#include "ui/core/window.h"

namespace ui {
namespace {

// CP 437 box drawing and icon characters.
struct Lines {
  uint8_t tl, tr, bl, br, h, v;
};
// Filled by position: four corners, then the horizontal and vertical line.
constexpr Lines kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr Lines kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr uint8_t kCloseMark = 0xFE;   // ■
constexpr uint8_t kZoomMark = 0x18;    // ↑
constexpr uint8_t kUnzoomMark = 0x12;  // ↕

// Columns of the icons on the top line.
constexpr int kCloseLeft = 2;  // "[■]" at 2..4
// Used for drawing and for hit testing, so the icon and its clickable cells move together.
int ZoomLeft(int width) {
  return width - 5;
}  // "[↑]" at width-5 .. width-3

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
  growMode = kGfGrowHiX | kGfGrowHiY;
  eventMask |= kEvBroadcast;
}

// Null when the owner is not a Window; Draw then leaves out title, number and icons, and
// HandleEvent ignores the press.
Window* Frame::OwnerWindow() const {
  return dynamic_cast<Window*>(Owner());
}

Palette Frame::GetPalette() const {
  return kFramePalette;
}

void Frame::Draw() {
  Window* w = OwnerWindow();
  const int width = Size().x;
  const int height = Size().y;
  const bool active = GetState(kSfActive);
  const bool dragging = GetState(kSfDragging);
  const Lines& ln = active && !dragging ? kDouble : kSingle;
  uint8_t frameAttr = MapColor(active ? 3 : 1);
  uint8_t titleAttr = MapColor(active ? 4 : 2);
  uint8_t iconAttr = MapColor(5);
  uint8_t flags = w ? w->flags : 0;

  DrawBuffer b;
  // Top line.
  b.MoveChar(0, ln.h, frameAttr, width);
  b.PutChar(0, ln.tl);
  b.PutChar(width - 1, ln.tr);
  int number = w ? w->Number() : 0;
  // `rightmost` and `leftmost` close in as icons and number claim columns. At width 40 with
  // everything shown, the zoom icon starts at 35, the number sits at 33 and the title area is
  // 6..32.
  int rightmost = width - 2;  // last column free for the title
  if (active && (flags & kWfZoom) && width >= 8) {
    bool zoomed = w && w->Zoomed();
    b.MoveStr(ZoomLeft(width), "[ ]", iconAttr);
    b.PutChar(ZoomLeft(width) + 1, zoomed ? kUnzoomMark : kZoomMark);
    rightmost = ZoomLeft(width) - 1;
  }
  if (number >= 1 && number <= 9) {
    int at = rightmost - 1;
    if (at > 0) {
      b.PutChar(at, static_cast<uint8_t>('0' + number));
      b.PutAttribute(at, frameAttr);
      rightmost = at - 1;
    }
  }
  int leftmost = 1;
  if (active && (flags & kWfClose) && width >= 8) {
    b.MoveStr(kCloseLeft, "[ ]", iconAttr);
    b.PutChar(kCloseLeft + 1, kCloseMark);
    leftmost = kCloseLeft + 4;
  }
  if (w) {
    // Two columns are held back for the blanks around the title: 32 - 6 - 2 leaves 24.
    int room = rightmost - leftmost - 2;
    if (room > 0) {
      std::string title = w->GetTitle(room);
      if (!title.empty()) {
        int len = static_cast<int>(title.size());
        int at = (width - len) / 2;
        // Centred on the full width first, then shifted just enough for the blank on either side
        // to stay within `leftmost`..`rightmost`.
        if (at - 1 < leftmost) at = leftmost + 1;
        if (at + len + 1 > rightmost + 1) at = rightmost - len;
        b.PutChar(at - 1, ' ');
        b.MoveStr(at, title, titleAttr);
        b.PutAttribute(at - 1, titleAttr);
        b.PutChar(at + len, ' ');
        b.PutAttribute(at + len, titleAttr);
      }
    }
  }
  WriteLine(0, 0, width, 1, b);

  // Sides and the inside.
  DrawBuffer mid;
  mid.MoveChar(0, ' ', frameAttr, width);
  mid.PutChar(0, ln.v);
  mid.PutChar(width - 1, ln.v);
  if (height > 2) WriteLine(0, 1, width, height - 2, mid);

  // Bottom line with the resize corner.
  if (height > 1) {
    DrawBuffer bot;
    bot.MoveChar(0, ln.h, frameAttr, width);
    bot.PutChar(0, ln.bl);
    bot.PutChar(width - 1, ln.br);
    if (active && (flags & kWfGrow) && width >= 4) {
      // Character 0 changes only the colour of the last two cells; the single-line pieces that
      // follow set the corner apart from the double border.
      bot.MoveChar(width - 2, 0, iconAttr, 2);
      bot.PutChar(width - 2, kSingle.h);
      bot.PutChar(width - 1, kSingle.br);
    }
    WriteLine(0, height - 1, width, 1, bot);
  }
}

void Frame::SetState(uint16_t flag, bool enable) {
  uint16_t before = State();
  View::SetState(flag, enable);
  // Redraws only when the state really changed, as these two flags choose the line style and
  // colours.
  if ((flag & (kSfActive | kSfDragging)) && before != State()) DrawView();
}

void Frame::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  Window* w = OwnerWindow();
  if (!w || ev.what != kEvMouseDown) return;
  Point p = MakeLocal(ev.mouse.where);
  const int width = Size().x;
  const bool active = GetState(kSfActive);
  Group* desk = w->Owner();
  Rect limits = desk ? desk->GetExtent() : Rect{-10000, -10000, 10000, 10000};
  Point mn, mx;
  w->SizeLimits(mn, mx);

  // An icon acts when the button is released over it.
  auto track = [&](int left) {
    // `over` covers the positions seen while the button is held; the test after the loop checks
    // the last one, which matters when the mouse never moved.
    bool over = true;
    Event e = ev;
    while (MouseEvent(e, kEvMouseMove | kEvMouseAuto)) {
      Point q = MakeLocal(e.mouse.where);
      over = q.y == 0 && q.x >= left && q.x < left + 3;
    }
    Point q = MakeLocal(e.mouse.where);
    return over && q.y == 0 && q.x >= left && q.x < left + 3;
  };

  if (p.y == 0) {
    if (active && (w->flags & kWfClose) && p.x >= kCloseLeft && p.x < kCloseLeft + 3) {
      if (track(kCloseLeft)) PutEvent(Event::CommandEvent(CmdClose, w));
      // Cleared even if the button was released elsewhere, so an abandoned click does not go on to
      // start a move.
      ClearEvent(ev);
      return;
    }
    // A double click anywhere on the top line zooms without tracking, except on the close icon,
    // which was tested first.
    if (active && (w->flags & kWfZoom) &&
        (ev.mouse.doubleClick || (p.x >= ZoomLeft(width) && p.x < ZoomLeft(width) + 3))) {
      if (ev.mouse.doubleClick || track(ZoomLeft(width))) PutEvent(Event::CommandEvent(CmdZoom, w));
      ClearEvent(ev);
      return;
    }
    // Unlike the icons, moving does not require the window to be active.
    if (w->flags & kWfMove) {
      w->DragView(ev, static_cast<uint8_t>(w->dragMode | kDmDragMove), limits, mn, mx);
      ClearEvent(ev);
    }
    // The top line is finished here, so on a frame one row high the resize test below is never
    // reached.
    return;
  }
  // Covers the same two cells that Draw colours as the resize corner.
  if (active && (w->flags & kWfGrow) && p.y == Size().y - 1 && p.x >= width - 2) {
    w->DragView(ev, static_cast<uint8_t>(w->dragMode | kDmDragGrow), limits, mn, mx);
    ClearEvent(ev);
  }
}

}  // namespace ui
