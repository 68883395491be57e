/*
 * Turns clicks, keys and the CmdDefault broadcast into calls of Press, which sends the button's
 * command only while that command is enabled. Drawing runs through DrawState, which keeps down_ in
 * step with what is on screen. The disabled flag mirrors the program's command set and is
 * refreshed on drawing and on CmdCommandSetChanged. Focus changes come in through SetState, which
 * moves the default role between sibling buttons by broadcasts that HandleEvent answers.
 */
#include "ui/controls/button.h"

#include "ui/controls/cluster.h"
#include "ui/core/group.h"
#include "ui/core/menu.h"

namespace ui {
namespace {

constexpr uint8_t kShadowTop = 0xDC;     // lower half block
constexpr uint8_t kShadowSide = 0xDB;    // full block
constexpr uint8_t kShadowBottom = 0xDF;  // upper half block

}  // namespace

Button::Button(const Rect& bounds, std::string title, Command command, uint8_t flags)
    : View(bounds),
      title_(std::move(title)),
      command_(command),
      flags_(flags),
      amDefault_((flags & kBfDefault) != 0) {
  // Post-processing is what lets the bare hot letter work: HandleEvent accepts it only in that
  // phase, when the button is not the focused view.
  options |= kOfSelectable | kOfFirstClick | kOfPreProcess | kOfPostProcess;
  eventMask |= kEvBroadcast;
}

Palette Button::GetPalette() const {
  return kButtonPalette;
}

// Asks the command set as well as the flag, so a press is refused even while the flag is out of
// date.
bool Button::Enabled() const {
  return !GetState(kSfDisabled) && CommandEnabled(command_);
}

void Button::SyncDisabled() {
  bool disabled = !CommandEnabled(command_);
  // Set only on a change, because SetState redraws for kSfDisabled.
  if (disabled != GetState(kSfDisabled)) SetState(kSfDisabled, disabled);
}

void Button::Draw() {
  // The command set may have changed while the button was not in the tree
  // (dialogs are built before they are run), so the disabled state is
  // brought up to date whenever it shows. The base SetState does not redraw.
  if (GetProgram()) {
    bool disabled = !CommandEnabled(command_);
    if (disabled != GetState(kSfDisabled)) View::SetState(kSfDisabled, disabled);
  }
  DrawState(down_);
}

void Button::DrawState(bool down) {
  down_ = down;
  const int width = Size().x;
  const int height = Size().y;
  if (width <= 0 || height <= 0) return;
  uint16_t colors;
  // The first match wins, so a disabled button looks disabled even if it is the default. The low
  // byte picks the text entry of kButtonPalette, counted from 1, and the high byte the hot
  // letter's; 0x0404 gives both the same colour.
  if (!Enabled())
    colors = GetColor(0x0404);
  else if (GetState(kSfSelected) && GetState(kSfActive))
    colors = GetColor(0x0703);
  else if (amDefault_)
    colors = GetColor(0x0602);
  else
    colors = GetColor(0x0501);
  const uint8_t face = static_cast<uint8_t>(colors & 0xFF);
  const uint8_t shadow = MapColor(8);
  // The last column and the last row belong to the shadow. A 10 by 2 button titled "OK" has a face
  // 9 wide, so the title gets indent (9 - 2) / 2 = 3 on row 0, and moves to column 4 while
  // pressed.
  const int faceWidth = width - 1;
  const int titleRow = (height - 2) / 2;

  DrawBuffer b;
  for (int y = 0; y < height - 1; ++y) {
    b.MoveChar(0, ' ', face, width);
    int start = 0;
    if (down) {
      b.MoveChar(0, ' ', shadow, 1);
      start = 1;
    } else {
      b.MoveChar(faceWidth, y == 0 ? kShadowTop : kShadowSide, shadow, 1);
    }
    if (y == titleRow) {
      int len = CStrLen(title_);
      int indent = (flags_ & kBfLeftJust) ? 1 : (faceWidth - len) / 2;
      // A title longer than the face would otherwise start left of the button.
      if (indent < 0) indent = 0;
      b.MoveCStr(start + indent, title_, colors);
    }
    WriteLine(0, y, width, 1, b);
  }
  if (down) {
    b.MoveChar(0, ' ', shadow, width);
  } else {
    b.MoveChar(0, ' ', shadow, 1);
    b.MoveChar(1, kShadowBottom, shadow, width - 1);
  }
  WriteLine(0, height - 1, width, 1, b);
}

void Button::Press() {
  if (!Enabled()) return;
  Message(Owner(), kEvBroadcast, CmdRecordHistory, nullptr);
  if (flags_ & kBfBroadcast) {
    Message(Owner(), kEvBroadcast, command_, this);
  } else {
    PutEvent(Event::CommandEvent(command_, this));
  }
}

void Button::MakeDefault(bool enable) {
  // A button built as the default changes role only through the broadcasts in HandleEvent. When
  // Cancel gains the focus, its CmdGrabDefault clears amDefault_ in OK; when Cancel loses it,
  // CmdReleaseDefault sets it again.
  if (flags_ & kBfDefault) return;
  Message(Owner(), kEvBroadcast, enable ? CmdGrabDefault : CmdReleaseDefault, this);
  amDefault_ = enable;
  DrawView();
}

void Button::SetState(uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kSfSelected | kSfActive | kSfDisabled)) DrawView();
  if (flag & kSfFocused) MakeDefault(enable);
}

void Button::HandleEvent(Event& ev) {
  if (ev.what == kEvMouseDown && !(ev.mouse.buttons & kButtonLeft)) return;
  // Swallowed before the base class sees it, so a click on a disabled button has no further
  // effect.
  if (ev.what == kEvMouseDown && !Enabled()) {
    ClearEvent(ev);
    return;
  }
  View::HandleEvent(ev);

  switch (ev.what) {
    case kEvMouseDown: {
      // The press happens on release over the face; moving off lifts it.
      auto overFace = [this](const Event& e) {
        Point p = MakeLocal(e.mouse.where);
        // The bottom shadow row does not count as face, but the right column does, since the
        // sunken face covers it.
        return p.x >= 0 && p.x < Size().x && p.y >= 0 && p.y < Size().y - 1;
      };
      bool down = overFace(ev);
      DrawState(down);
      while (MouseEvent(ev, kEvMouseMove | kEvMouseAuto)) {
        bool in = overFace(ev);
        if (in != down_) DrawState(in);
      }
      // MouseEvent overwrites ev, so this tests where the mouse was last, not where it was first
      // pressed.
      bool pressed = overFace(ev);
      if (down_) DrawState(false);
      if (pressed) Press();
      ClearEvent(ev);
      break;
    }
    case kEvKeyDown: {
      char hot = HotKey(title_);
      Group* owner = Owner();
      // Alt and the hot letter anywhere; the letter alone when the focused
      // control is a button or cluster; Space or Enter on the button itself.
      bool take = (hot && ev.key.IsChar(hot, kAlt)) ||
                  (GetState(kSfFocused) && (!owner || owner->phase() == Phase::Focused) &&
                   (ev.key.IsChar(' ') || ev.key.Is(Key::Enter)));
      // Waiting for the post-process phase gives the focused control the letter first, and the
      // type check keeps typing in an input line from pressing the button.
      if (!take && hot && ev.key.IsChar(hot) && owner && owner->phase() == Phase::PostProcess) {
        View* cur = owner->Current();
        take = dynamic_cast<Button*>(cur) || dynamic_cast<Cluster*>(cur);
      }
      if (take) {
        Press();
        ClearEvent(ev);
      }
      break;
    }
    case kEvBroadcast:
      switch (ev.message.command) {
        case CmdDefault:
          if (amDefault_ && Enabled()) {
            Press();
            ClearEvent(ev);
          }
          break;
        case CmdGrabDefault:
        case CmdReleaseDefault:
          if (flags_ & kBfDefault) {
            amDefault_ = ev.message.command == CmdReleaseDefault;
            DrawView();
          }
          break;
        case CmdCommandSetChanged:
          SyncDisabled();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace ui
