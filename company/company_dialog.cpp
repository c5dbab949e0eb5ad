// The company dialog (dialog 80): the company's name, address and employer numbers, and
// the short name that names its directory (entered once, when the company is made).
#include <cstring>

#include "company/company.h"
#include "company/company_internal.h"
#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "ui/dialog_driver.h"
#include "ui/dlgboxops.h"

namespace zan {

// Shows a company record for editing and, on OK, copies the controls back into the caller's
// CompanyWorkArea. RunCompanyDialog passes the area's address as the dialog parameter, and the
// dialog procedure keeps it in the window's user data for later messages. The short name travels
// apart from the record, through the area and App(). It is put in capitals in place, then refused
// by message number: 1803 when empty, 1804 for a space, ?, * or \. So "my co" becomes "MY CO" and
// gets 1804.
uint16_t CheckShortName(char* short_name) {
  if (short_name[0] == '\0') return 1803;
  for (char* c = short_name; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  for (const char* c = short_name; *c != '\0'; ++c) {
    if (*c == ' ' || *c == '?' || *c == '*' || *c == '\\') return 1804;
  }
  return 0;
}

namespace {

constexpr int kTextLength = 39;         // name and address lines
constexpr int kEinLength = 11;
constexpr int kShortNameLength = 12;

struct TextItem {
  int item;
  int offset;
  int length;
};
// Drives both show and take, so a row added here is loaded and stored alike. The length leaves out
// the NUL: 39 characters typed need a record field of 40 bytes, hence the length + 1 in both.
constexpr TextItem kTextItems[] = {
    {kCompanyNameItem, company_record::kName, kTextLength},
    {kCompanyAddress1Item, company_record::kAddress1, kTextLength},
    {kCompanyAddress2Item, company_record::kAddress2, kTextLength},
    {kCompanyAddress3Item, company_record::kAddress3, kTextLength},
    {kCompanyFederalEinItem, company_record::kFederalEin, kEinLength},
    {kCompanyStateEinItem, company_record::kStateEin, kEinLength},
};

CompanyWorkArea* area_of(HWND dialog) {
  return reinterpret_cast<CompanyWorkArea*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

void show(HWND dialog, const CompanyWorkArea& area) {
  for (const TextItem& t : kTextItems) {
    SendDlgItemMessage(dialog, t.item, EM_LIMITTEXT, static_cast<WPARAM>(t.length), 0);
    std::string text = GetCompanyText(area.record, t.offset, t.length + 1);
    SetDlgItemText(dialog, t.item, text.c_str());
  }
  SendDlgItemMessage(dialog, kCompanyShortNameItem, EM_LIMITTEXT, kShortNameLength, 0);
  // Taken from App(), not from the area: when CreateCompany runs the dialog again after a failed
  // making, the name entered before reappears for correction.
  SetDlgItemText(dialog, kCompanyShortNameItem, App().short_name);
  SetDlgItemText(dialog, kCompanyTitleItem, area.title);
  // This value asks for a disabled short name; it is not used as a control to focus, so the focus
  // goes to the company name.
  if (area.first_focus == kDisableShortName) {
    EnableWindow(GetDlgItem(dialog, kCompanyShortNameItem), FALSE);
    FocusItem(dialog, kCompanyNameItem);
  } else {
    FocusItem(dialog, area.first_focus);
  }
}

// OK: the fields into the record, the short name into the work area and the
// application; the dialog ends only with an acceptable short name.
void take(HWND dialog, CompanyWorkArea& area) {
  for (const TextItem& t : kTextItems) {
    char text[kTextLength + 1];
    GetTrimmedItemText(dialog, t.item, text, t.length);
    PutCompanyText(area.record, t.offset, t.length + 1, text);
  }
  char short_name[kShortNameLength + 1];
  GetTrimmedItemText(dialog, kCompanyShortNameItem, short_name, kShortNameLength);
  uint16_t refusal = CheckShortName(short_name);
  std::memcpy(area.short_name, short_name, kShortNameSize);
  std::memcpy(App().short_name, short_name, kShortNameSize);
  if (refusal != 0) {
    ShowMessage(MessageNumber{refusal});
    FocusAndSelectItem(dialog, kCompanyShortNameItem);
    return;
  }
  // MarkCompanyOpen passes on the name when a company opens; repeating it here carries over a name
  // changed while the company is open.
  SetMainWindowAndCompany(App().main_window, GetCompanyText(area.record, company_record::kName, kTextLength + 1));
  EndDialog(dialog, 1);
}

}  // namespace

BOOL COMPANY_EDITCOMPANYDATA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  CompanyWorkArea* area = area_of(dialog);
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      show(dialog, *reinterpret_cast<CompanyWorkArea*>(lParam));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      // The user data is zero until WM_INITDIALOG stores the pointer, so a command arriving
      // earlier has no area to work on.
      if (area == nullptr) return FALSE;
      if (wParam == IDOK) {
        take(dialog, *area);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

namespace company_detail {

int RunCompanyDialog(CompanyWorkArea* area, WORD help_context) {
  return RunDialog(App().instance, kCompanyDialog, App().main_window, COMPANY_EDITCOMPANYDATA,
                   reinterpret_cast<LPARAM>(area), help_context);
}

}  // namespace company_detail

}  // namespace zan
