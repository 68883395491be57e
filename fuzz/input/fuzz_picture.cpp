// Matches random texts against random pictures and checks what every caller
// relies on: the match ends, the text is only changed in place or extended,
// never beyond the maximum length, and the counts stay inside the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // Byte 1: the line's maximum length; byte 2: the picture's length; then the
  // picture, and the rest is the text.
  const size_t maxLength = data[0];
  const size_t pictureLength = std::min<size_t>(data[1], size - 2);
  const std::string_view picture(reinterpret_cast<const char*>(data + 2), pictureLength);
  const std::string original(reinterpret_cast<const char*>(data + 2 + pictureLength),
                             std::min<size_t>(size - 2 - pictureLength, 255));

  std::string text = original;
  const input::PictureMatch m = input::MatchPicture(text, picture, maxLength);

  if (static_cast<int>(m.result) > 2) std::abort();
  if (text.size() < original.size()) std::abort();
  if (text.size() > std::max(maxLength, original.size())) std::abort();
  if (m.consumed > text.size()) std::abort();
  // Each single-character repetition item gains two braces.
  if (m.picturePosition < 1 || m.picturePosition > 3 * picture.size() + 2) std::abort();
  (void)input::RestRequired(picture, m.picturePosition);
  if (!picture.empty() && (picture[0] == '[' || picture[0] == '{') &&
      input::GroupLength(picture) > picture.size()) {
    std::abort();
  }
  return 0;
}
