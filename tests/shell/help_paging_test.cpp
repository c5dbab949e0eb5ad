// Paging a help topic whose length is a multiple of the nine rows or one past it: the
// screen must know, after filling a page, whether the topic goes on, so that Next either
// shows the next page or says there is no more. Driven through the program with a
// HELP.DAT of the test's own for the main window's topic (context 1).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/dialog.h"
#include "tests/support/robot_steps.h"
#include "tests/support/shell_fixture.h"

namespace {

constexpr int kFirstRow = 12;
constexpr int kRows = 9;
constexpr int kNext = 10;
constexpr char kNoMore[] = "No more help is available for this topic.";

std::string topic_line(int n) { return "Line " + std::to_string(n) + " of the main window's topic."; }

enum class TopicEnd { kEmptyLineThenAnotherTopic, kEndOfFile };

// Index lines for contexts 1 and 2, topic 1 of `lines` lines, and (unless the topic is
// to end with the file) the empty line that ends it and topic 2 after it.
std::string help_file(int lines, TopicEnd end) {
  std::string topic;
  for (int n = 1; n <= lines; ++n) topic += topic_line(n) + "\r\n";
  const std::string other = "Another topic, which must never show.\r\n";
  constexpr size_t kIndexLine = 14;  // "%6u %5u\r\n"
  const size_t first = 2 * kIndexLine;
  const size_t second = first + topic.size() + 2;
  char index[2 * kIndexLine + 1];
  std::snprintf(index, sizeof index, "%6u %5u\r\n%6u %5u\r\n", 1u, static_cast<unsigned>(first), 2u,
                static_cast<unsigned>(second));
  std::string file = index + topic;
  if (end == TopicEnd::kEmptyLineThenAnotherTopic) file += "\r\n" + other + "\r\n";
  return file;
}

std::vector<std::string> shown_rows() {
  std::vector<std::string> rows;
  for (int r = 0; r < kRows; ++r) rows.push_back(ui_test::ActiveItemText(kFirstRow + r));
  return rows;
}

std::vector<std::string> expected_page(int top, int lines) {
  std::vector<std::string> rows;
  for (int n = top; n < top + kRows; ++n) rows.push_back(n <= lines ? topic_line(n) : "");
  return rows;
}

struct Case {
  const char* name;
  int lines;
  TopicEnd end;
};

TEST(HelpPaging, NextAfterAPageThatEndsTheTopicSaysThereIsNoMore) {
  const Case cases[] = {
      {"nine lines, then an empty line", 9, TopicEnd::kEmptyLineThenAnotherTopic},
      {"nine lines at the end of the file", 9, TopicEnd::kEndOfFile},
      {"ten lines: line 10 alone on page 2", 10, TopicEnd::kEmptyLineThenAnotherTopic},
      {"eighteen lines: two full pages", 18, TopicEnd::kEmptyLineThenAnotherTopic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int pages = (c.lines + kRows - 1) / kRows;
    zan::testing::ShellRun run;
    run.prepare = [&c](const std::string& root) {
      std::ofstream(std::filesystem::path(root) / "ZAN" / "HELP.DAT", std::ios::binary) << help_file(c.lines, c.end);
    };
    run.steps.push_back([] { ui_test::PressKey(VK_F1); });
    for (int page = 1; page <= pages; ++page) {
      run.steps.push_back([&c, &run, page] {
        EXPECT_EQ(shown_rows(), expected_page(1 + (page - 1) * kRows, c.lines)) << "page " << page;
        EXPECT_TRUE(run.boxes.empty()) << "page " << page << ": " << run.boxes.front().text;
        ui_test::ClickAt(ui_test::ActiveItem(kNext), 4, 4);
      });
    }
    // Next on the last page: the message, and the page stays as it was; again the same.
    run.steps.push_back([&c, &run, pages] {
      ASSERT_EQ(run.boxes.size(), 1u);
      EXPECT_EQ(run.boxes[0].text, kNoMore);
      EXPECT_EQ(shown_rows(), expected_page(1 + (pages - 1) * kRows, c.lines));
      ui_test::ClickAt(ui_test::ActiveItem(kNext), 4, 4);
    });
    run.steps.push_back([&c, &run, pages] {
      ASSERT_EQ(run.boxes.size(), 2u);
      EXPECT_EQ(run.boxes[1].text, kNoMore);
      EXPECT_EQ(shown_rows(), expected_page(1 + (pages - 1) * kRows, c.lines));
      ui_test::PressKey(VK_ESCAPE, '\x1b');
    });
    zan::testing::RunShell(&run);
    EXPECT_EQ(run.boxes.size(), 2u);
  }
}

}  // namespace
