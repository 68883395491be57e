/*
 * Builds and shows the error box text for a failed write. The engine's last error goes from
 * ShowEngineFailure through ShowWriteFailure, which counts it, to WriteFailureText, which shortens
 * the message; the identifier text is only returned, for the caller to show.
 */
#include "recipes/write_failure.h"

#include "io/errors.h"
#include "ui/dialogs/message_box.h"

namespace recipes {

std::string WriteFailureText(int number, const std::string& message) {
  std::string text = "Error # " + std::to_string(number) + " (" + io::ErrorText(number) + ")";
  std::string shown;
  size_t wordStart = 0;
  // Runs one step past the end so that the last word, which no separator follows, is handled too.
  for (size_t i = 0; i <= message.size(); ++i) {
    if (i < message.size() && message[i] != ' ' && message[i] != '\n') continue;
    std::string word = message.substr(wordStart, i - wordStart);
    // The operation in brackets ("[Replace/Append]") is no path: cut at its
    // slash it left "Append]".
    const bool operation = !word.empty() && word.front() == '[';
    // "/book/A.DBF" becomes "A.DBF"; a word ending in its last slash stays whole, since cutting
    // would leave nothing.
    if (size_t slash = word.rfind('/');
        !operation && slash != std::string::npos && slash + 1 < word.size())
      word = word.substr(slash + 1);
    shown += word;
    if (i < message.size()) shown += ' ';
    wordStart = i + 1;
  }
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  // An empty or all-blank message adds no second line.
  if (!shown.empty()) text += "\n" + shown;
  return text;
}

void ShowWriteFailure(Cookbook& cookbook, int number, const std::string& message) {
  ++cookbook.failuresShown;
  ui::MessageBox(cookbook.App(), WriteFailureText(number, message), ui::kMfError | ui::kMfOKButton);
}

void ShowEngineFailure(Cookbook& cookbook) {
  store::Engine& engine = cookbook.Engine();
  ShowWriteFailure(cookbook, engine.ErrorNumber(), engine.ErrorMessage());
}

std::string IdentifiersUsedUpText(const std::string& kind, int32_t most) {
  return "The book has used every " + kind + " identifier (" + std::to_string(most) +
         "). Export and import into a new book to go on.";
}

}  // namespace recipes
