#pragma once
// The character set a terminal's keyboard sends, as the locale (LC_CTYPE)
// names it, for the KeyDecoder. The readers convert with the C library's
// mbrtowc under whatever locale is current when they are called, so the
// program sets its locale once, before the terminal starts, and keeps it.
// Code points come out as Unicode: the C library's wide characters are ISO
// 10646 (as ncursesw's output already assumes).

#include <string>
#include <string_view>

#include "ui/terminal/key_decoder.h"

namespace ui {

// A reader over mbrtowc in the current locale, whatever its set.
CharsetReader LibcCharsetReader();

// The reader for the current locale, or an empty one where the decoder's
// own UTF-8 reading serves: in a UTF-8 locale, and in one that knows ASCII
// alone (C, POSIX), which says nothing of the bytes from 0x80 up and mostly
// runs in a terminal that sends UTF-8 all the same.
CharsetReader LocaleCharsetReader();

// Whether a locale name ("en_US.UTF-8", "de_DE.utf8@euro") names the UTF-8
// character set, in any of the spellings the C library accepts.
bool LocaleNameIsUtf8(std::string_view name);

// Sets the program's locale from the environment (setlocale(LC_ALL, "")),
// numbers kept in the C form. Where the environment names a locale this
// machine does not have, the program falls back to C.UTF-8 when the locale
// asked for would have been UTF-8 (LC_ALL, LC_CTYPE, LANG: the first set
// wins), to C otherwise, and returns the line that says so ("Locale
// en_US.UTF-8 is not installed; using C.UTF-8"), in printable ASCII; an
// empty text when the environment's locale is in use.
std::string SetLocaleFromEnvironment();

}  // namespace ui
