// Feeds raw bytes to the help file reader: it must end with topics or a
// clean error, and every reference it hands out must lie inside its topic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/dialogs/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::HelpFile help =
      ui::HelpFile::FromText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (help.Ok() == !help.Error().empty()) std::abort();
  for (unsigned n = 0; n < 65536; n += (n < 256 ? 1 : 251)) {
    const ui::HelpTopic* t = help.Topic(static_cast<uint16_t>(n));
    if (!t) continue;
    for (const auto& ref : t->refs) {
      if (ref.line < 0 || static_cast<size_t>(ref.line) >= t->lines.size()) std::abort();
      const auto& line = t->lines[static_cast<size_t>(ref.line)];
      if (ref.column < 0 || ref.length < 1 ||
          static_cast<size_t>(ref.column + ref.length) > line.size())
        std::abort();
    }
  }
  return 0;
}
