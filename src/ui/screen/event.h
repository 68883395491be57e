#pragma once
// Events: everything a view is told. Keyboard and mouse events come from the
// backend (through the application's event source, which adds double clicks
// and auto-repeat); commands and broadcasts are posted by views.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/screen/geometry.h"
#include "ui/screen/keys.h"

namespace ui {

// Event kinds are bit flags so that a view can mask the kinds it wants.
enum EventKind : uint16_t {
  kEvNothing = 0x0000,
  kEvMouseDown = 0x0001,
  kEvMouseUp = 0x0002,
  kEvMouseMove = 0x0004,
  kEvMouseAuto = 0x0008,   // repeated while a button is held and the mouse rests
  kEvMouseWheel = 0x0020,  // one notch of the wheel; mouse.wheel gives the direction
  kEvKeyDown = 0x0010,
  kEvCommand = 0x0100,
  kEvBroadcast = 0x0200,
  // Not seen by views: the backend's screen changed size.
  kEvResize = 0x1000,

  kEvMouse = kEvMouseDown | kEvMouseUp | kEvMouseMove | kEvMouseAuto | kEvMouseWheel,
  kEvMessage = kEvCommand | kEvBroadcast,
};

enum MouseButton : uint8_t {
  kButtonNone = 0,
  kButtonLeft = 1,
  kButtonRight = 2,
};

struct MouseEvent {
  Point where;          // screen cell, absolute
  uint8_t buttons = 0;  // MouseButton bits held (for up: the button released)
  bool doubleClick = false;
  uint8_t mods = kNoMod;
  int8_t wheel = 0;  // kEvMouseWheel: -1 up (towards the start), +1 down
};

// Lines (or items) one notch of the wheel moves.
inline constexpr int kWheelLines = 3;

using Command = uint16_t;

struct MessageEvent {
  Command command = 0;
  // Either a pointer (views, records) or a number travels with the message.
  void* infoPtr = nullptr;
  long infoLong = 0;
};

struct Event {
  uint16_t what = kEvNothing;
  KeyEvent key;
  MouseEvent mouse;
  MessageEvent message;
  // Key::Paste: the pasted text in CP 437, lines ended by CR LF; shared, so
  // that events stay cheap to copy.
  std::shared_ptr<const std::string> paste;

  static Event Key(KeyEvent k) {
    Event e;
    e.what = kEvKeyDown;
    e.key = k;
    return e;
  }
  static Event CommandEvent(Command c, void* info = nullptr) {
    Event e;
    e.what = kEvCommand;
    e.message.command = c;
    e.message.infoPtr = info;
    return e;
  }
  static Event Broadcast(Command c, void* info = nullptr) {
    Event e;
    e.what = kEvBroadcast;
    e.message.command = c;
    e.message.infoPtr = info;
    return e;
  }
  // Marks the event handled.
  void Clear() { what = kEvNothing; }
};

}  // namespace ui
