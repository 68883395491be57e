#pragma once
// Label: the caption of a control, "~C~ategory" with its hot letter between
// tildes. It does not take the focus itself: a click on it, or Alt+hot letter
// anywhere in the dialog, focuses the linked control. It is drawn highlighted
// while that control has the focus.
//
// The link is a sibling in the same group; the label does not own it and must
// not outlive it (both belong to the same dialog).

#include <array>
#include <string>

#include "ui/core/view.h"

namespace ui {

class Label : public View {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  View* Link() const { return link_; }
  bool Highlighted() const { return light_; }

  void Draw() override;
  void HandleEvent(Event& ev) override;
  Palette GetPalette() const override;

 private:
  void FocusLink();

  std::string text_;
  View* link_;
  bool light_ = false;
};

// Label colours, entries of the dialog's table: normal and highlighted text,
// normal and highlighted hot letter.
inline constexpr std::array<uint8_t, 4> kLabelPalette{kDcLabelNormal, kDcLabelHighlight,
                                                      kDcLabelShortcut, kDcLabelShortcut};

}  // namespace ui
