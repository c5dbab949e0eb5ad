// The data path check at start-up with dialog 154, and the global options dialog 193.
#include <filesystem>

#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/dialog.h"
#include "platform/win/profile.h"
#include "report/opt.h"
#include "report/opt_fonts.h"
#include "storage/data_access.h"

namespace zan {

namespace {

// A path that cannot be translated to a host path counts as missing. The error_code overload makes
// a failed lookup return false instead of throwing.
bool directory_exists(const std::string& dos_path) {
  std::string host;
  if (dos::Failed(dos::ToHostPath(dos_path, &host))) return false;
  std::error_code error;
  return std::filesystem::is_directory(host, error);
}

// The record as dialog 193 found it, for Cancel.
OptionsRecord g_before_dialog{};

struct CheckField {
  int control;
  int offset;
};
// Pairs each check box with its byte in the record. Both show_options and store_options walk this
// table, so a flag added here is shown and stored alike.
constexpr CheckField kCheckFields[] = {
    {kOptForceJournals, options_record::kForceJournals},
    {kOptForceLedger, options_record::kForceLedger},
    {kOptForceYearlyLedger, options_record::kForceYearlyLedger},
    {kOptForceW2, options_record::kForceW2},
    {kOptForce1099, options_record::kForce1099},
    {kOptWarnUnsaved, options_record::kWarnUnsaved},
};

void show_options(HWND dialog) {
  const OptionsRecord& r = Options();
  for (const CheckField& f : kCheckFields) CheckDlgButton(dialog, f.control, r[f.offset] != 0 ? 1 : 0);
  // Any value other than 0 shows as the previous year, and storing the dialog then writes it back
  // as 1.
  CheckRadioButton(dialog, kOptPurgeInYearClosed, kOptPurgeInPreviousYear,
                   r[options_record::kPurgeChoice] == kPurgeInYearClosed ? kOptPurgeInYearClosed
                                                                         : kOptPurgeInPreviousYear);
  CheckRadioButton(dialog, kOptSharedAccess, kOptSingleUser,
                   ShareSetting() ? kOptSharedAccess : kOptSingleUser);
}

void store_options(HWND dialog) {
  OptionsRecord& r = Options();
  for (const CheckField& f : kCheckFields) r[f.offset] = IsDlgButtonChecked(dialog, f.control) != 0 ? 1 : 0;
  r[options_record::kPurgeChoice] =
      IsDlgButtonChecked(dialog, kOptPurgeInYearClosed) != 0 ? kPurgeInYearClosed : kPurgeInPreviousYear;
  // Shared access is taken from the single user button being off, so it is also the result if
  // neither button is set.
  const bool shared = IsDlgButtonChecked(dialog, kOptSingleUser) == 0;
  WriteProfileString(kProfileSection, "Share", shared ? "Yes" : "No");
}

}  // namespace

bool CheckDataPath(HINSTANCE instance, HWND owner) {
  for (;;) {
    // The path is read anew on each round because the dialog at the end of the loop writes its
    // answer to the profile.
    const std::string path = DataPath();
    const std::string help = LoadText(Msg(61));
    std::string file = path;
    // Adds the separator only where it is lacking: "C:\ZAN" gets one, while "C:\" already ends in
    // it.
    if (!file.empty() && file.back() != '\\') file += '\\';
    file += help;
    // The directory is tested first, since a missing directory would also fail the file test and
    // bring up the wrong message.
    if (!directory_exists(path)) {
      ShowMessage(Msg(5201));
    } else if (!dos::FileExists(file)) {
      ShowMessageText(Msg(5200), help);
    } else {
      return true;
    }
    if (DialogBox(instance, MAKEINTRESOURCE(kDataPathDialog), owner, OPT_SETDEFAULTS) != IDOK) return false;
  }
}

BOOL OPT_SETDEFAULTS(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      char path[kDataPathLength + 1] = {};
      GetProfileString(kProfileSection, "DATAPATH", "\\ZAN", path, sizeof path);
      // The limit leaves room for the terminating zero in the 80-byte buffer that OK reads into.
      SendDlgItemMessage(dialog, kDataPathEdit, EM_LIMITTEXT, kDataPathLength, 0);
      SetDlgItemText(dialog, kDataPathEdit, path);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        char path[kDataPathLength + 1] = {};
        GetDlgItemText(dialog, kDataPathEdit, path, sizeof path);
        // The path is stored without a check that it exists; the loop in CheckDataPath tests it on
        // its next round.
        WriteProfileString(kProfileSection, "DATAPATH", WithDrive(path).c_str());
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL OPT_OPTIONDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      // The record is read again, locked, so that two copies do not overwrite each other.
      if (!LoadOptions(OptionsLock::kKeepForUpdate)) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      // The copy is taken after the fresh read and before the user can change anything, so it
      // matches the record on file.
      g_before_dialog = Options();
      show_options(dialog);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        // The controls must go into Options() first, because SaveOptions writes what is there.
        store_options(dialog);
        // The dialog driver reads the warning flag from Options() for each dialog it runs.
        EndDialog(dialog, SaveOptions() ? IDOK : IDCANCEL);
        return TRUE;
      }
      if (wParam == kOptFonts) {
        RunStandardFontsDialog(dialog);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        // The fonts dialog changes Options() directly when it ends with OK, so Cancel here has to
        // put the whole record back, not just leave the controls unread. The lock taken at
        // WM_INITDIALOG is then given up.
        Options() = g_before_dialog;
        ReleaseOptions();
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

bool RunGlobalOptions(HINSTANCE instance, HWND owner) {
  return DialogBox(instance, MAKEINTRESOURCE(kGlobalOptionsDialog), owner, OPT_OPTIONDRIVER) == IDOK;
}

}  // namespace zan
