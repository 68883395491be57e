#include "ui/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/cp437.h"

namespace ui {
namespace {

constexpr uint8_t kEsc = 0x1B;
// Numbers in a sequence are capped so that hostile input cannot overflow.
constexpr int kNumberCap = 100000;

DecodedInput KeyInput(Key key, uint8_t mods = kNoMod, uint8_t ch = 0) {
  DecodedInput in;
  in.kind = DecodedInput::Kind::Event;
  in.event = Event::Key(KeyEvent{key, ch, mods});
  return in;
}

DecodedInput CharInput(uint8_t ch, uint8_t mods = kNoMod) {
  if ((mods & (kCtrl | kAlt)) && ch >= 'A' && ch <= 'Z') ch = static_cast<uint8_t>(ch - 'A' + 'a');
  return KeyInput(Key::Char, mods, ch);
}

DecodedInput Refused() {
  DecodedInput in;
  in.kind = DecodedInput::Kind::Refused;
  return in;
}

DecodedInput Ignored() {
  return DecodedInput{};
}

// A character the PC character set does not have still arrives, as '?'.
DecodedInput Replaced(uint8_t mods = kNoMod) {
  DecodedInput in = CharInput('?', mods);
  in.replaced = true;
  return in;
}

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// The pasted UTF-8 as the editor holds text: CP 437, CR LF line ends (a
// lone CR, a lone LF and CR LF are each one line end), tabs kept, other
// control characters left out, bytes that are not UTF-8 and characters
// without a code as '?'.
DecodedInput PasteInput(std::string_view raw) {
  std::string text;
  bool replaced = false;
  size_t i = 0;
  while (i < raw.size()) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      i += (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (c < 0x80) {
      if (c == '\t' || (c >= 0x20 && c != 0x7F)) text += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t length = base::Utf8SequenceLength(raw.substr(i));
    if (length == 0) {
      text += '?';
      replaced = true;
      ++i;
      continue;
    }
    // C1 controls (U+0080 to U+009F) are control characters too.
    const bool c1 = c == 0xC2 && static_cast<unsigned char>(raw[i + 1]) < 0xA0;
    if (!c1) text += base::Utf8TextToCp437(raw.substr(i, length), &replaced);
    i += length;
  }
  DecodedInput in = KeyInput(Key::Paste);
  in.event.paste = std::make_shared<const std::string>(std::move(text));
  in.replaced = replaced;
  return in;
}

// A character read from the terminal, by code point: C1 controls are none,
// one without a CP 437 code is '?'.
DecodedInput CodePointInput(char32_t cp) {
  if (cp < 0xA0) return Refused();
  auto ch = base::UnicodeToCp437(cp);
  if (!ch) return Replaced();
  return CharInput(*ch);
}

DecodedInput WithAlt(DecodedInput in) {
  if (in.kind == DecodedInput::Kind::Event && in.event.what == kEvKeyDown) {
    in.event.key.mods |= kAlt;
    KeyEvent& k = in.event.key;
    if (k.key == Key::Char && k.ch >= 'A' && k.ch <= 'Z')
      k.ch = static_cast<uint8_t>(k.ch - 'A' + 'a');
  }
  return in;
}

// A single byte below DEL or DEL itself. Tab, Enter and Backspace keep their
// keys although they are Ctrl+I, Ctrl+M and Ctrl+H on the wire.
DecodedInput ControlOrAscii(uint8_t b) {
  switch (b) {
    case 0x0D:
      return KeyInput(Key::Enter);
    case 0x09:
      return KeyInput(Key::Tab);
    case 0x08:
    case 0x7F:
      return KeyInput(Key::Backspace);
    case 0x00:
      return CharInput(' ', kCtrl);
    case kEsc:
      return KeyInput(Key::Esc);
    default:
      break;
  }
  if (b <= 0x1A) return CharInput(static_cast<uint8_t>('a' + b - 1), kCtrl);
  if (b <= 0x1F) return CharInput(static_cast<uint8_t>("\\]^_"[b - 0x1C]), kCtrl);
  if (b < 0x7F) return CharInput(b);
  return Ignored();
}

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4, meta 8).
uint8_t ModsFromParam(int p) {
  if (p < 2) return kNoMod;
  int m = p - 1;
  uint8_t mods = kNoMod;
  if (m & 1) mods |= kShift;
  if (m & (2 | 8)) mods |= kAlt;
  if (m & 4) mods |= kCtrl;
  return mods;
}

// A character reported by number (CSI u, CSI 27;m;c~).
DecodedInput CodeInput(int code, uint8_t mods) {
  switch (code) {
    case 13:
      return KeyInput(Key::Enter, mods);
    case 9:
      return KeyInput(Key::Tab, mods);
    case 27:
      return KeyInput(Key::Esc, mods);
    case 8:
    case 127:
      return KeyInput(Key::Backspace, mods);
    default:
      break;
  }
  // The character carries its own case; Shift on a printable means nothing
  // more, but for a Ctrl+letter it is the one way to tell Ctrl+Shift+Z apart.
  bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
  if (!(letter && (mods & kCtrl))) mods &= static_cast<uint8_t>(~kShift);
  if (code >= 0x20 && code < 0x7F) return CharInput(static_cast<uint8_t>(code), mods);
  if (code >= 0xA0 && code <= 0x10FFFF) {
    auto ch = base::UnicodeToCp437(static_cast<char32_t>(code));
    if (!ch) return Replaced(mods);
    return CharInput(*ch, mods);
  }
  return Ignored();
}

struct Params {
  static constexpr int kMax = 4;
  std::array<int, kMax> value{};  // 0 where absent
  int count = 0;
  bool privateMarker = false;  // '<' '=' '>' '?' first: not a key
};

Params ParseParams(std::string_view body) {
  Params p;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') {
    p.privateMarker = true;
    body.remove_prefix(1);
  }
  if (body.empty()) return p;
  int field = 0;
  bool inSub = false;  // after ':' the rest of a field is a sub-parameter
  p.count = 1;
  for (char c : body) {
    if (c == ';') {
      ++field;
      inSub = false;
      if (field < Params::kMax) p.count = field + 1;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9' && !inSub && field < Params::kMax) {
      int& v = p.value[field];
      v = v * 10 + (c - '0');
      if (v > kNumberCap) v = kNumberCap;
    }
  }
  return p;
}

template <typename Code, size_t N>
std::optional<Key> Lookup(const std::array<std::pair<Code, Key>, N>& table, Code code) {
  for (const auto& [c, key] : table)
    if (c == code) return key;
  return std::nullopt;
}

// The keys of CSI n ~ (and the rxvt forms CSI n $ ^ @).
constexpr std::array<std::pair<int, Key>, 20> kTildeKeys{
    {{1, Key::Home}, {7, Key::Home},   {2, Key::Insert},   {3, Key::Delete}, {4, Key::End},
     {8, Key::End},  {5, Key::PageUp}, {6, Key::PageDown}, {11, Key::F1},    {12, Key::F2},
     {13, Key::F3},  {14, Key::F4},    {15, Key::F5},      {17, Key::F6},    {18, Key::F7},
     {19, Key::F8},  {20, Key::F9},    {21, Key::F10},     {23, Key::F11},   {24, Key::F12}}};

std::optional<Key> TildeKey(int code) {
  return Lookup(kTildeKeys, code);
}

// Final letters shared by CSI and SS3.
constexpr std::array<std::pair<char, Key>, 10> kLetterKeys{{{'A', Key::Up},
                                                            {'B', Key::Down},
                                                            {'C', Key::Right},
                                                            {'D', Key::Left},
                                                            {'H', Key::Home},
                                                            {'F', Key::End},
                                                            {'P', Key::F1},
                                                            {'Q', Key::F2},
                                                            {'R', Key::F3},
                                                            {'S', Key::F4}}};

std::optional<Key> LetterKey(char c) {
  return Lookup(kLetterKeys, c);
}

// rxvt's lower-case arrows: CSI a-d with Shift, SS3 a-d with Ctrl.
constexpr std::array<std::pair<char, Key>, 4> kRxvtArrows{
    {{'a', Key::Up}, {'b', Key::Down}, {'c', Key::Right}, {'d', Key::Left}}};

std::optional<Key> RxvtArrow(char c) {
  return Lookup(kRxvtArrows, c);
}

Event MouseInput(uint16_t what, int x, int y, uint8_t buttons, uint8_t mods) {
  Event e;
  e.what = what;
  e.mouse.where = {x < 0 ? 0 : x, y < 0 ? 0 : y};
  e.mouse.buttons = buttons;
  e.mouse.mods = mods;
  return e;
}

uint8_t MouseMods(int b) {
  uint8_t mods = kNoMod;
  if (b & 4) mods |= kShift;
  if (b & 8) mods |= kAlt;
  if (b & 16) mods |= kCtrl;
  return mods;
}

// Button bits 0-1 of a report: 0 left, 1 middle, 2 right, 3 none.
uint8_t MouseButtonOf(int b) {
  switch (b & 3) {
    case 0:
      return kButtonLeft;
    case 2:
      return kButtonRight;
    default:
      return kButtonNone;
  }
}

}  // namespace

void KeyDecoder::AddSequence(std::string_view bytes, KeyEvent key) {
  if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != kEsc) return;
  learned_.emplace(std::string(bytes), key);
}

void KeyDecoder::Feed(std::string_view bytes) {
  if (pos_ == buffer_.size()) {
    buffer_.clear();
    pos_ = 0;
  }
  buffer_.append(bytes);
}

std::optional<DecodedInput> KeyDecoder::Next() {
  if (pendingKey_) {
    std::optional<DecodedInput> key = std::move(pendingKey_);
    pendingKey_.reset();
    return key;
  }
  return FollowButtons(Take(false));
}

std::optional<DecodedInput> KeyDecoder::Flush() {
  if (pendingKey_) return Next();
  return FollowButtons(Take(true));
}

std::optional<DecodedInput> KeyDecoder::FollowButtons(std::optional<DecodedInput> input) {
  if (!input || input->kind != DecodedInput::Kind::Event) return input;
  const Event& e = input->event;
  switch (e.what) {
    case kEvMouseDown:
      heldButtons_ |= e.mouse.buttons;
      lastMouse_ = e.mouse.where;
      break;
    case kEvMouseMove:
      lastMouse_ = e.mouse.where;
      break;
    case kEvMouseUp:
      heldButtons_ = e.mouse.buttons ? static_cast<uint8_t>(heldButtons_ & ~e.mouse.buttons) : 0;
      lastMouse_ = e.mouse.where;
      break;
    case kEvKeyDown:
      if (heldButtons_ != kButtonNone) {
        // A release the terminal never sent (the button let go outside its
        // window, say) would leave a drag waiting for it, deaf to the
        // keyboard: the key ends the press first.
        DecodedInput release;
        release.kind = DecodedInput::Kind::Event;
        release.event = MouseInput(kEvMouseUp, lastMouse_.x, lastMouse_.y, heldButtons_, kNoMod);
        heldButtons_ = kButtonNone;
        legacyButton_ = kButtonNone;
        pendingKey_ = std::move(input);
        return release;
      }
      break;
    default:
      break;
  }
  return input;
}

std::optional<DecodedInput> KeyDecoder::Take(bool final) {
  if (pasting_) return TakePaste();
  if (pos_ >= buffer_.size()) return std::nullopt;
  std::string_view in(buffer_);
  in.remove_prefix(pos_);
  if (in.substr(0, kPasteStart.size()) == kPasteStart) {
    pos_ += kPasteStart.size();
    pasting_ = true;
    paste_.clear();
    return TakePaste();
  }
  Match m = DecodeAt(in, final);
  if (m.length == 0) return std::nullopt;
  pos_ += m.length;
  if (pos_ >= buffer_.size()) {
    buffer_.clear();
    pos_ = 0;
  }
  return m.input;
}

std::optional<DecodedInput> KeyDecoder::TakePaste() {
  std::string_view in(buffer_);
  in.remove_prefix(pos_);
  size_t end = in.find(kPasteEnd);
  // Bytes that may be the start of the end mark wait for the rest of it.
  size_t keep = 0;
  if (end == std::string_view::npos) {
    for (size_t n = std::min(in.size(), kPasteEnd.size() - 1); n > 0; --n) {
      if (in.substr(in.size() - n) == kPasteEnd.substr(0, n)) {
        keep = n;
        break;
      }
    }
  }
  size_t take = end == std::string_view::npos ? in.size() - keep : end;
  paste_.append(in.substr(0, std::min(take, kMaxPaste - std::min(kMaxPaste, paste_.size()))));
  pos_ += take;
  if (end == std::string_view::npos) {
    if (pos_ >= buffer_.size()) {
      buffer_.clear();
      pos_ = 0;
    }
    return std::nullopt;
  }
  pos_ += kPasteEnd.size();
  if (pos_ >= buffer_.size()) {
    buffer_.clear();
    pos_ = 0;
  }
  pasting_ = false;
  DecodedInput input = PasteInput(charset_ ? PasteAsUtf8(paste_) : paste_);
  paste_.clear();
  paste_.shrink_to_fit();
  return input;
}

KeyDecoder::Match KeyDecoder::DecodeAt(std::string_view in, bool final) {
  uint8_t b = static_cast<uint8_t>(in[0]);
  if (b == kEsc) return DecodeEscape(in, final);
  if (b >= 0x80) return charset_ ? DecodeCharset(in, final) : DecodeUtf8(in, final);
  return {1, ControlOrAscii(b)};
}

KeyDecoder::Match KeyDecoder::DecodeEscape(std::string_view in, bool final) {
  if (in.size() == 1) return final ? Match{1, KeyInput(Key::Esc)} : Match{};
  uint8_t c = static_cast<uint8_t>(in[1]);
  if (c == '[') return DecodeCsi(in, final);
  if (c == 'O') return DecodeSs3(in, final);
  if (c == kEsc) {
    // ESC ESC [ ... is Alt with a sequence; two Escs otherwise.
    if (in.size() == 2) return final ? Match{1, KeyInput(Key::Esc)} : Match{};
    if (in[2] != '[' && in[2] != 'O') return {1, KeyInput(Key::Esc)};
    Match inner = DecodeEscape(in.substr(1), final);
    if (inner.length == 0) return {};
    if (inner.length == 1) return {1, KeyInput(Key::Esc)};
    return {inner.length + 1, WithAlt(inner.input)};
  }
  if (c >= 0x80) {
    Match inner = charset_ ? DecodeCharset(in.substr(1), final) : DecodeUtf8(in.substr(1), final);
    if (inner.length == 0) return {};
    return {inner.length + 1, WithAlt(inner.input)};
  }
  return {2, WithAlt(ControlOrAscii(c))};
}

KeyDecoder::Match KeyDecoder::DecodeCsi(std::string_view in, bool final) {
  // A partial sequence that stops growing is dropped; ESC [ alone was Alt+[.
  auto incomplete = [&]() -> Match {
    if (!final) return {};
    if (in.size() == 2) return {2, CharInput('[', kAlt)};
    return {in.size(), Ignored()};
  };
  if (in.size() < 3) return incomplete();
  if (in[2] == '[') {  // the Linux console's F1-F5
    if (in.size() < 4) return incomplete();
    char f = in[3];
    if (f >= 'A' && f <= 'E')
      return {4, KeyInput(static_cast<Key>(static_cast<int>(Key::F1) + (f - 'A')))};
    return {4, Ignored()};
  }
  if (in[2] == 'M') {  // legacy mouse: three raw bytes follow
    if (in.size() < 6) return incomplete();
    return DecodeMouseLegacy(in);
  }
  size_t j = 2;
  for (; j < in.size(); ++j) {
    if (j >= kMaxSequence) return {j, Ignored()};
    uint8_t x = static_cast<uint8_t>(in[j]);
    if (x == '$') break;  // rxvt's Shift suffix, in the intermediate range
    if (x >= 0x20 && x <= 0x3F) continue;
    if (x >= 0x40 && x <= 0x7E) break;
    return {j, Ignored()};  // a byte that cannot continue it: drop what came so far
  }
  if (j == in.size()) return incomplete();
  size_t length = j + 1;
  char finalByte = in[j];
  std::string_view body = in.substr(2, j - 2);

  if (auto it = learned_.find(in.substr(0, length)); it != learned_.end())
    return {length, KeyInput(it->second.key, it->second.mods, it->second.ch)};
  if (!body.empty() && body[0] == '<' && (finalByte == 'M' || finalByte == 'm'))
    return DecodeMouseSgr(body.substr(1), length, finalByte);

  Params p = ParseParams(body);
  if (p.privateMarker) return {length, Ignored()};
  for (char c : body)
    if (c < '0' || c > ';') return {length, Ignored()};  // intermediates: not a key
  uint8_t mods = ModsFromParam(p.value[1]);

  if (auto key = LetterKey(finalByte)) return {length, KeyInput(*key, mods)};
  if (auto key = RxvtArrow(finalByte); key && p.count == 0) return {length, KeyInput(*key, kShift)};
  switch (finalByte) {
    case 'Z':
      return {length, KeyInput(Key::Tab, static_cast<uint8_t>(mods | kShift))};
    case 'u':
      return {length, CodeInput(p.value[0], mods)};
    case '~':
      if (p.value[0] == 27 && p.count >= 3) return {length, CodeInput(p.value[2], mods)};
      [[fallthrough]];
    case '$':
    case '^':
    case '@': {
      if (finalByte == '$') mods = kShift;
      if (finalByte == '^') mods = kCtrl;
      if (finalByte == '@') mods = kCtrl | kShift;
      if (auto key = TildeKey(p.value[0])) return {length, KeyInput(*key, mods)};
      return {length, Ignored()};
    }
    default:
      return {length, Ignored()};
  }
}

KeyDecoder::Match KeyDecoder::DecodeSs3(std::string_view in, bool final) {
  size_t j = 2;
  while (j < in.size() && j < 6 && in[j] >= '0' && in[j] <= '9') ++j;
  if (j == in.size()) {
    if (!final) return {};
    if (in.size() == 2) return {2, CharInput('o', kAlt)};  // ESC O alone was Alt+O
    return {in.size(), Ignored()};
  }
  size_t length = j + 1;
  if (auto it = learned_.find(in.substr(0, length)); it != learned_.end())
    return {length, KeyInput(it->second.key, it->second.mods, it->second.ch)};
  int modParam = 0;
  for (size_t i = 2; i < j; ++i) modParam = modParam * 10 + (in[i] - '0');
  uint8_t mods = ModsFromParam(modParam);
  char f = in[j];
  if (auto key = LetterKey(f)) return {length, KeyInput(*key, mods)};
  if (auto key = RxvtArrow(f)) return {length, KeyInput(*key, kCtrl)};
  if (f == 'M') return {length, KeyInput(Key::Enter, mods)};
  // The numeric keypad in application mode sends its characters this way.
  if (f >= 'p' && f <= 'y') return {length, CharInput(static_cast<uint8_t>('0' + (f - 'p')))};
  switch (f) {
    case 'j':
      return {length, CharInput('*')};
    case 'k':
      return {length, CharInput('+')};
    case 'l':
      return {length, CharInput(',')};
    case 'm':
      return {length, CharInput('-')};
    case 'n':
      return {length, CharInput('.')};
    case 'o':
      return {length, CharInput('/')};
    case 'X':
      return {length, CharInput('=')};
    default:
      break;
  }
  if (static_cast<uint8_t>(f) < 0x20 || static_cast<uint8_t>(f) > 0x7E) return {j, Ignored()};
  return {length, Ignored()};
}

KeyDecoder::Match KeyDecoder::DecodeUtf8(std::string_view in, bool final) {
  const base::Utf8Char c = base::DecodeUtf8(in);
  switch (c.kind) {
    case base::Utf8Char::Kind::kChar:
      return {c.length, CodePointInput(c.cp)};
    case base::Utf8Char::Kind::kIncomplete:
      return final ? Match{in.size(), Refused()} : Match{};
    case base::Utf8Char::Kind::kBroken:
      break;
  }
  return {c.length, Refused()};
}

KeyDecoder::Match KeyDecoder::DecodeCharset(std::string_view in, bool final) {
  std::optional<CharsetChar> c = charset_(in);
  if (!c) return {1, Refused()};
  if (c->length == 0) return final ? Match{in.size(), Refused()} : Match{};
  return {std::min(c->length, in.size()), CodePointInput(c->cp)};
}

// The paste in the terminal's character set as UTF-8, bytes that are no
// character as a byte that is none in UTF-8 either (both become '?').
std::string KeyDecoder::PasteAsUtf8(std::string_view raw) const {
  std::string text;
  text.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    if (static_cast<uint8_t>(raw[i]) < 0x80) {
      text += raw[i++];
      continue;
    }
    std::optional<CharsetChar> c = charset_(raw.substr(i));
    if (!c || c->length == 0) {
      text += '\xFF';
      // Cut off at the end: the rest is the one broken character.
      i = c ? raw.size() : i + 1;
      continue;
    }
    base::AppendUtf8(text, c->cp);
    i += std::min(c->length, raw.size() - i);
  }
  return text;
}

KeyDecoder::Match KeyDecoder::DecodeMouseSgr(std::string_view body, size_t length, char final) {
  Params p = ParseParams(body);
  if (p.count < 3) return {length, Ignored()};
  int b = p.value[0];
  int x = p.value[1] - 1;
  int y = p.value[2] - 1;
  if (b & 64) {
    // Wheel up and down (4 and 5 in the button numbering); sideways is ignored.
    if ((b & 3) > 1 || final != 'M') return {length, Ignored()};
    DecodedInput in;
    in.kind = DecodedInput::Kind::Event;
    in.event = MouseInput(kEvMouseWheel, x, y, kButtonNone, MouseMods(b));
    in.event.mouse.wheel = (b & 3) == 0 ? -1 : 1;
    return {length, in};
  }
  uint8_t button = MouseButtonOf(b);
  uint8_t mods = MouseMods(b);
  if (b & 32) {
    if ((b & 3) == 1) return {length, Ignored()};  // middle-button drag
    DecodedInput in;
    in.kind = DecodedInput::Kind::Event;
    in.event = MouseInput(kEvMouseMove, x, y, button, mods);
    return {length, in};
  }
  if (button == kButtonNone) return {length, Ignored()};
  DecodedInput in;
  in.kind = DecodedInput::Kind::Event;
  in.event = MouseInput(final == 'M' ? kEvMouseDown : kEvMouseUp, x, y, button, mods);
  return {length, in};
}

KeyDecoder::Match KeyDecoder::DecodeMouseLegacy(std::string_view in) {
  int b = static_cast<uint8_t>(in[3]) - 32;
  int x = static_cast<uint8_t>(in[4]) - 33;
  int y = static_cast<uint8_t>(in[5]) - 33;
  if (b < 0 || (b & 64)) return {6, Ignored()};
  uint8_t mods = MouseMods(b);
  DecodedInput out;
  out.kind = DecodedInput::Kind::Event;
  if (b & 32) {
    out.event = MouseInput(kEvMouseMove, x, y, legacyButton_, mods);
    return {6, out};
  }
  if ((b & 3) == 3) {
    if (legacyButton_ == kButtonNone) return {6, Ignored()};
    out.event = MouseInput(kEvMouseUp, x, y, legacyButton_, mods);
    legacyButton_ = kButtonNone;
    return {6, out};
  }
  uint8_t button = MouseButtonOf(b);
  if (button == kButtonNone) return {6, Ignored()};
  legacyButton_ = button;
  out.event = MouseInput(kEvMouseDown, x, y, button, mods);
  return {6, out};
}

}  // namespace ui
