#pragma once
// Command numbers the framework itself sends or answers. The numbers are part
// of the program's contract: menus, status keys, buttons and stored help
// contexts refer to them, so they never change. The application's own commands
// start at 100 and are defined by the application.
//
// Commands 0..255 can be disabled (see CommandSet); larger ones never are, which
// is why the broadcasts below live above 255.

#include "ui/screen/event.h"

namespace ui {

inline constexpr Command CmdValid = 0;  // Valid(CmdValid): "may this view be used at all?"
inline constexpr Command CmdQuit = 1;
inline constexpr Command CmdError = 2;
inline constexpr Command CmdMenu = 3;
inline constexpr Command CmdClose = 4;
inline constexpr Command CmdZoom = 5;
inline constexpr Command CmdResize = 6;
inline constexpr Command CmdNext = 7;
inline constexpr Command CmdPrev = 8;
inline constexpr Command CmdHelp = 9;

// Dialog results.
inline constexpr Command CmdOK = 10;
inline constexpr Command CmdCancel = 11;
inline constexpr Command CmdYes = 12;
inline constexpr Command CmdNo = 13;
inline constexpr Command CmdDefault = 14;  // Enter in a dialog: "press the default button"

// Editing commands, taken by the focused editor.
inline constexpr Command CmdCut = 20;
inline constexpr Command CmdCopy = 21;
inline constexpr Command CmdPaste = 22;
inline constexpr Command CmdUndo = 23;
inline constexpr Command CmdClear = 24;
inline constexpr Command CmdRedo = 25;
// Soft word wrap on or off: the application's command, then its broadcast
// to every editor (EditorServices::wordWrap).
inline constexpr Command CmdWordWrap = 26;

// Editor file and search commands.
inline constexpr Command CmdSaveToFile = 80;
inline constexpr Command CmdFind = 82;
inline constexpr Command CmdReplace = 83;
inline constexpr Command CmdSearchAgain = 84;

// Broadcasts and internal messages (never disabled).
inline constexpr Command CmdReceivedFocus = 300;      // infoPtr: the view that got the focus
inline constexpr Command CmdReleasedFocus = 301;      // infoPtr: the view that lost it
inline constexpr Command CmdCommandSetChanged = 302;  // the enabled commands changed
inline constexpr Command CmdScrollBarChanged = 303;   // infoPtr: the ScrollBar
inline constexpr Command CmdScrollBarClicked = 304;   // infoPtr: the ScrollBar
inline constexpr Command CmdSelectWindowNum = 305;    // infoLong: window number 1..9
inline constexpr Command CmdListItemSelected = 306;   // infoPtr: the list view
inline constexpr Command CmdRecordHistory = 307;      // input lines store their text in history
inline constexpr Command CmdGrabDefault = 308;        // a button becomes the default for a while
inline constexpr Command CmdReleaseDefault = 309;     // ... and gives it back
inline constexpr Command CmdCovers = 310;             // reserved for views that track overlap
inline constexpr Command CmdUpdateTitle = 523;        // windows redraw their title

// Help contexts the framework uses.
inline constexpr uint16_t kHcNoContext = 0;
inline constexpr uint16_t kHcDragging = 1;

}  // namespace ui
