/*
 * Draws a caption and hands the focus to the linked control when clicked or called by its hot key.
 * Highlighting runs the other way: on a focus broadcast the label reads the link's own state and
 * redraws only if it changed.
 */
#include "ui/controls/label.h"

#include "ui/core/group.h"
#include "ui/core/menu.h"

namespace ui {

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
  options |= kOfPreProcess | kOfPostProcess;
  eventMask |= kEvBroadcast;
}

Palette Label::GetPalette() const {
  return kLabelPalette;
}

void Label::Draw() {
  // The low byte is the palette entry of the text, the high byte that of the hot letter: 0x0402
  // means entries 2 and 4.
  const uint16_t colors = light_ ? GetColor(0x0402) : GetColor(0x0301);
  DrawBuffer b;
  b.MoveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), Size().x);
  // One blank in front keeps the text clear of the dialog frame and of a
  // control on its left.
  b.MoveCStr(1, text_, colors);
  WriteLine(0, 0, Size().x, 1, b);
  for (int y = 1; y < Size().y; ++y) {
    DrawBuffer blank;
    blank.MoveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), Size().x);
    WriteLine(0, y, Size().x, 1, blank);
  }
}

void Label::FocusLink() {
  if (link_ && (link_->options & kOfSelectable) && !link_->GetState(kSfDisabled)) link_->Select();
}

void Label::HandleEvent(Event& ev) {
  View::HandleEvent(ev);
  if (ev.what == kEvMouseDown) {
    if (ev.mouse.buttons & kButtonLeft) {
      FocusLink();
      ClearEvent(ev);
    }
  } else if (ev.what == kEvKeyDown) {
    char hot = HotKey(text_);
    if (hot && ev.key.IsChar(hot, kAlt)) {
      FocusLink();
      // The key is used up even when FocusLink does nothing, as with a disabled link.
      ClearEvent(ev);
    }
  } else if (ev.what == kEvBroadcast && link_ &&
             (ev.message.command == CmdReceivedFocus || ev.message.command == CmdReleasedFocus)) {
    bool light = link_->GetState(kSfFocused);
    if (light != light_) {
      light_ = light;
      DrawView();
    }
  }
}

}  // namespace ui
