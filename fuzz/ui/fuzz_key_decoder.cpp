// Feeds raw terminal bytes to the key decoder (reading UTF-8 or a set of
// its own) in the chunks a read() might deliver, with the Esc delay passing
// at random points, and checks that every event it gives is well formed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "ui/terminal/key_decoder.h"
// The fuzz targets of this folder link the framework library only; the decoder
// is pure, so its one source file is compiled in here.
#include "ui/terminal/key_decoder.cpp"

namespace {

void Check(const ui::DecodedInput& in) {
  if (in.kind != ui::DecodedInput::Kind::Event) return;
  const ui::Event& e = in.event;
  if (e.what == ui::kEvKeyDown) {
    if (e.key.key == ui::Key::None) std::abort();
    if (e.key.key != ui::Key::Char && e.key.ch != 0) std::abort();
  } else if (e.what & ui::kEvMouse) {
    if (e.mouse.where.x < 0 || e.mouse.where.y < 0) std::abort();
  } else {
    std::abort();
  }
}

// A terminal set of one- and two-byte characters (0x80-0x9F lead two, a
// second byte below 0x40 is none), so that both ways of reading are tried.
std::optional<ui::CharsetChar> ReadTwoByteSet(std::string_view in) {
  const auto b = static_cast<uint8_t>(in[0]);
  if (b >= 0xA0) return ui::CharsetChar{1, b};
  if (in.size() < 2) return ui::CharsetChar{0, 0};
  const auto second = static_cast<uint8_t>(in[1]);
  if (second < 0x40) return std::nullopt;
  return ui::CharsetChar{2, static_cast<char32_t>(0x3000 + (b << 8) + second)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ui::KeyDecoder decoder;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  // An odd first byte: the terminal does not send UTF-8.
  if (!rest.empty() && (rest[0] & 1)) decoder.UseCharset(ReadTwoByteSet);
  size_t fed = 0;
  while (!rest.empty()) {
    // The first byte of each chunk chooses its length and whether the delay passes after it.
    uint8_t control = static_cast<uint8_t>(rest[0]);
    rest.remove_prefix(1);
    size_t len = std::min<size_t>(rest.size(), (control & 0x3F) + 1);
    decoder.Feed(rest.substr(0, len));
    fed += len;
    rest.remove_prefix(len);
    while (auto in = decoder.Next()) Check(*in);
    if (control & 0x80)
      while (auto in = decoder.Flush()) Check(*in);
  }
  size_t guard = fed + 1;
  while (auto in = decoder.Flush()) {
    Check(*in);
    if (guard-- == 0) std::abort();  // every Flush consumes at least one byte
  }
  if (decoder.HasPartial()) std::abort();
  return 0;
}
