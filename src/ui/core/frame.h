#pragma once
// Frame: the double (active) or single (passive) border of a window, with the
// title centred on the top line, the window number near the top right, the
// close icon [■] at the top left, the zoom icon [↑]/[↕] at the top right and
// the resize corner at the bottom right. The frame turns clicks on its icons
// into CmdClose/CmdZoom for its window and lets the user drag the window by
// the top line and resize it by the corner. Its colours are the window's
// entries 1..3 (kFramePalette).

#include "ui/core/view.h"

namespace ui {

class Window;

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);

  void Draw() override;
  void HandleEvent(Event& ev) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

 private:
  Window* OwnerWindow() const;
};

}  // namespace ui
