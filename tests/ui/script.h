#pragma once
// Script: plays what a user does to an application running headless, and
// reads the screen back. This is the one way UI tests drive the program.
//
//   ui::test::Script s([](std::unique_ptr<ui::Backend> b) {
//     return std::make_unique<MyApp>(std::move(b));
//   });
//   s.Press("Alt+F");           // keys by name: "Alt+N", "Shift+F6", "Ctrl+F5"
//   s.Type("Pale Ale");         // typed text (UTF-8, converted to CP 437)
//   s.Click(10, 0);             // mouse at screen cells
//   EXPECT_EQ(s.Row(1).substr(0, 10), "...");
//
// The application runs on a thread of its own (built there by the factory,
// then run by `run`, by default Program::Run). Every action queues its events
// and waits until the application has handled them all and sits waiting for
// more, modal loops included: a key that opens a dialog returns with the
// dialog on screen, and the next keys go to it. Between actions the test may
// read the screen and the application's state freely, and change the state
// (insert a window, enable a command) followed by Refresh(), which lets the
// application redraw and present.
//
// The clock moves only through the script: clicks are spaced so they never
// pair into double clicks unless DoubleClick() asks for one; Hold() and
// Wait() advance time for auto-repeat.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "base/cp437.h"
#include "ui/core/program.h"
#include "ui/screen/headless_backend.h"
#include "ui/screen/keys.h"

namespace ui::test {

class Script {
 public:
  using Factory = std::function<std::unique_ptr<Program>(std::unique_ptr<Backend>)>;
  using Runner = std::function<void(Program&)>;

  explicit Script(Factory factory, Point size = {80, 25}, Runner run = nullptr,
                  ScreenKind kind = ScreenKind::Color) {
    auto backend = std::make_unique<HeadlessBackend>(size, kind);
    backend_ = backend.get();
    thread_ = std::thread([this, factory = std::move(factory), run = std::move(run),
                           b = std::move(backend)]() mutable {
      app_ = factory(std::move(b));
      if (app_) {
        if (run)
          run(*app_);
        else
          app_->Run();
      }
      backend_->SetFinished();
    });
    Settle();
  }

  ~Script() {
    backend_->Close();
    if (thread_.joinable()) thread_.join();
    // The application goes last, on this thread, once its loop has unwound.
    app_.reset();
  }

  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // --- Actions (each returns once the application is idle again) ---
  void Press(std::string_view keyName) {
    std::optional<KeyEvent> k = ParseKeyName(keyName);
    if (!k) {
      ADD_FAILURE() << "unknown key name \"" << keyName << "\"";
      return;
    }
    backend_->QueueKey(*k);
    Settle();
  }
  void Press(std::initializer_list<std::string_view> keyNames) {
    for (std::string_view k : keyNames) Press(k);
  }
  void Type(std::string_view utf8) {
    for (char c : base::Utf8ToCp437(utf8)) {
      KeyEvent k;
      k.key = ui::Key::Char;
      k.ch = static_cast<uint8_t>(c);
      backend_->QueueKey(k);
    }
    Settle();
  }
  void SendKey(const KeyEvent& k) {
    backend_->QueueKey(k);
    Settle();
  }
  void Post(const Event& ev) {
    backend_->QueueEvent(ev);
    Settle();
  }
  void Click(int x, int y, uint8_t button = kButtonLeft) {
    Gap();
    backend_->QueueMouse(kEvMouseDown, {x, y}, button);
    backend_->QueueMouse(kEvMouseUp, {x, y}, button);
    Settle();
  }
  void RightClick(int x, int y) { Click(x, y, kButtonRight); }
  void DoubleClick(int x, int y) {
    Gap();
    for (int i = 0; i < 2; ++i) {
      backend_->QueueMouse(kEvMouseDown, {x, y}, kButtonLeft);
      backend_->QueueMouse(kEvMouseUp, {x, y}, kButtonLeft);
    }
    Settle();
  }
  // Press at `from`, move cell by cell to `to`, release there.
  void Drag(Point from, Point to) {
    Gap();
    backend_->QueueMouse(kEvMouseDown, from, kButtonLeft);
    Point p = from;
    while (!(p == to)) {
      p.x += (to.x > p.x) - (to.x < p.x);
      p.y += (to.y > p.y) - (to.y < p.y);
      backend_->QueueMouse(kEvMouseMove, p, kButtonLeft);
    }
    backend_->QueueMouse(kEvMouseUp, to, kButtonLeft);
    Settle();
  }
  // Press at (x, y), keep the button down for `ms`, release.
  void Hold(int x, int y, int ms) {
    Gap();
    backend_->QueueMouse(kEvMouseDown, {x, y}, kButtonLeft);
    for (int t = 0; t < ms; t += kTickMs) backend_->QueueClock(kTickMs);
    backend_->QueueMouse(kEvMouseUp, {x, y}, kButtonLeft);
    Settle();
  }
  // `notches` turns of the wheel at (x, y): negative up, positive down.
  void Wheel(int x, int y, int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
      Event ev;
      ev.what = kEvMouseWheel;
      ev.mouse.where = {x, y};
      ev.mouse.wheel = static_cast<int8_t>(notches < 0 ? -1 : 1);
      backend_->QueueEvent(ev);
    }
    Settle();
  }
  void Wait(int ms) {
    backend_->QueueClock(ms);
    Settle();
  }
  void Resize(Point size) {
    backend_->QueueResize(size);
    Settle();
  }
  // After the test changed the application directly (inserted a window, set
  // a value): lets the application run its idle step and present the screen.
  void Refresh() {
    backend_->QueueEvent(Event{});
    Settle();
  }
  // Waits for the application to catch up (done by every action).
  void Settle() {
    if (!backend_->WaitIdle(kTimeoutMs)) ADD_FAILURE() << "application did not become idle";
  }

  // --- Reading ---
  std::string Row(int y) const { return backend_->Row(y); }
  std::string Screen() const {
    std::string out;
    for (int y = 0; y < backend_->Size().y; ++y) {
      if (y) out += '\n';
      out += Row(y);
    }
    return out;
  }
  // Row y from column x, `width` cells (UTF-8).
  std::string Text(int x, int y, int width) const {
    std::string out;
    for (int i = 0; i < width; ++i)
      base::AppendUtf8(out, base::Cp437ToUnicode(backend_->Char(x + i, y)));
    return out;
  }
  uint8_t Attr(int x, int y) const { return backend_->Attr(x, y); }
  uint8_t Char(int x, int y) const { return backend_->Char(x, y); }
  Point CursorPos() const { return backend_->CursorPos(); }
  CursorShape Cursor() const { return backend_->Cursor(); }
  bool Finished() const { return backend_->Finished(); }

  Program& App() const { return *app_; }
  template <class T>
  T& As() const {
    return dynamic_cast<T&>(*app_);
  }
  HeadlessBackend& Device() const { return *backend_; }

  static constexpr int kTickMs = 10;
  static constexpr int kTimeoutMs = 10000;

 private:
  // Keeps separate clicks from pairing into a double click.
  void Gap() { backend_->QueueClock(Program::kDoubleClickMs + 100); }

  HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<Program> app_;
  std::thread thread_;
};

// A factory for application classes constructible from the backend alone.
template <class App>
Script::Factory Make() {
  return [](std::unique_ptr<Backend> b) -> std::unique_ptr<Program> {
    auto app = std::make_unique<App>(std::move(b));
    app->Initialize();
    return app;
  };
}

}  // namespace ui::test
