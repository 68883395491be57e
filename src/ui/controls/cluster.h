#pragma once
// Clusters: a column-wise block of check boxes or radio buttons sharing one
// 16-bit value, which is also the control's data (2 bytes).
//
// Items run down the first column, then the next; every column is as wide as
// its longest item plus the marker. The focused item moves with the arrows
// (Up/Down within the list, Left/Right by a column) and follows a click; Space,
// a click released on the item, Alt+hot letter anywhere in the dialog and the
// hot letter alone while a button or cluster has the focus press the item.
//   CheckBoxes:   item i is bit i; pressing toggles it.       " [X] text"
//   RadioButtons: the value is the item's index; moving the focus with the
//                 arrows presses too.                          " (\x07) text"
// Items that do not fit in 16 bits (index 16 and above) cannot carry a mark.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/view.h"

namespace ui {

class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  uint16_t Value() const { return value_; }
  void SetValue(uint16_t value);
  int Focused() const { return sel_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }

  virtual bool Mark(int item) const = 0;
  virtual void Press(int item) = 0;
  // The focus moved to `item` by a key.
  virtual void MovedTo(int item);

  void HandleEvent(Event& ev) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;
  size_t DataSize() const override { return sizeof(uint16_t); }
  void GetData(void* record) override;
  void SetData(const void* record) override;

 protected:
  // Draws every item as `icon` (e.g. " [ ] ") with `marker` in cell
  // `markerIndex` when marked.
  void DrawBox(std::string_view icon, uint8_t marker, int markerIndex);
  void SetFocusedItem(int item);

  uint16_t value_ = 0;

 private:
  int Column(int item) const;  // left cell of the item's column
  int FindSel(Point local) const;
  void MoveSel(int item);

  std::vector<std::string> items_;
  int sel_ = 0;
};

class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;
  bool Mark(int item) const override;
  void Press(int item) override;
  void Draw() override;
};

class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  bool Mark(int item) const override;
  void Press(int item) override;
  void MovedTo(int item) override;
  void Draw() override;
  void SetData(const void* record) override;
};

// Cluster colours, entries of the dialog's table: normal and focused text,
// normal and focused hot letter, disabled text.
inline constexpr std::array<uint8_t, 5> kClusterPalette{kDcClusterNormal, kDcClusterSelected,
                                                        kDcClusterShortcut, kDcClusterShortcut,
                                                        kDcClusterDisabled};

}  // namespace ui
