/*
 * Gives a group of views a frame, a title and a number, and turns commands, keys and broadcasts
 * into moving, zooming, closing and selecting it. Events go to the children first, and the window
 * acts only on what they leave. Gaining or losing the selection switches the window commands on or
 * off in the application. Zooming and resizing both take their bounds from SizeLimits(), so an
 * override there changes both.
 */
#include "ui/core/window.h"

#include "ui/core/program.h"

namespace ui {

Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), zoomRect(bounds), title_(std::move(title)), number_(number) {
  options |= kOfSelectable | kOfTopSelect | kOfTileable;
  growMode = kGfGrowAll | kGfGrowRel;
  SetState(kSfShadow, true);
  frame_ = Insert(std::make_unique<Frame>(GetExtent()));
}

Window::~Window() = default;

void Window::SetFrame(std::unique_ptr<Frame> frame) {
  // Delete() leaves the old frame alive for a while, so frame_ is reset at once. Passing null
  // leaves the window frameless, which is why users of frame_ test it.
  if (frame_) Delete(frame_);
  frame_ = nullptr;
  // The frame stays the rearmost child: everything else draws on top of it.
  if (frame) frame_ = static_cast<Frame*>(InsertBefore(std::move(frame), nullptr));
}

std::string Window::GetTitle(int maxSize) const {
  // Without this test a negative size would become a huge size_t below and return the whole title.
  if (maxSize <= 0) return {};
  if (static_cast<int>(title_.size()) <= maxSize) return title_;
  return title_.substr(0, static_cast<size_t>(maxSize));
}

void Window::SetTitle(std::string title) {
  title_ = std::move(title);
  if (frame_) frame_->DrawView();
}

void Window::SetNumber(int number) {
  number_ = number;
  if (frame_) frame_->DrawView();
}

void Window::Close() {
  if (!Valid(CmdClose)) return;
  if (Group* owner = Owner()) owner->Delete(this);
}

bool Window::Zoomed() const {
  Point mn, mx;
  SizeLimits(mn, mx);
  // Zoomed is judged from the bounds, not a stored flag: a window dragged by hand to fill its
  // owner counts too, and the next Zoom() goes back to zoomRect.
  return Size() == mx && Origin() == Point{0, 0};
}

void Window::Zoom() {
  Point mn, mx;
  SizeLimits(mn, mx);
  if (!Zoomed()) {
    zoomRect = GetBounds();
    Locate({0, 0, mx.x, mx.y});
  } else {
    Locate(zoomRect);
  }
  if (frame_) frame_->DrawView();
}

ScrollBar* Window::StandardScrollBar(uint16_t opts) {
  Rect r = GetExtent();
  // The far edges are exclusive. In a 40x12 window the vertical bar is column 39, rows 1 to 10,
  // and the horizontal one is row 11, columns 2 to 37, clear of the corners.
  Rect bar = (opts & kSbVertical) ? Rect{r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1}
                                  : Rect{r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y};
  auto sb = std::make_unique<ScrollBar>(bar);
  if (opts & kSbHandleKeyboard) sb->options |= kOfPostProcess;
  return Insert(std::move(sb));
}

void Window::UpdateWindowCommands(bool enable) {
  CommandSet set{CmdNext, CmdPrev};
  if (flags & (kWfGrow | kWfMove)) set += CmdResize;
  if (flags & kWfClose) set += CmdClose;
  if (flags & kWfZoom) set += CmdZoom;
  Program* p = GetProgram();
  if (!p) return;
  if (enable)
    p->EnableCommands(set);
  else
    p->DisableCommands(set);
}

void Window::SetState(uint16_t flag, bool enable) {
  Group::SetState(flag, enable);
  // The nested call passes kSfActive, which lacks the kSfSelected bit, so the recursion stops
  // after one level.
  if (flag & kSfSelected) {
    SetState(kSfActive, enable);
    UpdateWindowCommands(enable);
  }
}

void Window::SizeLimits(Point& min, Point& max) const {
  Group::SizeLimits(min, max);
  min = kMinWinSize;
}

Palette Window::GetPalette() const {
  switch (palette) {
    case kWpCyanWindow:
      return kCyanWindowPalette;
    case kWpGrayWindow:
      return kGrayWindowPalette;
    default:
      return kBlueWindowPalette;
  }
}

void Window::HandleEvent(Event& ev) {
  Group::HandleEvent(ev);
  if (ev.what == kEvMouseWheel) {
    // Nothing under the pointer took the wheel: it scrolls the window's
    // vertical bar, and through it whatever the bar drives.
    for (View* v : Children()) {
      auto* bar = dynamic_cast<ScrollBar*>(v);
      if (bar && bar->Vertical() && bar->GetState(kSfVisible)) {
        bar->HandleEvent(ev);
        break;
      }
    }
    return;
  }
  if (ev.what == kEvCommand) {
    // A null infoPtr addresses whichever window gets the command; otherwise it must point to this
    // one.
    bool forMe = ev.message.infoPtr == nullptr || ev.message.infoPtr == this;
    switch (ev.message.command) {
      case CmdResize:
        if ((flags & (kWfMove | kWfGrow)) && forMe) {
          Group* desk = Owner();
          Rect limits = desk ? desk->GetExtent() : Rect{-10000, -10000, 10000, 10000};
          Point mn, mx;
          SizeLimits(mn, mx);
          uint8_t mode = dragMode;
          if (flags & kWfMove) mode |= kDmDragMove;
          if (flags & kWfGrow) mode |= kDmDragGrow;
          // Cleared first so that DragView doesn't start from the command, and again afterwards so
          // that nothing the drag leaves in ev travels on to the owner.
          ClearEvent(ev);
          DragView(ev, mode, limits, mn, mx);
          ClearEvent(ev);
        }
        break;
      case CmdClose:
        if ((flags & kWfClose) && forMe) {
          ClearEvent(ev);
          if (GetState(kSfModal)) {
            // A modal window (dialog) ends its loop instead of going away.
            PutEvent(Event::CommandEvent(CmdCancel));
          } else {
            Close();
          }
        }
        break;
      case CmdZoom:
        if ((flags & kWfZoom) && forMe) {
          ClearEvent(ev);
          Zoom();
        }
        break;
      default:
        break;
    }
  } else if (ev.what == kEvKeyDown) {
    if (ev.key.Is(Key::Tab)) {
      SelectNext(true);
      ClearEvent(ev);
    } else if (ev.key.Is(Key::Tab, kShift)) {
      SelectNext(false);
      ClearEvent(ev);
    }
  } else if (ev.what == kEvBroadcast) {
    // Number 0 means unnumbered, so a broadcast carrying 0 selects no window.
    if (ev.message.command == CmdSelectWindowNum && ev.message.infoLong == number_ &&
        number_ != 0 && (options & kOfSelectable) && GetState(kSfVisible)) {
      Select();
      ClearEvent(ev);
    } else if (ev.message.command == CmdUpdateTitle) {
      if (frame_) frame_->DrawView();
    }
  }
}

}  // namespace ui
