#pragma once
// Window: a framed group on the desktop with a title and a number (shown in
// the frame when 1..9; Alt+1..Alt+9 select it). It can be moved, resized,
// zoomed and closed as its flags allow:
//  - CmdClose: asks Valid(CmdClose) and, when it agrees, is destroyed by its
//    owner (Close()).
//  - CmdZoom: toggles between the owner's full extent and the bounds before.
//  - CmdResize: keyboard size/move (arrows move, Shift+arrows resize, Enter
//    accepts, Esc puts it back).
//  - CmdSelectWindowNum broadcast with its number: selects it.
//  - CmdUpdateTitle broadcast: redraws the frame (the title may have changed).
// While selected it enables CmdClose, CmdZoom, CmdResize, CmdNext and CmdPrev
// as its flags allow, and disables them when it loses the selection.
//
// Colours: an 8-entry table chosen by `palette` (blue, cyan, gray) mapping
// into the application entries 8..15, 16..23 or 24..31 (WindowColor).

#include <string>

#include "ui/core/frame.h"
#include "ui/core/group.h"
#include "ui/core/scroll_bar.h"

namespace ui {

enum WindowFlag : uint8_t {
  kWfMove = 0x01,
  kWfGrow = 0x02,
  kWfClose = 0x04,
  kWfZoom = 0x08,
};

enum WindowPalette : uint8_t {
  kWpBlueWindow = 0,
  kWpCyanWindow = 1,
  kWpGrayWindow = 2,
};

inline constexpr int kWnNoNumber = 0;

class Window : public Group {
 public:
  // `number` 0 shows no number.
  Window(const Rect& bounds, std::string title, int number);
  ~Window() override;

  // The title shown in the frame, at most `maxSize` characters.
  virtual std::string GetTitle(int maxSize) const;
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  int Number() const { return number_; }
  void SetNumber(int number);

  // Asks Valid(CmdClose); when it agrees the window is taken off the screen
  // and destroyed by its owner after the current event.
  virtual void Close();
  virtual void Zoom();
  bool Zoomed() const;

  // A scroll bar along the right (kSbVertical) or bottom edge inside the frame,
  // inserted into the window; kSbHandleKeyboard makes it take arrow keys too.
  ScrollBar* StandardScrollBar(uint16_t opts);

  Frame* GetFrame() const { return frame_; }

  void HandleEvent(Event& ev) override;
  void SetState(uint16_t flag, bool enable) override;
  void SizeLimits(Point& min, Point& max) const override;
  Palette GetPalette() const override;

  uint8_t flags = kWfMove | kWfGrow | kWfClose | kWfZoom;
  uint8_t palette = kWpBlueWindow;
  // Bounds to return to when zoomed back.
  Rect zoomRect;

 protected:
  // Replaces the frame (for windows with their own frame kind).
  void SetFrame(std::unique_ptr<Frame> frame);

 private:
  void UpdateWindowCommands(bool enable);

  std::string title_;
  int number_ = 0;
  Frame* frame_ = nullptr;
};

// Smallest window: room for the frame icons and a few characters of title.
inline constexpr Point kMinWinSize{16, 6};

}  // namespace ui
