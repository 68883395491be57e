// Types random keystrokes into the picture lines the dialogs use, mixed with
// the input line's own editing keys, and checks what the dialogs rely on
// after every key: the text never grows past the line's maximum length, and
// cursor and any selection stay inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "input/picture_typing.h"
#include "ui/controls/input_line.h"

namespace {

struct Line {
  std::string_view picture;
  int maxLength;
  int width;
};

// Every picture of the dialogs with its maximum length and field width.
constexpr Line kLines[] = {
    {"[{1, }][.]*{#}", 5, 7},
    {"[{1, }][.]*{#}", 4, 6},
    {"[{#, }][#,.][#,.][#,]", 4, 6},
    {"[{#, }][#]", 2, 4},
    {"[{#, }][{#,.}][{#,.}]*{#}", 4, 6},
    {"*50@", 50, 30},
    {"##/##/####,N/A", 10, 12},
};

void Check(const ui::InputLineEdit& edit) {
  const int size = static_cast<int>(edit.Text().size());
  if (size > edit.MaxLen()) std::abort();
  if (edit.CurPos() < 0 || edit.CurPos() > size) std::abort();
  // An empty selection marks nothing, wherever it was left.
  if (edit.HasSelection() && (edit.SelStart() < 0 || edit.SelEnd() > size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Line& line = kLines[data[0] % (sizeof kLines / sizeof kLines[0])];
  ui::InputLineEdit edit(line.maxLength);
  for (size_t i = 1; i < size; ++i) {
    const uint8_t b = data[i];
    if (b >= 0x20) {
      input::TypePictureKey(edit, b, line.picture, line.width);
    } else {
      switch (b % 8) {
        case 0:
          edit.Backspace();
          break;
        case 1:
          edit.Delete();
          break;
        case 2:
          edit.Left((b & 8) != 0);
          break;
        case 3:
          edit.Right((b & 8) != 0);
          break;
        case 4:
          edit.MoveTo(0, (b & 8) != 0);
          break;
        case 5:
          edit.MoveTo(static_cast<int>(edit.Text().size()), (b & 8) != 0);
          break;
        case 6:
          edit.ToggleOverwrite();
          break;
        default:
          input::CheckPictureText(edit, line.picture);
          break;
      }
    }
    Check(edit);
  }
  return 0;
}
