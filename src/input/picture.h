#pragma once
// The Paradox picture matcher behind every formatted input line.
//
// A picture says which characters may stand at each place of a text:
//   #  a digit           ?  a letter          &  a letter, stored upper case
//   @  any character     !  any character, a-z stored upper case
//   ;  the next picture character is a literal, whatever it is
//   *  repetition: "*", an optional decimal count (an upper limit), the item
//   [...] optional group    {...} group    ,  separates alternatives
//   anything else is a literal that must stand in the text exactly (case matters).
// Only A-Z and a-z count as letters. Texts and pictures are 8-bit CP 437 bytes;
// every position below counts from 1, as the notation's users think of them.
//
// The matcher is a pure function over its arguments: no state survives a call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace input {

enum class MatchResult : uint8_t {
  kRejected = 0,    // the text cannot begin any text that fits the picture
  kAcceptable = 1,  // fits so far, more input is needed
  kComplete = 2,    // fills the picture
};

struct PictureMatch {
  MatchResult result = MatchResult::kRejected;
  // Characters of the text matched. After a rejection this is where matching
  // stopped, so the caller can put the cursor there.
  size_t consumed = 0;
  // Position in the picture where matching stopped, counted in the picture as
  // the matcher rewrites it: every single-character repetition item gains the
  // braces "{" "}" around it, so positions after it move by two.
  size_t picturePosition = 1;
};

// Pictures are kept to this length by the input lines that own them.
inline constexpr size_t kMaxPictureLength = 255;

// Matches `text` against `picture`, updating the text in place: letters are
// upper-cased where the picture asks, a space becomes the next fixed character
// due (space fill), and fixed characters that follow the last typed character
// are appended (literal fill). The text never grows beyond `maxLength`: a
// literal fill that would pass it stops there, leaving the text acceptable but
// not complete. A text already longer than `maxLength` is never shortened.
//
// Every call ends: a picture whose match would take more than a fixed budget
// of steps (only contrived, deeply nested repetitions come near it) is
// rejected rather than left to run.
PictureMatch MatchPicture(std::string& text, std::string_view picture,
                          size_t maxLength = std::string::npos);

// For a string that begins with "[" or "{": the position of the bracket that
// closes it ("]" only closes "[", "}" only closes "{", nested groups are
// skipped whole), or the length of s when it is never closed. Semicolons do
// not escape brackets here. 0 for an empty string.
size_t GroupLength(std::string_view s);

// Whether the picture from position k on still demands a character: optional
// groups and repetitions (counted or not) ahead of k demand nothing, and
// neither does the end of the picture or the start of another alternative.
bool RestRequired(std::string_view picture, size_t k);

}  // namespace input
