#pragma once
// The help window: a modal window that shows one topic of a HelpFile at a
// time and lets the user move between topics through their cross
// references.
//
// HelpViewer (the inside of the window):
//  - arrows, PgUp/PgDn, Home/End (Ctrl: first/last line) scroll the topic;
//  - Tab / Shift+Tab select the next / previous cross reference (wrapping)
//    and scroll it into view; Enter follows the selected one;
//  - a click on a cross reference follows it;
//  - Backspace (or Alt+F1) goes back to the topic shown before.
// A number without a topic, or a help file that could not be read, shows a
// short explanation in place of the topic; nothing else changes.
//
// HelpWindow: titled "Help", centred on the desktop, with scroll bars. Esc,
// the close icon or CmdClose end its modal loop (with CmdClose). Its viewer
// owns the HelpFile it shows.
//
// Colours: the window's 8 entries are the application table's entries
// 64..71, appended by the application after the standard 63: frame
// passive, frame active, frame icons, scroll bar page, scroll bar controls,
// normal text, cross reference, selected cross reference. HelpColors() gives
// the values the framework proposes for them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/scroll_bar.h"
#include "ui/core/window.h"
#include "ui/dialogs/help_file.h"
#include "ui/screen/backend.h"

namespace ui {

inline constexpr int kHelpPaletteFirst = kAppPaletteSize + 1;  // 64
inline constexpr int kHelpPaletteSize = 8;
std::array<uint8_t, kHelpPaletteSize> HelpColors(ScreenKind kind);

class HelpViewer : public View {
 public:
  // Owns `file` (never null: pass an empty one for "no file").
  HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
             std::unique_ptr<HelpFile> file, uint16_t context);
  const HelpFile& File() const { return *file_; }

  // Shows topic `context`, remembering the one shown now for GoBack.
  void SwitchToTopic(uint16_t context);
  bool GoBack();
  uint16_t TopicNumber() const { return number_; }
  // False while an explanation stands in for a missing topic.
  bool HasTopic() const { return topic_ != &fallback_; }
  const HelpTopic& Shown() const { return *topic_; }
  int SelectedRef() const { return selected_; }
  void SelectRef(int index);
  Point Delta() const { return delta_; }
  void ScrollTo(Point delta);

  void Draw() override;
  void HandleEvent(Event& ev) override;
  void ChangeBounds(const Rect& bounds) override;
  Palette GetPalette() const override;

 private:
  void Show(uint16_t context);
  void Update();
  void MakeSelectedVisible();
  int RefAt(Point local) const;

  std::unique_ptr<HelpFile> file_;
  ScrollBar* hScrollBar_;
  ScrollBar* vScrollBar_;
  uint16_t number_ = 0;
  const HelpTopic* topic_ = nullptr;
  HelpTopic fallback_;
  std::vector<uint16_t> history_;
  int selected_ = -1;
  Point delta_;
  bool updating_ = false;
};

class HelpWindow : public Window {
 public:
  // The window's size; it is centred on the desktop when inserted.
  static constexpr int kWidth = 68;
  static constexpr int kHeight = 20;

  HelpWindow(std::unique_ptr<HelpFile> file, uint16_t context);

  HelpViewer* Viewer() const { return viewer_; }

  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;

 private:
  HelpViewer* viewer_ = nullptr;
};

}  // namespace ui
