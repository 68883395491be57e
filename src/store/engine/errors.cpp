/*
 * Formats the report of a halt and counts the lines its message takes on the screen.
 */
#include "store/engine/errors.h"

#include <cstdio>

namespace store {

std::string HaltReport(int number, const std::string& message) {
  char head[64];
  std::snprintf(head, sizeof head, "Error # %3d (", number);
  return "\nProgram halted.\n" + std::string(head) + ErrorText(number) + ")\n" + message + "\n" +
         std::string(80, '-') + "\n";
}

int MessageLines(const std::string& message) {
  // An empty message counts as one line, a message with one line feed as 2.
  int lines = 1;
  for (char c : message)
    if (c == '\n') ++lines;
  return lines;
}

}  // namespace store
