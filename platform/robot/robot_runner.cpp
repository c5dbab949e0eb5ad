#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/robot/robot.h"
#include "platform/robot/robot_input.h"
#include "platform/robot/robot_pages.h"
#include "platform/robot/robot_script.h"
#include "platform/robot/robot_view.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/message_box.h"

namespace zan::robot {

namespace {

enum class Outcome { kContinue, kYield, kRetry, kFail };

struct Runner {
  std::vector<Step> steps;
  size_t next = 0;
  std::string failure;
  // The deadline of the "await" step being retried (none while no step awaits).
  std::optional<std::chrono::steady_clock::time_point> await_deadline;
};

Runner& runner() {
  static Runner r;
  return r;
}

void say(const Step& step, const char* verdict) {
  std::printf("%4d %s  %s\n", step.line, step.source.c_str(), verdict);
  std::fflush(stdout);
}

// _exit runs no destructors or exit handlers and does not flush stdio, so both streams are flushed
// by hand; otherwise the reason for the failure could be lost when the output goes to a file.
[[noreturn]] void fail_now(const Step& step, const std::string& why) {
  say(step, "FAILED");
  std::printf("line %d: %s\n", step.line, why.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(1);
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// Never returns 0: a missing control ends the run here, so callers use the handle without a test.
HWND control_or_fail(const Step& step, const std::string& target) {
  HWND top = UserWindow();
  HWND control = FindControl(top, target);
  if (control == 0) fail_now(step, "no control " + target + " in " + in_quotes(WindowTextOf(top)));
  return control;
}

// Returns the letter after the first single '&' in upper case, or 0 when there is none. "&&"
// stands for a plain ampersand and is skipped as a pair, so "A && &B" gives 'B'.
char mnemonic_of(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&' && text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    if (text[i] == '&') ++i;
  }
  return 0;
}

// Keeps the '&' marks, which mnemonic_of needs; the zeroed buffer makes an item without text an
// empty string.
std::string raw_item_text(HMENU menu, int position) {
  char buffer[256] = {};
  GetMenuString(menu, static_cast<UINT>(position), buffer, sizeof buffer, MF_BYPOSITION);
  return buffer;
}

// Chooses a menu item through the keyboard: Alt+letter for the bar, then the item's
// letter in each popup, or the arrows where a letter is missing or shared.
void choose_menu(const Step& step, const std::string& path) {
  HWND top = UserWindow();
  HMENU menu = GetMenu(top);
  if (menu == 0) fail_now(step, "the window " + in_quotes(WindowTextOf(top)) + " has no menu");
  std::vector<std::string> parts;
  std::stringstream ss(path);
  for (std::string part; std::getline(ss, part, '/');) parts.push_back(part);
  bool on_bar = true;
  // Each pass finds one part of the path in `menu`, posts the keys for it and goes down into its
  // popup. The keys are only queued while the menus are read directly, so the whole path is worked
  // out before the program has handled any of them.
  for (size_t level = 0; level < parts.size(); ++level) {
    int count = GetMenuItemCount(menu);
    int position = -1;
    // Two counts are needed: `position` includes separators, as GetSubMenu expects, while the
    // selectable index leaves them out, as the arrow keys skip them. In a menu of Open, separator,
    // Exit, the item Exit has position 2 and index 1. The first item with a matching text wins.
    int selectable_index = 0, found_selectable = -1;
    for (int i = 0; i < count; ++i) {
      const bool separator = IsMenuSeparator(menu, i);
      if (!separator && Readable(raw_item_text(menu, i)) == Readable(parts[level]) && position < 0) {
        position = i;
        found_selectable = selectable_index;
      }
      if (!separator) ++selectable_index;
    }
    if (position < 0) fail_now(step, "no menu item " + in_quotes(parts[level]));
    char letter = mnemonic_of(raw_item_text(menu, position));
    // The item counts itself, so 1 means that no other item in this menu has its letter.
    int sharing = 0;
    for (int i = 0; i < count; ++i) {
      if (letter != 0 && mnemonic_of(raw_item_text(menu, i)) == letter) ++sharing;
    }
    bool last = level + 1 == parts.size();
    if (letter != 0 && sharing == 1) {
      KeyChord chord;
      chord.virtual_key = static_cast<WORD>(letter);
      chord.alt = on_bar;
      PressChord(chord);
    } else if (on_bar) {
      // Alt alone starts on the first item of the bar, so an index of 2 takes two Rights; Down
      // then opens the popup.
      PressChord(KeyChord{VK_MENU, false, false, false});
      for (int i = 0; i < found_selectable; ++i) PressChord(KeyChord{VK_RIGHT, false, false, false});
      PressChord(KeyChord{VK_DOWN, false, false, false});
    } else {
      // A popup opened from the keyboard starts on its first item, so an index of 2 takes two
      // Downs. Enter chooses the final item, while Right opens the next popup.
      for (int i = 0; i < found_selectable; ++i) PressChord(KeyChord{VK_DOWN, false, false, false});
      PressChord(KeyChord{last ? VK_RETURN : VK_RIGHT, false, false, false});
    }
    if (!last) {
      menu = GetSubMenu(menu, position);
      if (menu == 0) fail_now(step, in_quotes(parts[level]) + " is not a popup");
    }
    on_bar = false;
  }
}

// A double click on a list line waits until the keys that select it have been handled,
// so that the line is scrolled into view and its rectangle is known.
struct PendingDoubleClick {
  HWND list = 0;
  int index = -1;
};
// Set by select_line and taken by the next call of on_idle; a list of 0 means that nothing is
// pending.
PendingDoubleClick pending_double_click;

void double_click_line(const PendingDoubleClick& p) {
  RECT r{};
  if (const std::optional<RECT> shown = ShownLineRect(p.list, p.index)) {
    r = *shown;
  } else {
    GetClientRect(p.list, &r);
  }
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(p.list, &centre);
  DoubleClick(centre, InputEvent::Button::Left);
}

// The index (from 0) of the first line of a list whose text begins with `leading`.
int line_index(const Step& step, HWND list, const std::string& leading) {
  std::vector<std::string> lines;
  if (!ListLines(list, &lines)) fail_now(step, "control " + step.args[0] + " is not a list");
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].compare(0, leading.size(), leading) == 0 || TextMatches(lines[i], leading)) {
      return static_cast<int>(i);
    }
  }
  fail_now(step, "no line " + in_quotes(leading) + " in list " + step.args[0]);
}

void click_line(HWND list, const RECT& line) {
  POINT centre{(line.left + line.right) / 2, (line.top + line.bottom) / 2};
  ClientToScreen(list, &centre);
  Click(centre, InputEvent::Button::Left);
}

// Clicks a line of a list, which must be in view.
void click_shown_line(const Step& step, HWND list, const std::string& leading) {
  const std::optional<RECT> shown = ShownLineRect(list, line_index(step, list, leading));
  if (!shown) fail_now(step, "line " + in_quotes(leading) + " of list " + step.args[0] + " is not in view");
  click_line(list, *shown);
}

// Selects the line of a list whose text begins with `leading` as a user would: a click on
// it when it is in view (which reaches the line already highlighted too), else the keys
// from the first line. A double click always walks with the keys first, so that the line
// is scrolled into view before it is clicked.
void select_line(const Step& step, HWND list, const std::string& leading, bool double_click) {
  const int index = line_index(step, list, leading);
  if (double_click) {
    pending_double_click = PendingDoubleClick{list, index};
  } else if (const std::optional<RECT> shown = ShownLineRect(list, index)) {
    click_line(list, *shown);
    return;
  }
  if (GetFocus() != list) Click(CentreOf(list), InputEvent::Button::Left);
  PressChord(KeyChord{VK_HOME, false, false, false});
  for (int i = 0; i < index; ++i) PressChord(KeyChord{VK_DOWN, false, false, false});
}

bool state_holds(const std::string& state, HWND control) {
  if (state == "enabled") return IsWindowEnabled(control);
  if (state == "disabled") return !IsWindowEnabled(control);
  if (state == "visible") return IsWindowVisible(control);
  if (state == "hidden") return !IsWindowVisible(control);
  // Whatever is not tested above is taken as a check mark question, and a name other than
  // "checked" as "unchecked", so a new state needs its own test before this line. The third state
  // of a three-state button is not 0 and counts as checked.
  bool checked = SendMessage(control, BM_GETCHECK, 0, 0) != 0;
  return state == "checked" ? checked : !checked;
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

// The report window's page and the offered documents (robot_pages.h).
Outcome expect_page_or_document(const Step& step) {
  const std::string& kind = step.args[0];
  const size_t wanted_args = kind == "page" || kind == "document" ? 3 : 2;
  if (step.args.size() != wanted_args) fail_now(step, "expect " + kind + " takes " + std::to_string(wanted_args - 1) + " arguments");
  std::vector<std::string> lines;
  if (kind == "page" || kind == "pagelines") {
    HWND page = FindPageWindow(UserWindow());
    if (page == 0 || !PageLines(page, &lines)) fail_now(step, "no report window is showing");
  } else {
    for (const OfferedDocument& d : OfferedDocuments()) lines.push_back(d.title);
  }
  if (kind == "pagelines" || kind == "documents") {
    if (std::to_string(lines.size()) != step.args[1]) fail_now(step, "shown " + std::to_string(lines.size()));
    return Outcome::kContinue;
  }
  const size_t n = static_cast<size_t>(std::atoi(step.args[1].c_str()));
  if (n < 1 || n > lines.size()) fail_now(step, "there are " + std::to_string(lines.size()));
  if (!TextMatches(lines[n - 1], step.args[2])) fail_now(step, "shown " + in_quotes(lines[n - 1]));
  return Outcome::kContinue;
}

Outcome expect(const Step& step) {
  const std::string& kind = step.args[0];
  auto need = [&](size_t n) {
    if (step.args.size() != n) fail_now(step, "expect " + kind + " takes " + std::to_string(n - 1) + " arguments");
  };
  if (kind == "exit") {
    // Reaching the idle loop means the program has handled everything and still runs.
    fail_now(step, "the program is still running");
  }
  if (kind == "menu") {
    need(3);
    std::vector<std::string> items;
    std::string error;
    if (!MenuItems(UserWindow(), step.args[1], &items, &error)) fail_now(step, error);
    std::vector<std::string> wanted;
    std::stringstream ss(step.args[2]);
    for (std::string w; std::getline(ss, w, ',');) wanted.push_back(Readable(w));
    if (items != wanted) fail_now(step, "shown " + in_quotes(join(items)));
    return Outcome::kContinue;
  }
  if (kind == "box") {
    need(2);
    int count = ShownMessageBoxCount();
    if (count == 0) fail_now(step, "no message box is showing");
    const ShownMessageBox* box = ShownMessageBoxAt(count - 1);
    if (!TextMatches(box->text, step.args[1])) fail_now(step, "shown " + in_quotes(box->text));
    return Outcome::kContinue;
  }
  if (kind == "caption") {
    need(2);
    std::string shown = WindowTextOf(UserWindow());
    if (!TextMatches(shown, step.args[1])) fail_now(step, "shown " + in_quotes(shown));
    return Outcome::kContinue;
  }
  if (kind == "file" || kind == "nofile") {
    need(2);
    bool exists = dos::FileExists(step.args[1]);
    if (kind == "file" && !exists) fail_now(step, "no file " + step.args[1]);
    if (kind == "nofile" && exists) fail_now(step, "there is a file " + step.args[1]);
    return Outcome::kContinue;
  }
  if (kind == "page" || kind == "pagelines" || kind == "documents" || kind == "document") {
    return expect_page_or_document(step);
  }
  need(kind == "line" ? 4 : kind == "text" || kind == "lines" ? 3 : 2);
  HWND control = control_or_fail(step, step.args[1]);
  if (kind == "text") {
    std::string shown = WindowTextOf(control);
    if (!TextMatches(shown, step.args[2])) fail_now(step, "shown " + in_quotes(shown));
  } else if (kind == "focus") {
    if (GetFocus() != control) {
      HWND focus = GetFocus();
      fail_now(step, "the focus is on " + (focus ? "control " + std::to_string(GetDlgCtrlID(focus)) + " " +
                                                        in_quotes(WindowTextOf(focus))
                                                  : std::string("no window")));
    }
  } else if (kind == "lines" || kind == "line") {
    std::vector<std::string> lines;
    if (!ListLines(control, &lines)) fail_now(step, "control " + step.args[1] + " is not a list");
    if (kind == "lines") {
      if (std::to_string(lines.size()) != step.args[2]) fail_now(step, "shown " + std::to_string(lines.size()) + " lines");
    } else {
      size_t n = static_cast<size_t>(std::atoi(step.args[2].c_str()));
      if (n < 1 || n > lines.size()) fail_now(step, "the list has " + std::to_string(lines.size()) + " lines");
      if (!TextMatches(lines[n - 1], step.args[3])) fail_now(step, "shown " + in_quotes(lines[n - 1]));
    }
  } else if (!state_holds(kind, control)) {
    fail_now(step, "control " + step.args[1] + " is not " + kind);
  }
  return Outcome::kContinue;
}

// Append mode creates a missing file and leaves the content of an existing one alone.
void touch(const std::string& path) { std::ofstream(path, std::ios::app).flush(); }

// zero DOS-PATH OFFSET COUNT: COUNT bytes of the file from OFFSET become zero bytes, as a
// torn write or a bad sector leaves them (the file is not made longer).
void zero_bytes(const Step& step) {
  std::string host;
  if (dos::ToHostPath(step.args[0], &host) != dos::DosError::kOk) fail_now(step, "no such file");
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(host, error);
  const uintmax_t offset = std::strtoull(step.args[1].c_str(), nullptr, 10);
  const uintmax_t count = std::strtoull(step.args[2].c_str(), nullptr, 10);
  if (error || offset > size) fail_now(step, "cannot zero bytes of " + step.args[0]);
  std::fstream file(host, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  const std::string zeros(static_cast<size_t>(std::min(count, size - offset)), '\0');
  file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  if (!file) fail_now(step, "cannot zero bytes of " + step.args[0]);
}

// The script's own changes to the data, in DOS paths like the program's: removing a file
// or copying one (a damaged or missing file set up the way a user might meet it).
void change_file(const Step& step) {
  if (step.verb == "zero") {
    zero_bytes(step);
    return;
  }
  if (step.verb == "delete") {
    if (dos::Delete(step.args[0]) != dos::DosError::kOk) fail_now(step, "cannot delete " + step.args[0]);
    return;
  }
  std::string from, to;
  if (dos::ToHostPath(step.args[0], &from) != dos::DosError::kOk ||
      dos::ToHostPath(step.args[1], &to) != dos::DosError::kOk) {
    fail_now(step, "no such drive");
  }
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) fail_now(step, "cannot copy " + step.args[0] + ": " + error.message());
}

// Blocks the thread, so the message loop stands still until the file is there; await_box is the
// step for things the program itself must handle meanwhile. The path is a host path, unlike the
// DOS path of "expect file".
Outcome wait_for(const Step& step) {
  double seconds = step.args.size() > 1 ? std::atof(step.args[1].c_str()) : 30.0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!std::filesystem::exists(step.args[0])) {
    if (std::chrono::steady_clock::now() > deadline) fail_now(step, "no file " + step.args[0] + " after waiting");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Outcome::kContinue;
}

// "await box TEXT [SECONDS]": what the script waits for comes from outside it (a signal,
// another program), so no step of its own can be relied on to bring it. While the box is
// not showing, the step waits for the next input event to arrive and hands it to the loop
// (kRetry: the same step runs again at the next idle moment); it fails when the time is up.
// Nothing is pressed meanwhile, so nothing the script did not ask for reaches the program.
//
// "await exit [SECONDS]" waits the same way for the program to end from outside (a
// termination signal); the steps after it run at the end, like those after a File/Exit.
Outcome await_file(const Step& step);

// The deadline of an await step, set when it first runs (SECONDS follows the awaited
// thing: the second word for "exit", the third for "box TEXT" and "file PATH").
void start_await(const Step& step, std::chrono::steady_clock::time_point now) {
  Runner& r = runner();
  if (r.await_deadline) return;
  const size_t seconds_at = step.args[0] == "exit" ? 1 : 2;
  const double seconds = step.args.size() > seconds_at ? std::atof(step.args[seconds_at].c_str()) : 30.0;
  r.await_deadline = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds));
}

Outcome await_box(const Step& step) {
  if (step.args[0] == "file") return await_file(step);
  if (step.args[0] != "box" && step.args[0] != "exit") fail_now(step, "await waits only for a box, a file or the exit");
  const bool for_exit = step.args[0] == "exit";
  if (!for_exit && step.args.size() < 2) fail_now(step, "await box needs the text");
  Runner& r = runner();
  const auto now = std::chrono::steady_clock::now();
  start_await(step, now);
  const int count = for_exit ? 0 : ShownMessageBoxCount();
  if (count > 0) {
    const ShownMessageBox* box = ShownMessageBoxAt(count - 1);
    if (!TextMatches(box->text, step.args[1])) fail_now(step, "shown " + in_quotes(box->text));
    r.await_deadline.reset();
    return Outcome::kContinue;
  }
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*r.await_deadline - now).count();
  if (left <= 0 || !WaitForInputEvent(static_cast<int>(left)))
    fail_now(step, for_exit ? "the program still runs after waiting" : "no message box after waiting");
  return Outcome::kRetry;
}

// "await file PATH [SECONDS]": unlike waitfor, which holds the loop, the program runs
// while the file is missing (a peer on the DDE bridge is answered meanwhile). Between
// looks the step sleeps a little (woken early by input) and posts a null message, so the
// loop handles what came in and idles again into the next look.
Outcome await_file(const Step& step) {
  Runner& r = runner();
  const auto now = std::chrono::steady_clock::now();
  start_await(step, now);
  if (std::filesystem::exists(step.args[1])) {
    r.await_deadline.reset();
    return Outcome::kContinue;
  }
  if (now >= *r.await_deadline) fail_now(step, "no file " + step.args[1] + " after waiting");
  constexpr int kLookEveryMs = 10;
  (void)WaitForInputEvent(kLookEveryMs);
  PostMessage(0, WM_NULL, 0, 0);
  return Outcome::kRetry;
}

Outcome run_step(const Step& step) {
  const std::string& v = step.verb;
  if (v == "await") return await_box(step);
  if (v == "expect") return expect(step);
  if (v == "menu") {
    choose_menu(step, step.args[0]);
    return Outcome::kYield;
  }
  if (v == "key") {
    KeyChord chord;
    if (!ParseKeyChord(step.args[0], &chord)) fail_now(step, "unknown key " + step.args[0]);
    PressChord(chord);
    return Outcome::kYield;
  }
  if (v == "type") {
    TypeText(step.args[0]);
    return Outcome::kYield;
  }
  if (v == "click" && step.args.size() > 1) {
    click_shown_line(step, control_or_fail(step, step.args[0]), step.args[1]);
    return Outcome::kYield;
  }
  if (v == "click" || v == "rclick") {
    Click(CentreOf(control_or_fail(step, step.args[0])), v == "click" ? InputEvent::Button::Left : InputEvent::Button::Right);
    return Outcome::kYield;
  }
  if (v == "mclick") {
    Click(CentreOf(control_or_fail(step, step.args[0])), InputEvent::Button::Middle);
    return Outcome::kYield;
  }
  if (v == "rdblclick") {
    DoubleClick(CentreOf(control_or_fail(step, step.args[0])), InputEvent::Button::Right);
    return Outcome::kYield;
  }
  if (v == "dblclick") {
    HWND control = control_or_fail(step, step.args[0]);
    if (step.args.size() > 1) {
      select_line(step, control, step.args[1], true);
    } else {
      DoubleClick(CentreOf(control), InputEvent::Button::Left);
    }
    return Outcome::kYield;
  }
  if (v == "select") {
    select_line(step, control_or_fail(step, step.args[0]), step.args[1], false);
    return Outcome::kYield;
  }
  if (v == "set") {
    HWND control = control_or_fail(step, step.args[0]);
    if (GetFocus() != control) Click(CentreOf(control), InputEvent::Button::Left);
    bool multi = GetWindowLongPtr(control, GWL_STYLE) & ES_MULTILINE;
    PressChord(KeyChord{VK_HOME, false, multi, false});
    PressChord(KeyChord{VK_END, true, multi, false});
    PressChord(KeyChord{VK_DELETE, false, false, false});
    if (step.args.size() > 1) TypeText(step.args[1]);
    return Outcome::kYield;
  }
  if (v == "answer") {
    if (ShownMessageBoxCount() == 0) fail_now(step, "no message box is showing");
    Click(CentreOf(control_or_fail(step, step.args[0])), InputEvent::Button::Left);
    return Outcome::kYield;
  }
  if (v == "dump") {
    std::fputs(DumpWindows().c_str(), stdout);
    return Outcome::kContinue;
  }
  if (v == "snapshot") {
    bool desktop = step.args.size() > 1 && step.args[1] == "desktop";
    if (step.args.size() > 1 && !desktop) fail_now(step, "snapshot takes a file name and optionally \"desktop\"");
    if (!WriteWindowPng(desktop ? 0 : UserWindow(), step.args[0])) fail_now(step, "cannot write " + step.args[0]);
    return Outcome::kContinue;
  }
  if (v == "touch") {
    touch(step.args[0]);
    return Outcome::kContinue;
  }
  if (v == "delete" || v == "copy" || v == "zero") {
    change_file(step);
    return Outcome::kContinue;
  }
  if (v == "waitfor") return wait_for(step);
  if (v == "sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(step.args[0].c_str())));
    return Outcome::kContinue;
  }
  fail_now(step, "unknown step");
}

void on_idle() {
  Runner& r = runner();
  // This double click belongs to a step already reported as ok. It goes out alone, and the return
  // lets the loop handle it before the next step looks at the result.
  if (pending_double_click.list != 0) {
    PendingDoubleClick p = pending_double_click;
    pending_double_click = PendingDoubleClick{};
    double_click_line(p);
    return;
  }
  while (r.next < r.steps.size()) {
    const Step& step = r.steps[r.next++];
    Outcome outcome = run_step(step);
    if (outcome == Outcome::kRetry) {
      // Steps back to the same step, which is printed only once it is done, however many tries it
      // takes.
      --r.next;
      return;
    }
    say(step, "ok");
    if (outcome == Outcome::kYield) return;
  }
  // The script is done and every expectation held; the program need not go on.
  std::printf("script done: every expectation held\n");
  std::fflush(stdout);
  std::fflush(stderr);
  // Ends the program from inside its message loop, so FinishScript does not run after this; it has
  // its turn only when the program ends before this point.
  _exit(0);
}

// The script's text with every line "include FILE" replaced by that file's text (a path
// relative to the including script's folder), so that scenarios share a set-up such as a
// sample company. Includes nest at most 8 deep. Lines keep their numbers only in the
// outer script; an included step is reported with its own source text.
bool read_script_text(const std::filesystem::path& path, int depth, std::string* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read the script " + path.string();
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("include ", 0) == 0) {
      std::string name = line.substr(8);
      name.erase(0, name.find_first_not_of(' '));
      name.erase(name.find_last_not_of(" \r") + 1);
      if (depth >= 8) {
        *error = "includes nest too deep at " + name;
        return false;
      }
      if (!read_script_text(path.parent_path() / name, depth + 1, out, error)) return false;
      continue;
    }
    *out += line;
    *out += '\n';
  }
  return true;
}

}  // namespace

bool StartScript(const std::string& path, std::string* error) {
  std::string text;
  if (!read_script_text(path, 0, &text, error)) return false;
  Runner& r = runner();
  r.steps.clear();
  r.next = 0;
  if (!ParseScript(text, &r.steps, error)) return false;
  SetIdleHook(on_idle);
  // A session ended from outside ends the program from inside whatever loop runs; the
  // steps left are judged as at a normal end.
  SetSessionExitHook([](int exit_code) {
    const int result = FinishScript(exit_code);
    std::fflush(nullptr);
    _exit(result == 0 ? 0 : 1);
  });
  return true;
}

int FinishScript(int exit_code) {
  Runner& r = runner();
  SetIdleHook(nullptr);
  while (r.next < r.steps.size()) {
    const Step& step = r.steps[r.next++];
    if (step.verb == "await" && step.args[0] == "exit") {
      runner().await_deadline.reset();  // the end it waited for came
    } else if (step.verb == "expect" && step.args[0] == "exit") {
      if (std::to_string(exit_code) != step.args.at(1)) fail_now(step, "the program ended with " + std::to_string(exit_code));
    } else if (step.verb == "expect" && (step.args[0] == "file" || step.args[0] == "nofile")) {
      expect(step);
    } else if (step.verb == "touch") {
      touch(step.args[0]);
    } else if (step.verb == "waitfor") {
      wait_for(step);
    } else if (step.verb == "sleep") {
      run_step(step);
    } else {
      fail_now(step, "the program ended (exit code " + std::to_string(exit_code) + ") before this step");
    }
    say(step, "ok");
  }
  std::printf("script done: every expectation held\n");
  return 0;
}

}  // namespace zan::robot
