#pragma once
// Colour tables. A view draws with colour numbers 1..n of its own table; each
// entry names a colour number of the owner's table, and so on up the owner
// chain to the application's table, whose entries are PC attribute bytes
// (foreground in the low nibble, background in bits 4-6). A view without a
// table of its own (an empty Palette) passes its numbers through unchanged.
// A number outside a table, or an entry of 0, yields kErrorAttribute so that a
// wrong number shows up on screen instead of going unnoticed.
//
// The application table (63 entries; applications may append more):
//    1      desktop background
//    2..7   menus and status line: normal, disabled, shortcut, selected,
//           selected disabled, selected shortcut
//    8..15  blue window  } frame passive, frame active, frame icons,
//   16..23  cyan window  } scroll bar page, scroll bar controls,
//   24..31  gray window  } scroller normal text, scroller selected text, reserved
//   32..63  dialog: the 32 entries of DialogColor below, in that order.

#include <array>
#include <cstdint>
#include <span>

#include "ui/screen/backend.h"

namespace ui {

using Palette = std::span<const uint8_t>;

inline constexpr uint8_t kErrorAttribute = 0xCF;  // bright white on red
inline constexpr int kAppPaletteSize = 63;

// The 8 entries of a window's table (blue, cyan or gray kind).
enum WindowColor : uint8_t {
  kWcFramePassive = 1,
  kWcFrameActive = 2,
  kWcFrameIcon = 3,
  kWcScrollBarPage = 4,
  kWcScrollBarControls = 5,
  kWcScrollerNormal = 6,
  kWcScrollerSelected = 7,
  kWcReserved = 8,
};

// The 32 entries of a dialog's table; controls' tables name these numbers.
enum DialogColor : uint8_t {
  kDcFramePassive = 1,
  kDcFrameActive = 2,
  kDcFrameIcon = 3,
  kDcScrollBarPage = 4,
  kDcScrollBarControls = 5,
  kDcStaticText = 6,
  kDcLabelNormal = 7,
  kDcLabelHighlight = 8,
  kDcLabelShortcut = 9,
  kDcButtonNormal = 10,
  kDcButtonDefault = 11,
  kDcButtonSelected = 12,
  kDcButtonDisabled = 13,
  kDcButtonShortcut = 14,
  kDcButtonShadow = 15,
  kDcClusterNormal = 16,
  kDcClusterSelected = 17,
  kDcClusterShortcut = 18,
  kDcInputNormal = 19,
  kDcInputSelected = 20,
  kDcInputArrows = 21,
  kDcHistoryArrow = 22,
  kDcHistorySides = 23,
  kDcHistoryScrollBarPage = 24,
  kDcHistoryScrollBarControls = 25,
  kDcListNormal = 26,
  kDcListFocused = 27,
  kDcListSelected = 28,
  kDcListDivider = 29,
  kDcInfoPane = 30,
  kDcClusterDisabled = 31,
  kDcReserved = 32,
};

// Tables of the framework's own views.
inline constexpr std::array<uint8_t, 1> kBackgroundPalette{1};
inline constexpr std::array<uint8_t, 6> kMenuPalette{2, 3, 4, 5, 6, 7};
inline constexpr std::array<uint8_t, 6> kStatusLinePalette{2, 3, 4, 5, 6, 7};
inline constexpr std::array<uint8_t, 8> kBlueWindowPalette{8, 9, 10, 11, 12, 13, 14, 15};
inline constexpr std::array<uint8_t, 8> kCyanWindowPalette{16, 17, 18, 19, 20, 21, 22, 23};
inline constexpr std::array<uint8_t, 8> kGrayWindowPalette{24, 25, 26, 27, 28, 29, 30, 31};
inline constexpr std::array<uint8_t, 32> kDialogPalette{32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                                                        43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,
                                                        54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
// Frame: passive frame, passive title, active frame, active title, icons.
inline constexpr std::array<uint8_t, 5> kFramePalette{1, 1, 2, 2, 3};
// Scroll bar: page area, arrows, thumb.
inline constexpr std::array<uint8_t, 3> kScrollBarPalette{4, 5, 5};
// Scroller-like views: normal text, selected text.
inline constexpr std::array<uint8_t, 2> kScrollerPalette{6, 7};

// The standard application table for a screen kind (kAppPaletteSize entries).
Palette StandardAppPalette(ScreenKind kind);

}  // namespace ui
