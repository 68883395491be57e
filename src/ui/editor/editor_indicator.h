#pragma once
// EditorIndicator: the small field in an edit window's bottom frame line that
// shows where the cursor is ("line:column", both from 1) and, with a star in
// its first cell, that the text was changed since it was loaded or saved.
// The editor it belongs to calls SetValue after every change.

#include <cstddef>

#include "ui/core/view.h"

namespace ui {

class EditorIndicator : public View {
 public:
  explicit EditorIndicator(const Rect& bounds);

  // `line` and `column` count from 0 (shown from 1).
  void SetValue(size_t line, int column, bool modified);
  size_t Line() const { return line_; }
  int Column() const { return column_; }
  bool ModifiedMark() const { return modified_; }

  void Draw() override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

 private:
  size_t line_ = 0;
  int column_ = 0;
  bool modified_ = false;
};

}  // namespace ui
