#pragma once
// The character set a terminal's keyboard sends, as the locale (LC_CTYPE)
// names it, for the KeyDecoder. The readers convert with the C library's
// mbrtowc under whatever locale is current when they are called, so the
// program sets its locale once, before the terminal starts, and keeps it.
// Code points come out as Unicode: the C library's wide characters are ISO
// 10646 (as ncursesw's output already assumes).

#include "ui/terminal/key_decoder.h"

namespace ui {

// A reader over mbrtowc in the current locale, whatever its set.
CharsetReader LibcCharsetReader();

// The reader for the current locale, or an empty one where the decoder's
// own UTF-8 reading serves: in a UTF-8 locale, and in one that knows ASCII
// alone (C, POSIX), which says nothing of the bytes from 0x80 up and mostly
// runs in a terminal that sends UTF-8 all the same.
CharsetReader LocaleCharsetReader();

}  // namespace ui
