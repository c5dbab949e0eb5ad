// The delivered help file against the program: every help context of the table in
// shell/help_contexts.h has its topic in the built HELP.DAT, found the way F1 finds it;
// no topic is left over for a context nothing uses; the file stays within the reach of
// its 16-bit offsets; and no source sets a help context that the table lacks. Topics
// that send the user on with "Press F1 here" are driven through the help screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/dialog.h"
#include "shell/help.h"
#include "shell/help_file.h"
#include "tests/support/robot_steps.h"
#include "tests/support/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kHelpDat[] = "C:\\HELP.DAT";
constexpr size_t kScreenColumns = 60;

struct Context {
  std::string name;
  int number;
};

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table as written: one "kHelpName = number," entry a line.
std::vector<Context> context_table() {
  std::vector<Context> table;
  const std::string text = read_text(fs::path(ZAN_SOURCE_DIR) / "shell" / "help_contexts.h");
  static const std::regex entry(R"(^\s*(kHelp\w+)\s*=\s*(\d+)\s*,)");
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_search(line, m, entry)) table.push_back({m[1], std::stoi(m[2])});
  }
  return table;
}

// A topic's lines as the help screen reads them: pieces of at most 60 characters, up to
// the first empty line.
std::vector<std::string> topic_lines(uint16_t context) {
  std::vector<std::string> lines;
  uint16_t offset = 0;
  zan::HelpFileReader reader;
  if (!zan::FindHelpTopic(kHelpDat, context, &offset) || !reader.Open(kHelpDat) || !reader.Seek(offset)) {
    return lines;
  }
  std::string line;
  while (reader.ReadLine(kScreenColumns, &line) && !line.empty()) lines.push_back(line);
  return lines;
}

// Drive C: is the build's folder of generated files, which holds the built HELP.DAT.
class BuiltHelpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    zan::dos::ResetDrives();
    ASSERT_FALSE(zan::dos::Failed(zan::dos::MapDrive('C', (fs::path(ZAN_BINARY_DIR) / "generated").string())));
    table_ = context_table();
    ASSERT_FALSE(table_.empty()) << "no entries read from shell/help_contexts.h";
  }
  void TearDown() override { zan::dos::ResetDrives(); }

  std::vector<Context> table_;
};

TEST_F(BuiltHelpFile, EveryContextHasItsTopicAndEveryTopicAContext) {
  const auto size = fs::file_size(fs::path(ZAN_BINARY_DIR) / "generated" / "HELP.DAT");
  EXPECT_LE(size, 65535u) << "topic offsets are 16-bit: texts past 65535 cannot be reached";

  std::set<int> numbers;
  for (const Context& c : table_) {
    numbers.insert(c.number);
    uint16_t offset = 0;
    if (c.number == 0) {
      EXPECT_FALSE(zan::FindHelpTopic(kHelpDat, 0, &offset)) << "the About box has no topic; F1 there says so";
      continue;
    }
    if (!zan::FindHelpTopic(kHelpDat, static_cast<uint16_t>(c.number), &offset)) {
      ADD_FAILURE() << c.name << " (" << c.number << ") has no index line in HELP.DAT";
      continue;
    }
    EXPECT_FALSE(topic_lines(static_cast<uint16_t>(c.number)).empty())
        << c.name << " (" << c.number << ") points at no text";
  }

  // The index lines at the start of the file: "     7  1234". Each names a context the
  // program uses; a topic for no context is text that nobody can open.
  zan::HelpFileReader reader;
  ASSERT_TRUE(reader.Open(kHelpDat));
  static const std::regex index_line(R"(^ *(\d+) +\d+$)");
  std::string line;
  int index_lines = 0;
  while (reader.ReadLine(80, &line)) {
    std::smatch m;
    if (!std::regex_match(line, m, index_line)) break;
    ++index_lines;
    EXPECT_TRUE(numbers.count(std::stoi(m[1]))) << "HELP.DAT has a topic for context " << m[1]
                                                << ", which shell/help_contexts.h does not name";
  }
  EXPECT_EQ(index_lines, static_cast<int>(numbers.size() - numbers.count(0)));
}

// The source with comments and the contents of string and character literals blanked,
// line breaks kept, so that only code is searched and line numbers still hold.
std::string code_only(const std::string& text) {
  std::string out = text;
  enum class State { kCode, kLineComment, kBlockComment, kString, kChar } state = State::kCode;
  for (size_t i = 0; i < out.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case State::kCode:
        if (c == '/' && next == '/') state = State::kLineComment;
        else if (c == '/' && next == '*') state = State::kBlockComment;
        else if (c == '"') state = State::kString;
        else if (c == '\'') state = State::kChar;
        if (state == State::kLineComment || state == State::kBlockComment) out[i] = ' ';
        break;
      case State::kLineComment:
        if (c == '\n') state = State::kCode;
        else out[i] = ' ';
        break;
      case State::kBlockComment:
        if (c == '*' && next == '/') {
          out[i] = out[i + 1] = ' ';
          ++i;
          state = State::kCode;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
      case State::kString:
      case State::kChar:
        if (c == '\\' && next != '\0') {
          out[i] = ' ';
          if (next != '\n') out[i + 1] = ' ';
          ++i;
        } else if ((state == State::kString && c == '"') || (state == State::kChar && c == '\'')) {
          state = State::kCode;
        } else if (c != '\n') {
          out[i] = ' ';
        }
        break;
    }
  }
  return out;
}

// The arguments of the call whose "(" is at `open`, split at its top-level commas.
std::vector<std::string> call_arguments(const std::string& code, size_t open) {
  std::vector<std::string> args(1);
  int depth = 0;
  for (size_t i = open + 1; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) return args;
      --depth;
    }
    if (c == ',' && depth == 0) args.emplace_back();
    else args.back() += c;
  }
  return {};
}

TEST(HelpContexts, CodeSetsNoContextMissingFromTheTable) {
  std::set<std::string> names;
  std::set<int> numbers;
  for (const Context& c : context_table()) {
    names.insert(c.name);
    numbers.insert(c.number);
  }
  ASSERT_FALSE(names.empty());

  // Where a context is given: SetHelpContext(x), help_context = x (a dialog setup or the
  // file name box), and the help argument of RunDialog / RunDialogIndirect (the sixth).
  static const std::regex set_call(R"(\bSetHelpContext\s*\()");
  static const std::regex assignment(R"(\bhelp_context\s*=(?!=)\s*([^;,)}]+))");
  static const std::regex dialog_call(R"(\bRunDialog(Indirect)?\s*\()");
  static const std::regex number(R"(^\s*(\d+)\s*$)");
  static const std::regex help_name(R"(\bkHelp\w+)");

  std::vector<std::string> faults;
  int checked = 0;
  auto check = [&](const std::string& value, const fs::path& file, const std::string& code, size_t at) {
    const auto line = 1 + std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    const std::string where = fs::relative(file, ZAN_SOURCE_DIR).string() + ":" + std::to_string(line);
    std::smatch m;
    if (std::regex_match(value, m, number)) {
      ++checked;
      if (!numbers.count(std::stoi(m[1]))) faults.push_back(where + ": help context " + m[1].str());
      return;
    }
    for (auto it = std::sregex_iterator(value.begin(), value.end(), help_name); it != std::sregex_iterator(); ++it) {
      ++checked;
      if (!names.count(it->str())) faults.push_back(where + ": " + it->str());
    }
  };

  const fs::path root(ZAN_SOURCE_DIR);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    const std::string top = fs::relative(path, root).begin()->string();
    if (it->is_directory() && (top.rfind("build", 0) == 0 || top == "tests" || top.front() == '.')) {
      it.disable_recursion_pending();  // build trees, and tests, which set made-up contexts
      continue;
    }
    if (!it->is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    const std::string code = code_only(read_text(path));
    for (auto m = std::sregex_iterator(code.begin(), code.end(), set_call); m != std::sregex_iterator(); ++m) {
      const size_t open = static_cast<size_t>(m->position() + m->length() - 1);
      const auto args = call_arguments(code, open);
      if (args.size() == 1) check(args[0], path, code, open);
    }
    for (auto m = std::sregex_iterator(code.begin(), code.end(), assignment); m != std::sregex_iterator(); ++m) {
      check((*m)[1].str(), path, code, static_cast<size_t>(m->position()));
    }
    for (auto m = std::sregex_iterator(code.begin(), code.end(), dialog_call); m != std::sregex_iterator(); ++m) {
      const size_t open = static_cast<size_t>(m->position() + m->length() - 1);
      const auto args = call_arguments(code, open);
      if (args.size() >= 6) check(args[5], path, code, open);
    }
  }
  EXPECT_GT(checked, 0) << "the scan found no help context at all: is the source tree at " << ZAN_SOURCE_DIR << "?";
  for (const std::string& f : faults) ADD_FAILURE() << f << " is set but not named in shell/help_contexts.h";
}

// A topic that tells the user to press F1 for the general topic must be one whose help
// screen opens it: F1 in the help screen shows the general topic on top, and Escape
// returns to the topic where it was.
TEST_F(BuiltHelpFile, TopicsThatPromiseTheGeneralTopicOpenItOnF1) {
  const std::string record_windows = "Press F1 here for help on working in any record window.";
  const std::string journals = "Press F1 here for help on working in any journal.";
  const std::vector<std::string> maintenance_general = topic_lines(51);
  const std::vector<std::string> journal_general = topic_lines(52);
  ASSERT_FALSE(maintenance_general.empty());
  ASSERT_FALSE(journal_general.empty());

  struct Case {
    Context context;
    std::string first_line;
    std::string nested_first_line;
  };
  std::vector<Case> cases;
  for (const Context& c : table_) {
    if (c.number == 0) continue;
    const std::vector<std::string> lines = topic_lines(static_cast<uint16_t>(c.number));
    for (const std::string& line : lines) {
      if (line == record_windows) cases.push_back({c, lines.front(), maintenance_general.front()});
      if (line == journals) cases.push_back({c, lines.front(), journal_general.front()});
    }
  }
  ASSERT_FALSE(cases.empty()) << "no topic sends the user on to a general topic";

  auto row = [](int id) {
    char text[128] = {};
    GetDlgItemText(GetActiveWindow(), id, text, sizeof text);
    return std::string(text);
  };
  zan::testing::ShellRun run;
  for (const Case& c : cases) {
    const std::string label = c.context.name;
    run.steps.push_back([c] {
      zan::SetHelpContext(static_cast<WORD>(c.context.number));
      ui_test::PressKey(VK_F1);
    });
    run.steps.push_back([c, row, label] {
      EXPECT_EQ(row(12), c.first_line) << label;
      ui_test::PressKey(VK_F1);
    });
    run.steps.push_back([c, row, label] {
      EXPECT_EQ(row(12), c.nested_first_line) << label << ": F1 in its help screen";
      ui_test::PressKey(VK_ESCAPE, '\x1b');
    });
    run.steps.push_back([c, row, label] {
      EXPECT_EQ(row(12), c.first_line) << label << ": back from the general topic";
      ui_test::PressKey(VK_ESCAPE, '\x1b');
    });
  }
  zan::testing::RunShell(&run);
  for (const auto& box : run.boxes) ADD_FAILURE() << "message shown: " << box.text;
}

}  // namespace
