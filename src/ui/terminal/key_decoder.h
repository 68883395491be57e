#pragma once
// Turns the raw bytes a terminal sends into key and mouse events. The decoder
// is pure: it touches no terminal and no clock, so every sequence can be
// tested from a table and fed random bytes by the fuzzer.
//
// Accepted input (whatever TERM claims, since tmux and most emulators send the
// xterm forms):
//   - printable ASCII, and UTF-8 (or the character set given to UseCharset)
//     converted to CP 437; a character without a CP 437 code becomes '?'
//     (marked `replaced`, so the caller can say so); bytes that are no
//     character of that set are Refused (the caller rings the bell)
//   - bracketed paste (CSI 200~ text CSI 201~): the text whole, as one
//     Key::Paste in CP 437 with CR LF line ends; tabs kept, other control
//     characters dropped, characters without a CP 437 code and bytes that
//     are none as '?'. The text may arrive over many Feed() calls; until its
//     end no other input is read
//   - control bytes: Enter (CR), Tab, Backspace (DEL or BS), Esc, Ctrl+letter
//   - ESC + character: Alt+character (letters lower-cased), ESC + a whole
//     sequence: that key with Alt added
//   - CSI sequences: cursor keys, Home/End (CSI H/F, CSI 1~ 4~ 7~ 8~), Ins,
//     Del, PgUp, PgDn, F1-F12, Shift+Tab (CSI Z), modifiers as CSI 1;n X and
//     CSI n;m ~, CSI u and CSI 27;m;c~ for modified characters, the rxvt
//     suffixes $ ^ @, the console's CSI [ A-E
//   - SS3 sequences (ESC O ...): cursor keys, Home/End, F1-F4, keypad keys
//   - SGR mouse reports (CSI < b ; x ; y M/m) and the legacy CSI M b x y form
//   - sequences learned from the terminal description (AddSequence), which
//     take precedence over the built-in reading of the same bytes
//   - a key (or paste) while a mouse button is down, with no release
//     reported, comes after a release of that button at the last mouse
//     position, so that nothing waits for a release that will not come
//
// Protocol: Feed() the bytes as they arrive, then call Next() until it gives
// nothing. When Next() gives nothing but HasPartial() is true, the front of
// the input may still grow into a longer sequence (a lone ESC, half a CSI,
// half a UTF-8 character); if no more bytes arrive within the Esc delay the
// caller calls Flush(), which reads the waiting bytes as they stand (a lone
// ESC becomes the Esc key).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/screen/event.h"

namespace ui {

struct DecodedInput {
  enum class Kind : uint8_t {
    Event,    // `event` holds a key or mouse event
    Refused,  // bytes that are no character
    Ignored,  // a sequence consumed that means nothing to the program
  };
  Kind kind = Kind::Ignored;
  Event event;
  // A typed or pasted character without a CP 437 code was read as '?'.
  bool replaced = false;
};

// How a terminal that does not speak UTF-8 sends the characters from 0x80
// up (a Latin-1 console, say). Given the bytes at the front of the input, a
// reader answers with the character they begin and its length in bytes;
// length 0 when they are the start of a character but not all of it; nothing
// when they are no character (one byte is then refused).
struct CharsetChar {
  size_t length = 0;
  char32_t cp = 0;
};
using CharsetReader = std::function<std::optional<CharsetChar>(std::string_view)>;

class KeyDecoder {
 public:
  // A CSI or SS3 sequence longer than this is garbage and is dropped whole.
  static constexpr size_t kMaxSequence = 64;
  // Pasted bytes past this many are dropped (the paste still ends normally).
  static constexpr size_t kMaxPaste = 4 << 20;

  // Teaches the decoder a terminal's own sequence for a key. Only sequences
  // that start with ESC are kept; the first one taught for given bytes wins.
  void AddSequence(std::string_view bytes, KeyEvent key);
  // Reads bytes from 0x80 up, typed and pasted, through `reader`; an empty
  // one (the default) reads them as UTF-8.
  void UseCharset(CharsetReader reader) { charset_ = std::move(reader); }

  void Feed(std::string_view bytes);
  // The next complete input at the front, consumed; nothing when the input is
  // empty or its front is still partial.
  std::optional<DecodedInput> Next();
  // True while the front may still grow; not while a paste waits for its end,
  // which comes however slowly the terminal sends it.
  bool HasPartial() const { return !pasting_ && pos_ < buffer_.size(); }
  // Reads the waiting front bytes without expecting more; nothing when empty.
  std::optional<DecodedInput> Flush();

 private:
  // Result of looking at the front: how many bytes form one input (0 when
  // more are needed) and what they mean.
  struct Match {
    size_t length = 0;
    DecodedInput input;
  };

  Match DecodeAt(std::string_view in, bool final);
  Match DecodeEscape(std::string_view in, bool final);
  Match DecodeCsi(std::string_view in, bool final);
  Match DecodeSs3(std::string_view in, bool final);
  Match DecodeUtf8(std::string_view in, bool final);
  Match DecodeCharset(std::string_view in, bool final);
  std::string PasteAsUtf8(std::string_view raw) const;
  Match DecodeMouseSgr(std::string_view body, size_t length, char final);
  Match DecodeMouseLegacy(std::string_view in);
  std::optional<DecodedInput> Take(bool final);
  std::optional<DecodedInput> TakePaste();
  // Keeps track of the buttons held; a key while one is comes out as its
  // release, the key kept for the next call.
  std::optional<DecodedInput> FollowButtons(std::optional<DecodedInput> input);

  std::map<std::string, KeyEvent, std::less<>> learned_;
  CharsetReader charset_;
  std::string buffer_;
  size_t pos_ = 0;
  // The legacy mouse form reports releases without the button.
  uint8_t legacyButton_ = kButtonNone;
  bool pasting_ = false;
  std::string paste_;                  // raw bytes of the paste so far
  uint8_t heldButtons_ = kButtonNone;  // pressed and not yet reported released
  Point lastMouse_;
  std::optional<DecodedInput> pendingKey_;  // comes after the release made for it
};

}  // namespace ui
