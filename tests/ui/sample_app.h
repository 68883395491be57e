#pragma once
// A small application for the framework's own tests: a File and a Windows
// menu, a status line, and a log of the commands that reach the
// application's handler. Test windows and views used by several tests live
// here too.

#include <memory>
#include <string>
#include <vector>

#include "ui/core/program.h"
#include "ui/core/pstring.h"
#include "ui/core/window.h"

namespace ui::test {

inline constexpr Command CmdNew = 101;
inline constexpr Command CmdOpen = 102;
inline constexpr Command CmdSave = 103;  // starts disabled
inline constexpr Command CmdTile = 111;
inline constexpr Command CmdCascade = 112;

inline KeyEvent K(const char* name) {
  return *ParseKeyName(name);
}

class SampleApp : public Program {
 public:
  explicit SampleApp(std::unique_ptr<Backend> backend) : Program(std::move(backend)) {
    Initialize();
    DisableCommand(CmdSave);
  }

  std::unique_ptr<MenuBar> BuildMenuBar(const Rect& r) override {
    Menu file{MenuItem::Item("~N~ew", CmdNew, K("Alt+N"), 6, "Alt-N"),
              MenuItem::Item("~O~pen...", CmdOpen, K("F3"), 8, "F3"),
              MenuItem::Item("~S~ave", CmdSave, K("F2"), 11, "F2"), MenuItem::Separator(),
              MenuItem::Item("E~x~it", CmdQuit, K("Alt+X"), 22, "Alt-X")};
    Menu windows{MenuItem::Item("~S~ize/move", CmdResize, K("Ctrl+F5"), 42, "Ctrl-F5"),
                 MenuItem::Item("~Z~oom", CmdZoom, K("F5"), 43, "F5"),
                 MenuItem::Item("~T~ile", CmdTile, {}, 44),
                 MenuItem::Item("C~a~scade", CmdCascade, {}, 45),
                 MenuItem::Item("~N~ext", CmdNext, K("F6"), 46, "F6"),
                 MenuItem::Item("~P~revious", CmdPrev, K("Shift+F6"), 47, "Shift-F6"),
                 MenuItem::Item("~C~lose", CmdClose, K("Alt+F3"), 48, "Alt-F3")};
    return std::make_unique<MenuBar>(
        r, Menu{MenuItem::SubMenu("~F~ile", 0, file), MenuItem::SubMenu("~W~indows", 0, windows)});
  }

  std::unique_ptr<StatusLine> BuildStatusLine(const Rect& r) override {
    StatusDef d;
    d.items = {{"~F1~ Help", K("F1"), CmdHelp},   {"~F2~ Save", K("F2"), CmdSave},
               {"~F3~ Open", K("F3"), CmdOpen},   {"~Alt-F3~ Close", K("Alt+F3"), CmdClose},
               {"~F10~ Menu", K("F10"), CmdMenu}, {"", K("Ctrl+F5"), CmdResize}};
    return std::make_unique<StatusLine>(r, std::vector<StatusDef>{d});
  }

  void NextEvent(Event& ev) override {
    Program::NextEvent(ev);
    if (ev.what == kEvCommand && ev.message.command == CmdHelp) {
      helpContexts.push_back(GetHelpCtx());
      ClearEvent(ev);
    }
  }

  void HandleCommand(Event& ev) override {
    Program::HandleCommand(ev);
    if (ev.what != kEvCommand) return;
    Command c = ev.message.command;
    received.push_back(c);
    if (c == CmdTile && GetDesktop()) GetDesktop()->Tile(GetDesktop()->GetExtent());
    if (c == CmdCascade && GetDesktop()) GetDesktop()->Cascade(GetDesktop()->GetExtent());
    ClearEvent(ev);
  }

  std::vector<Command> received;       // commands that reached the application
  std::vector<uint16_t> helpContexts;  // GetHelpCtx() each time the help key came
};

// A window that can refuse to close and counts its destruction.
class TestWindow : public Window {
 public:
  TestWindow(const Rect& r, std::string title, int number, int* destroyed = nullptr)
      : Window(r, std::move(title), number), destroyed_(destroyed) {}
  ~TestWindow() override {
    if (destroyed_) ++*destroyed_;
  }
  bool Valid(Command c) override {
    if (c == CmdClose || c == CmdQuit) return allowClose;
    return Window::Valid(c);
  }
  bool allowClose = true;

 private:
  int* destroyed_;
};

// A one-line field holding a PString<N>: enough of a control to test focus
// order, event phases and data records.
template <size_t N>
class TestField : public View {
 public:
  explicit TestField(const Rect& r, std::string name = {}) : View(r), name_(std::move(name)) {
    options |= kOfSelectable;
  }
  size_t DataSize() const override { return sizeof(PString<N>); }
  void GetData(void* rec) override { *static_cast<PString<N>*>(rec) = value; }
  void SetData(const void* rec) override { value = *static_cast<const PString<N>*>(rec); }
  void HandleEvent(Event& ev) override {
    View::HandleEvent(ev);
    if (ev.what == kEvKeyDown && ev.key.key == Key::Char && ev.key.mods == kNoMod) {
      std::string s = value.Str() + static_cast<char>(ev.key.ch);
      value.Set(s);
      DrawView();
      ClearEvent(ev);
    }
  }
  void Draw() override {
    DrawBuffer b;
    b.MoveChar(0, ' ', MapColor(1), Size().x);
    b.MoveStr(0, value.View(), 0);
    WriteLine(0, 0, Size().x, 1, b);
  }
  PString<N> value;

 private:
  std::string name_;
};

// A modal group in the manner of a dialog: Enter ends with CmdOK, Esc with
// CmdCancel.
class TestDialog : public Window {
 public:
  TestDialog(const Rect& r, std::string title) : Window(r, std::move(title), 0) {
    flags = kWfMove | kWfClose;
    palette = kWpGrayWindow;
  }
  Palette GetPalette() const override { return kDialogPalette; }
  void HandleEvent(Event& ev) override {
    Window::HandleEvent(ev);
    if (ev.what == kEvKeyDown && ev.key.Is(Key::Enter)) {
      EndModal(CmdOK);
      ClearEvent(ev);
    } else if (ev.what == kEvKeyDown && ev.key.Is(Key::Esc)) {
      EndModal(CmdCancel);
      ClearEvent(ev);
    } else if (ev.what == kEvCommand &&
               (ev.message.command == CmdOK || ev.message.command == CmdCancel)) {
      if (GetState(kSfModal)) {
        EndModal(ev.message.command);
        ClearEvent(ev);
      }
    }
  }
};

}  // namespace ui::test
