/*
 * Turns a session into the step list of one shell run: first the files and the command, then the
 * session's own steps, then its check. Building and running are apart: Do, Fill and Defaults
 * append closures and return the list for chaining, while the key, text and click helpers act when
 * RunShell gets to their step, on whichever window is active at that moment.
 */
#include "tests/defaults/defaults_session.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "company/chart_records.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "report/opt.h"
#include "shell/app_state.h"
#include "shell/zanmain.h"
#include "tests/support/robot_steps.h"

namespace defaults_test {

Steps& Steps::Do(Step step) {
  list.push_back(std::move(step));
  return *this;
}

Steps& Steps::Fill(int id, std::string text) {
  return Do([id, text] { Retype(id, text); });
}

Steps& Steps::Defaults(int line) {
  // The command goes through the message loop so that the next step can work the dialog it opens.
  Do([] { zan::testing::RunFromLoop([] { zan::DispatchCommand(zan::App().main_window, zan::kCmdDefaults); }); });
  return Do([line] {
    for (int i = 0; i < line; ++i) Key(VK_DOWN);
    Key(VK_RETURN);
  });
}

std::vector<zan::testing::ShownBox> RunSession(Session session) {
  zan::testing::ShellRun run;
  run.answers = session.answers;
  // The closures refer to session, which lives until RunShell has returned.
  run.steps.push_back([&] {
    // The files are made in the current directory, so it has to be changed first.
    ASSERT_FALSE(zan::dos::Failed(zan::dos::ChangeDirectory(zan::DataPath())));
    ASSERT_TRUE(zan::CreateGeneralFile());
    ASSERT_TRUE(zan::CreateChartFile());
    if (session.prepare) session.prepare();
    if (session.command) zan::testing::RunFromLoop(session.command);
  });
  for (Step& step : session.steps.list) run.steps.push_back(step);
  run.steps.push_back([&] {
    if (session.check) session.check();
  });
  zan::testing::RunShell(&run);
  return run.boxes;
}

zan::GeneralRecord Read(zan::GeneralModule module) {
  zan::GeneralRecord record{};
  EXPECT_TRUE(zan::ReadModuleDefaults(record, static_cast<uint16_t>(module)));
  return record;
}

void Write(const zan::GeneralRecord& record) {
  // The read for change has to come before the write back. What it reads is thrown away, and the
  // module number comes from word 0 of the caller's record.
  zan::GeneralRecord held{};
  ASSERT_TRUE(zan::ReadModuleDefaultsForChange(held, zan::GetGeneralWord(record, 0)));
  ASSERT_TRUE(zan::WriteModuleDefaultsBack(record, zan::RecordChanged::kChanged));
}

void Key(WORD vk, bool shift) {
  char character = 0;
  if (vk == VK_TAB) character = '\t';
  if (vk == VK_RETURN) character = '\r';
  if (vk == VK_ESCAPE) character = '\x1b';
  if (vk == VK_SPACE) character = ' ';
  ui_test::PressKey(vk, character, shift);
}

void Type(const std::string& text) { ui_test::TypeText(text); }

void Retype(int id, const std::string& text) {
  SetFocus(ui_test::ActiveItem(id));
  SendMessage(ui_test::ActiveItem(id), EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  // Typing an empty text would leave the selected text in place, so Delete removes it.
  if (text.empty()) Key(VK_DELETE);
  ui_test::TypeText(text);
}

void Click(int id) {
  const HWND item = ui_test::ActiveItem(id);
  ASSERT_NE(item, 0) << "no control " << id;
  RECT r;
  GetClientRect(item, &r);
  ui_test::ClickAt(item, 4, (r.bottom - r.top) / 2);
}

std::string Text(int id) { return ui_test::ActiveItemText(id); }

bool Checked(int id) { return IsDlgButtonChecked(GetActiveWindow(), id) != 0; }

std::string Caption() {
  char text[256] = {};
  GetWindowText(GetActiveWindow(), text, sizeof text);
  return text;
}

void Snapshot(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(ZAN_BINARY_DIR) / "defaults_snapshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(WriteWindowPng(GetActiveWindow(), (dir / (name + ".png")).string()));
}

}  // namespace defaults_test
