/*
 * Reads a file into a string chunk by chunk, using the string's size as the next offset.
 */
#include "io/file.h"

#include <algorithm>

namespace io {

int ReadUpTo(File& file, size_t limit, std::string* text) {
  text->clear();
  char chunk[8192];
  while (text->size() < limit) {
    size_t got = 0;
    int rc = file.Read(text->size(), chunk, std::min(sizeof chunk, limit - text->size()), &got);
    // Appended before the error check, so the bytes of a failed read are kept.
    text->append(chunk, got);
    if (rc != 0) return rc;
    if (got == 0) break;
  }
  return 0;
}

}  // namespace io
