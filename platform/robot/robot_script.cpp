/*
 * Turns script text into steps and runs none of them. ParseScript takes the text line by line, has
 * SplitWords cut each line into words, then checks the verb and its argument count against one
 * table and the kind of an expect step against another. The first bad line ends the parse with its
 * number in the message.
 */
#include "platform/robot/robot_script.h"

#include <set>
#include <sstream>

namespace zan::robot {

namespace {

struct VerbRule {
  const char* verb;
  size_t min_args;
  size_t max_args;
};

constexpr VerbRule kVerbs[] = {
    {"menu", 1, 1},    {"key", 1, 1},     {"type", 1, 1},     {"click", 1, 2},   {"dblclick", 1, 2},
    {"rclick", 1, 1},  {"select", 2, 2},  {"set", 1, 2},      {"answer", 1, 1},  {"expect", 2, 4},
    {"dump", 0, 0},    {"snapshot", 1, 2}, {"touch", 1, 1},   {"waitfor", 1, 2}, {"sleep", 1, 1}, {"await", 1, 3},
    {"delete", 1, 1},  {"copy", 2, 2},    {"zero", 3, 3},    {"mclick", 1, 1},   {"rdblclick", 1, 1},
};

const std::set<std::string> kExpectKinds = {"menu",    "box",     "caption", "text",    "focus", "lines",
                                            "line",    "enabled", "disabled", "visible", "hidden", "checked",
                                            "unchecked", "exit",  "file",     "nofile",
                                            // report windows and offered documents
                                            "page", "pagelines", "documents", "document"};

}  // namespace

bool SplitWords(const std::string& line, std::vector<std::string>* words, std::string* error) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A '#' opens a comment only where a word would begin, so a#b stays one word.
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        word += d;
      }
      if (!closed) {
        *error = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // Empty quotes push an empty word, which counts as an argument.
    words->push_back(word);
  }
  return true;
}

// Steps are appended, so those already in the vector stay, and after an error the ones from the
// good lines before it remain.
bool ParseScript(const std::string& text, std::vector<Step>* steps, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(line, &words, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (words.empty()) continue;
    Step step;
    step.line = number;
    step.source = line;
    step.verb = words[0];
    step.args.assign(words.begin() + 1, words.end());
    const VerbRule* rule = nullptr;
    for (const auto& r : kVerbs) {
      if (step.verb == r.verb) rule = &r;
    }
    if (rule == nullptr) {
      *error = "line " + std::to_string(number) + ": unknown step '" + step.verb + "'";
      return false;
    }
    if (step.args.size() < rule->min_args || step.args.size() > rule->max_args) {
      *error = "line " + std::to_string(number) + ": wrong number of arguments for '" + step.verb + "'";
      return false;
    }
    // args[0] exists here because the count check above has already asked expect for at least two
    // arguments.
    if (step.verb == "expect" && !kExpectKinds.count(step.args[0])) {
      *error = "line " + std::to_string(number) + ": unknown expectation '" + step.args[0] + "'";
      return false;
    }
    steps->push_back(std::move(step));
  }
  return true;
}

}  // namespace zan::robot
