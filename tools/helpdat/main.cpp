// zan-helpdat: builds HELP.DAT from topic sources.
//
//   zan-helpdat --out HELP.DAT SOURCE...
//
// A source holds topics, each introduced by a line "TOPIC n" (n the help context) and
// followed by its text lines; lines starting with "#" outside a topic are comments.
// A line holding only "." is a row left blank (stored as one blank, which does not end
// the topic).
// Trailing blank lines of a topic are dropped; a blank line inside a topic is an error,
// since a blank line ends a topic in HELP.DAT, and so is a line longer than the 60
// characters of a help screen row.
//
// HELP.DAT: the index first, one line per topic: the context right-aligned in six
// characters, a blank, the topic's byte offset right-aligned in five; then each topic's
// lines followed by one empty line. Lines end in CR LF. The whole file must stay within
// 65535 bytes so that every offset fits.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Topic {
  std::string file;
  int line = 0;
  std::vector<std::string> lines;
};

int g_errors = 0;

void error(const std::string& file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), line, what.c_str());
  ++g_errors;
}

void read_source(const std::string& path, std::map<int, Topic>* topics) {
  std::ifstream in(path);
  if (!in) {
    error(path, 0, "cannot read the file");
    return;
  }
  std::string line;
  int number = 0;
  Topic* current = nullptr;
  int blank_run_start = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("TOPIC ", 0) == 0) {
      int context = std::atoi(line.c_str() + 6);
      if (context < 1 || context > 65535) {
        error(path, number, "help context outside 1..65535");
        current = nullptr;
        continue;
      }
      auto [it, inserted] = topics->emplace(context, Topic{path, number, {}});
      if (!inserted) error(path, number, "topic " + std::to_string(context) + " defined twice");
      current = &it->second;
      blank_run_start = 0;
      continue;
    }
    if (current == nullptr) {
      if (!line.empty() && line[0] != '#') error(path, number, "text outside a topic");
      continue;
    }
    if (line.find_first_not_of(" \t") == std::string::npos) {
      if (blank_run_start == 0) blank_run_start = number;
      continue;
    }
    if (blank_run_start != 0) {
      error(path, blank_run_start, "a blank line inside a topic would end it");
      blank_run_start = 0;
    }
    if (line == ".") line = " ";  // a row left blank inside a topic
    if (line.size() > 60) error(path, number, "a help line longer than 60 characters would be split mid-word on the screen");
    current->lines.push_back(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out_path = argv[++i];
    else sources.push_back(a);
  }
  if (out_path.empty() || sources.empty()) {
    std::fprintf(stderr, "usage: zan-helpdat --out HELP.DAT SOURCE...\n");
    return 2;
  }
  std::map<int, Topic> topics;
  for (const auto& s : sources) read_source(s, &topics);
  for (const auto& [context, topic] : topics) {
    if (topic.lines.empty()) error(topic.file, topic.line, "topic " + std::to_string(context) + " has no text");
  }
  if (g_errors) return 1;

  constexpr size_t kIndexLine = 6 + 1 + 5 + 2;
  size_t offset = topics.size() * kIndexLine;
  std::ostringstream index, body;
  char buf[32];
  for (const auto& [context, topic] : topics) {
    std::snprintf(buf, sizeof buf, "%6d %5zu\r\n", context, offset);
    index << buf;
    size_t before = static_cast<size_t>(body.tellp());
    for (const auto& l : topic.lines) body << l << "\r\n";
    body << "\r\n";
    offset += static_cast<size_t>(body.tellp()) - before;
  }
  if (offset > 65535) {
    std::fprintf(stderr, "zan-helpdat: HELP.DAT would be %zu bytes, more than 65535\n", offset);
    return 1;
  }
  std::string text = index.str() + body.str();
  std::ifstream old(out_path, std::ios::binary);
  std::stringstream previous;
  previous << old.rdbuf();
  if (previous.str() != text) {
    std::ofstream f(out_path, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f) {
      std::fprintf(stderr, "zan-helpdat: cannot write %s\n", out_path.c_str());
      return 1;
    }
  }
  return 0;
}
