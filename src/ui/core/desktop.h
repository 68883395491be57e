#pragma once
// Desktop: the area between menu bar and status line. It owns the background
// (always the first, rearmost child) and the windows, and arranges the
// windows: Tile() divides a rectangle into a grid of the visible tileable
// windows (kOfTileable), Cascade() stacks them offset by one cell each, the
// current one in front. CmdNext/CmdPrev cycle the selection through the
// windows.

#include "ui/core/group.h"

namespace ui {

class Background : public View {
 public:
  Background(const Rect& bounds, uint8_t pattern);
  void Draw() override;
  Palette GetPalette() const override;
  uint8_t pattern;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  Background* GetBackground() const { return background_; }
  // From `topLeft` to the desktop's lower right corner: where a window opens
  // that fills the 80 x 23 desktop of the smallest screen from there, so
  // that on a larger terminal it gets the room there is.
  Rect Room(Point topLeft) const { return {topLeft.x, topLeft.y, Size().x, Size().y}; }
  // Both do nothing when no visible window is tileable.
  void Tile(const Rect& area);
  void Cascade(const Rect& area);
  // Selects the next window (the rearmost comes to the front) or the previous
  // one (the front window goes to the back).
  void SelectNextWindow(bool forward);

  void HandleEvent(Event& ev) override;

 private:
  Background* background_ = nullptr;
};

// Default background pattern: the light shade block.
inline constexpr uint8_t kDesktopPattern = 0xB1;

}  // namespace ui
