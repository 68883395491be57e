#pragma once
// Button: a labelled face with a shadow that sends its command when pressed.
//
// Pressing: a left click (the face sinks into its shadow while the mouse is
// held over it and the press happens on release there), Space or Enter while
// it has the focus, Alt+hot letter anywhere in its dialog, the hot letter
// alone while a button or cluster has the focus, and the CmdDefault broadcast
// (Enter in the dialog) while it is the default button.
//
// Press() first broadcasts CmdRecordHistory to its owner (so history lists
// remember what was typed), then posts its command as a command event (the
// dialog ends its modal loop on it), or, with kBfBroadcast, broadcasts it to
// the owner.
//
// The default button: a button built with kBfDefault is the default; while
// another button has the focus that one is the default instead
// (CmdGrabDefault / CmdReleaseDefault broadcasts). A button whose command is
// disabled is drawn dimmed and cannot be pressed nor focused.

#include <array>
#include <string>

#include "ui/core/view.h"

namespace ui {

enum ButtonFlag : uint8_t {
  kBfNormal = 0x00,
  kBfDefault = 0x01,
  kBfLeftJust = 0x02,
  kBfBroadcast = 0x04,
};

class Button : public View {
 public:
  // `title` marks its hot letter with tildes: "O~K~".
  Button(const Rect& bounds, std::string title, Command command, uint8_t flags);

  const std::string& Title() const { return title_; }
  Command GetCommand() const { return command_; }
  bool IsDefault() const { return amDefault_; }
  // Shown pressed (mouse held over it).
  bool IsDown() const { return down_; }

  // Sends the command (see above). Does nothing while the command is disabled.
  virtual void Press();
  // Takes (true) or gives back (false) the role of default button; only a
  // button that is not itself the default one does this.
  void MakeDefault(bool enable);

  void Draw() override;
  void HandleEvent(Event& ev) override;
  void SetState(uint16_t flag, bool enable) override;
  Palette GetPalette() const override;

 private:
  bool Enabled() const;
  void DrawState(bool down);
  void SyncDisabled();

  std::string title_;
  Command command_;
  uint8_t flags_;
  bool amDefault_;
  bool down_ = false;
};

// Button colours, entries of the dialog's table: normal, default, selected
// (focused) and disabled text, the shortcut letter of each, and the shadow.
inline constexpr std::array<uint8_t, 8> kButtonPalette{
    kDcButtonNormal,   kDcButtonDefault,  kDcButtonSelected, kDcButtonDisabled,
    kDcButtonShortcut, kDcButtonShortcut, kDcButtonShortcut, kDcButtonShadow};

}  // namespace ui
