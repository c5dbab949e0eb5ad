/*
 * Builds a queue of report choices in a dialog and then prints them all. Adding a report calls
 * that category's module in choose mode, which fills a parameter block that is packed into the
 * queue's bytes together with the number of copies. Nothing is printed while the dialog is open;
 * after OK the bytes are unpacked in order and the same modules are called in run mode. The queue
 * belongs to the function that opens the dialog and reaches the dialog procedure through the
 * window's user data, so Cancel simply drops it.
 */
#include "report/multiple_reports.h"

#include <cstring>
#include <string>

#include "foundation/messages.h"
#include "payroll/prreports.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "arap/arap_reports.h"
#include "journal/journal_report.h"
#include "report/gl_reports.h"
#include "shell/app_state.h"

namespace zan {
namespace {

// Both the packing in Add and the unpacking in PrintQueue step by this size, so a change to the
// entry layout must be made in both.
constexpr size_t kEntryHead = 6;  // category, copies, mode, length

struct Queue {
  std::vector<uint8_t> bytes;
};

// The module of each category; categories whose module is not in this build have none.
ReportModuleEntry ModuleOf(uint16_t category) {
  switch (category) {
    case 261: return RunGlReports;
    case 262: return RunJournalReports;
    case 263: return RunPermanentLists;
    case 264: return RunApReports;
    case 265: return RunArReports;
    case 266: return RunPayrollReports;
    default: return nullptr;
  }
}

// "Print " is left out of the category texts in the list of possible reports.
std::string CategoryName(uint16_t category) {
  // Six is the length of "Print " with its space. A text of six characters or fewer is kept whole.
  const std::string text = LoadText(MessageNumber{category});
  return text.size() > 6 ? text.substr(6) : text;
}

// The copies typed: one digit, 1 to 9; 0 when there is none.
int CopiesTyped(HWND dialog) {
  char text[8] = {};
  GetDlgItemText(dialog, kCopies, text, sizeof text);
  // The second character must be the terminator, so "3" gives 3, while "12", "0" and an empty
  // field give 0.
  return text[0] >= '1' && text[0] <= '9' && text[1] == '\0' ? text[0] - '0' : 0;
}

void Add(HWND dialog, Queue& queue) {
  const auto selection = static_cast<int>(SendDlgItemMessage(dialog, kPossibleReports, LB_GETCURSEL, 0, 0));
  if (selection < 0) {
    ShowMessage(Msg(2808));
    return;
  }
  const int copies = CopiesTyped(dialog);
  if (copies == 0) {
    SetFocus(GetDlgItem(dialog, kCopies));
    return;
  }
  // The list position is the category's offset from 260, so position 2 means 262. This holds only
  // while the list box keeps the order in which WM_INITDIALOG filled it.
  const auto category = static_cast<uint16_t>(kFirstReportCategory + selection);
  const ReportModuleEntry module = ModuleOf(category);
  ReportParams params;
  params.mode = ReportMode::kChoose;
  if (module != nullptr) module(dialog, Destination::kPrinter, &params);
  if (params.length == 0) return;  // the choice was cancelled (or there is no module)
  // The comparison is >=, so the queue can reach 19,995 bytes at most. With 19,980 bytes queued, a
  // choice of 9 bytes still fits and one of 10 is refused.
  if (queue.bytes.size() + kEntryHead + params.length >= kMaxQueueBytes) {
    ShowMessage(Msg(20315));
    return;
  }
  // The 16-bit values are stored low byte first: category 261 becomes 5, 1 and is read back as 5 +
  // 256. The high byte of the copies is 0 because at most 9 can be typed.
  const uint8_t head[kEntryHead] = {static_cast<uint8_t>(category), static_cast<uint8_t>(category >> 8),
                                    static_cast<uint8_t>(copies), 0, static_cast<uint8_t>(ReportMode::kRun),
                                    params.length};
  queue.bytes.insert(queue.bytes.end(), head, head + kEntryHead);
  queue.bytes.insert(queue.bytes.end(), params.choice.begin(), params.choice.begin() + params.length);
  const std::string line = std::to_string(copies) + " " + LoadText(MessageNumber{category});
  // This list is for display only; printing reads the bytes, not the list.
  SendDlgItemMessage(dialog, kSelectedReports, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// Runs every entry its number of times, in the order queued.
void PrintQueue(HWND owner, const Queue& queue) {
  // Entries vary in length, so each one is found from the length byte of the one before it.
  for (size_t at = 0; at + kEntryHead <= queue.bytes.size();) {
    const uint8_t* e = queue.bytes.data() + at;
    const auto category = static_cast<uint16_t>(e[0] | (e[1] << 8));
    const int copies = e[2] | (e[3] << 8);
    ReportParams params;
    params.mode = ReportMode::kRun;
    params.length = e[5];
    std::memcpy(params.choice.data(), e + kEntryHead, params.length);
    if (const ReportModuleEntry module = ModuleOf(category); module != nullptr) {
      for (int copy = 0; copy < copies; ++copy) module(owner, Destination::kPrinter, &params);
    }
    at += kEntryHead + params.length;
  }
}

}  // namespace

void RunMultipleReports(HWND owner) {
  Queue queue;
  if (DialogBoxParam(App().instance, MAKEINTRESOURCE(kMultipleReportsDialog), owner, REPORTOPS_MULTIPROC,
                     reinterpret_cast<LPARAM>(&queue)) == IDOK) {
    PrintQueue(owner, queue);
  }
}

}  // namespace zan

BOOL REPORTOPS_MULTIPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  auto* queue = reinterpret_cast<Queue*>(GetWindowLongPtr(dialog, GWL_USERDATA));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      for (uint16_t c = kFirstReportCategory; c <= kLastReportCategory; ++c) {
        const std::string name = CategoryName(c);
        SendDlgItemMessage(dialog, kPossibleReports, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      }
      SendDlgItemMessage(dialog, kCopies, EM_LIMITTEXT, 1, 0);
      SetDlgItemText(dialog, kCopies, "1");
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kAddReport:
          Add(dialog, *queue);
          return TRUE;
        case IDOK:
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
