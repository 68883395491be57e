#include "ui/dialogs/device_prompt.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ui/core/program.h"

namespace ui {
namespace {

constexpr std::string_view kRetryWord = "~R~etry";
constexpr std::string_view kCancelWord = "~C~ancel";

// Drawn in the status line's colours (the application table's entries 2 and 4).
constexpr std::array<uint8_t, 2> kPromptPalette{2, 4};

// The bottom line while the prompt waits. It sits in front of the status
// line, so nothing the status line redraws shows through.
class PromptLine : public View {
 public:
  PromptLine(const Rect& bounds, std::string_view question) : View(bounds), question_(question) {
    // Columns of the two words, for the mouse.
    retryX_ = 1 + static_cast<int>(question_.size()) + 2;
    cancelX_ = retryX_ + CStrLen(kRetryWord) + 2;
  }

  void Draw() override {
    DrawBuffer b;
    const uint16_t colors = GetColor(0x0201);
    b.MoveChar(0, ' ', static_cast<uint8_t>(colors & 0xFF), Size().x);
    b.MoveStr(1, question_, static_cast<uint8_t>(colors & 0xFF));
    b.MoveCStr(retryX_, kRetryWord, colors);
    b.MoveCStr(cancelX_, kCancelWord, colors);
    WriteLine(0, 0, Size().x, 1, b);
  }
  Palette GetPalette() const override { return kPromptPalette; }

  // The answer a click at screen cell `where` gives, if any.
  std::optional<DeviceAnswer> AnswerAt(Point where) const {
    if (!MouseInView(where)) return std::nullopt;
    const int x = MakeLocal(where).x;
    if (x >= retryX_ && x < retryX_ + CStrLen(kRetryWord)) return DeviceAnswer::Retry;
    if (x >= cancelX_ && x < cancelX_ + CStrLen(kCancelWord)) return DeviceAnswer::Cancel;
    return std::nullopt;
  }

 private:
  std::string question_;
  int retryX_ = 0;
  int cancelX_ = 0;
};

std::optional<DeviceAnswer> AnswerOf(const KeyEvent& k) {
  if (k.Is(Key::Enter)) return DeviceAnswer::Retry;
  if (k.Is(Key::Esc)) return DeviceAnswer::Cancel;
  if (k.key != Key::Char || (k.mods & kCtrl)) return std::nullopt;
  if (k.ch == 'r' || k.ch == 'R') return DeviceAnswer::Retry;
  if (k.ch == 'c' || k.ch == 'C') return DeviceAnswer::Cancel;
  return std::nullopt;
}

}  // namespace

DeviceAnswer DevicePrompt(Program& program, std::string_view question) {
  const Point size = program.Size();
  auto owned = std::make_unique<PromptLine>(Rect{0, size.y - 1, size.x, size.y}, question);
  PromptLine* line = program.Insert(std::move(owned));
  Backend& backend = program.GetBackend();

  DeviceAnswer answer = DeviceAnswer::Cancel;
  for (;;) {
    // A safe point like every other wait for the user: a stop signal
    // answers Cancel, and the program then unwinds as it stops.
    if (program.SafePoint()) break;
    program.Flush();
    if (backend.Closed()) break;
    std::optional<Event> ev = backend.Poll(-1);
    if (!ev) continue;
    std::optional<DeviceAnswer> got;
    if (ev->what == kEvKeyDown)
      got = AnswerOf(ev->key);
    else if (ev->what == kEvMouseDown && (ev->mouse.buttons & kButtonLeft))
      got = line->AnswerAt(ev->mouse.where);
    if (got) {
      answer = *got;
      break;
    }
  }
  program.Remove(line);  // destroys the line and shows the status line again
  program.Flush();
  return answer;
}

}  // namespace ui
