// DEVICEMODE of the built-in drivers: one set-up dialog for both. The printer chosen
// rewrites [windows] Device=; paper, orientation and folder go to [Printer].
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/printer.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "platform/win/profile.h"

namespace zan::gdi {
namespace {

constexpr int kPrinterList = 101;
// The four ids must be consecutive and follow the numeric values of Paper, because the dialog
// converts by adding or subtracting this base: value 2 is button 104.
constexpr int kFirstPaper = 102;  // Letter, Legal, A4, Check
constexpr int kPortrait = 106;
constexpr int kLandscape = 107;
constexpr int kFolder = 108;
constexpr char kPdfPrinterName[] = "PDF files in the print folder";

struct SetupState {
  std::vector<std::string> queues;  // index 0 of the list is the PDF printer
};

BOOL PrinterSetupProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<SetupState*>(GetWindowLongPtr(dialog, GWL_USERDATA));
  switch (msg) {
    case WM_INITDIALOG: {
      // The pointer passed to DialogBoxParam is kept in the window, so that the later WM_COMMAND
      // call can reach the same queue list.
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      state = reinterpret_cast<SetupState*>(lParam);
      const PrinterSettings s = ReadPrinterSettings();
      char device[81] = {};
      GetProfileString("windows", "Device", "", device, sizeof device);
      const std::string entry = device;
      // The PDF entry has to go in first, and the list must keep insertion order, because the
      // selected index is later mapped straight back to a queue.
      SendDlgItemMessage(dialog, kPrinterList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kPdfPrinterName));
      int selected = 0;
      for (size_t i = 0; i < state->queues.size(); ++i) {
        const std::string line = "CUPS queue " + state->queues[i];
        SendDlgItemMessage(dialog, kPrinterList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        // The whole entry must match, including case. With queues "Office" and "Lab", the entry
        // "Lab,CUPS,Lab" selects index 2; an entry that matches no queue leaves the PDF printer
        // selected.
        if (entry == state->queues[i] + ",CUPS," + state->queues[i]) selected = static_cast<int>(i) + 1;
      }
      SendDlgItemMessage(dialog, kPrinterList, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
      CheckRadioButton(dialog, kFirstPaper, kFirstPaper + 3, kFirstPaper + static_cast<int>(s.paper));
      CheckRadioButton(dialog, kPortrait, kLandscape, s.orientation == Orientation::kLandscape ? kLandscape : kPortrait);
      SetDlgItemText(dialog, kFolder, s.folder.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        PrinterSettings s;
        // If no paper button is checked, the default of PrinterSettings stays.
        for (int i = 0; i < 4; ++i) {
          if (IsDlgButtonChecked(dialog, kFirstPaper + i)) s.paper = static_cast<Paper>(i);
        }
        s.orientation = IsDlgButtonChecked(dialog, kLandscape) ? Orientation::kLandscape : Orientation::kPortrait;
        // Holds 79 characters and the terminator, the same size ReadPrinterSettings reads into, so
        // longer text is cut here.
        char folder[80] = {};
        GetDlgItemText(dialog, kFolder, folder, sizeof folder);
        s.folder = folder[0] != '\0' ? folder : kDefaultPrintFolder;
        const auto choice = static_cast<int>(SendDlgItemMessage(dialog, kPrinterList, CB_GETCURSEL, 0, 0));
        std::string device = kDefaultPrinterDevice;
        // Index 0 is the PDF printer and a list without a selection answers a negative value; both
        // keep the default device. Index 1 is queues[0], hence the subtraction.
        if (choice > 0 && choice <= static_cast<int>(state->queues.size())) {
          const std::string& queue = state->queues[static_cast<size_t>(choice) - 1];
          device = queue + ",CUPS," + queue;
        }
        // Device is written only after the settings succeeded. A failed write closes the dialog as
        // a Cancel, so DEVICEMODE does not report a change.
        const bool written = WritePrinterSettings(s) && WriteProfileString("windows", "Device", device.c_str());
        EndDialog(dialog, written ? IDOK : IDCANCEL);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      // Clicks on the other controls need no handling, since their state is read only at OK.
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Answers nonzero when the user changed the set-up (OK), 0 for Cancel.
int DEVICEMODE(HWND owner, HINSTANCE, const char*, const char*) {
  // The state can live on the stack because DialogBoxParam returns only after the dialog has
  // closed. The queues are fetched once, so list indexes stay valid while it is open.
  SetupState state;
  state.queues = CupsQueueNames();
  const int answer = DialogBoxParam(GetProgramInstance(), "PRINTERSETUP", owner, PrinterSetupProc,
                                    reinterpret_cast<LPARAM>(&state));
  return answer == IDOK ? 1 : 0;
}

}  // namespace zan::gdi
