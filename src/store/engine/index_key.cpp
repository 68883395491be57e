// Index names with their options and the key transformations they select.

#include <cctype>
#include <string>

#include "store/engine/index_file.h"

namespace store {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Soundex digit of an upper-case letter; '0' for the letters that separate
// codes (vowels and Y), 0 for H and W, which do not.
char SoundexDigit(char letter) {
  switch (letter) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
      return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
      return '2';
    case 'D':
    case 'T':
      return '3';
    case 'L':
      return '4';
    case 'M':
    case 'N':
      return '5';
    case 'R':
      return '6';
    case 'H':
    case 'W':
      return 0;
    default:
      return '0';
  }
}

}  // namespace

IndexOptions ParseIndexName(const std::string& nameWithOptions) {
  IndexOptions options;
  std::string name = nameWithOptions;
  // Options are taken from the end so that a directory name with blanks in
  // it stays part of the path.
  for (;;) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    size_t blank = name.rfind(' ');
    if (blank == std::string::npos) break;
    std::string word = Upper(name.substr(blank + 1));
    if (word == "DESCENDING") {
      options.descending = true;
    } else if (word == "SOUNDEX") {
      options.soundex = true;
    } else if (word == "NOCACHE") {
      options.nocache = true;
    } else {
      break;
    }
    name.erase(blank);
  }
  size_t slash = name.rfind('/');
  size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
  if (name.find('.', fileStart) == std::string::npos) name += ".IND";
  options.path = name;
  return options;
}

std::string DescendingKey(const std::string& key) {
  std::string result = key;
  for (char& c : result) c = static_cast<char>(255 - static_cast<unsigned char>(c));
  return result;
}

std::string SoundexKey(const std::string& text) {
  std::string code;
  char previous = 0;
  for (char raw : text) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    if (letter < 'A' || letter > 'Z') continue;
    char digit = SoundexDigit(letter);
    if (code.empty()) {
      code.push_back(letter);
      previous = digit;
      continue;
    }
    if (digit == 0) continue;  // H and W keep the previous code
    if (digit != '0' && digit != previous) code.push_back(digit);
    previous = digit;
    if (code.size() == 4) break;
  }
  if (code.empty()) return "0000";
  code.resize(4, '0');
  return code;
}

std::string TransformKey(const IndexOptions& options, const std::string& text) {
  if (options.soundex) return SoundexKey(text);
  if (options.descending) return DescendingKey(text);
  return text;
}

}  // namespace store
