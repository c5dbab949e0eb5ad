// Dialogs 189 (the tax of the Payroll tax report) and 190 (the fields of the Exception
// report). Both are filled without message boxes: a field whose calculation is missing
// is simply not offered.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/messages.h"
#include "payroll/prreports_internal.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "shell/help_contexts.h"
#include "ui/dialog_driver.h"

namespace zan::prreports {

namespace {

// Dialog 190 uses this same control number for its list of fields to check.
constexpr int kTaxList = 24;
constexpr int kAdjustList = 25;
constexpr int kCorrect = 23;

// Lives on the stack of ChooseTax and reaches the dialog by address, which holds because RunDialog
// returns only with the dialog's result. `choice` belongs to the caller and is written only when a
// tax is accepted.
struct TaxRequest {
  std::vector<std::string> families;
  TaxChoice* choice;
};

struct ExceptionRequest {
  const PayrollDefinitions* definitions;
  // Each description in `check` is also in `adjust`, which offers every defined field from 2 up.
  std::vector<std::string> check, adjust;
  ExceptionChoice* choice;
};

// The number a Name ends in ("FICA EE 89" 89, "FICA EE  5" 5); -1 without one.
int trailing_number(const std::string& name) {
  size_t at = name.size();
  while (at > 0 && name[at - 1] >= '0' && name[at - 1] <= '9') --at;
  // A name without final digits gives -1, which can equal no two-digit year, so such a table is
  // passed over.
  if (at == name.size()) return -1;
  return std::atoi(name.c_str() + at);
}

// The position of an item in the list is not relied on: the choice is read back as text and
// matched by that.
void fill(HWND dialog, int list, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
}

// The selected line's text, empty when none is selected.
std::string selected(HWND dialog, int list) {
  const LRESULT at = SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0);
  if (at == LB_ERR) return "";
  char text[64] = {};
  SendDlgItemMessage(dialog, list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
  return text;
}

// The first field 2..10 with `description`; 0 for none.
int field_of(const PayrollDefinitions& definitions, const std::string& description) {
  // With nothing selected the text is empty; without this test it would match a field whose
  // description is blank.
  if (description.empty()) return 0;
  for (int f = 2; f <= kPayrollFieldCount; ++f) {
    if (definitions.description(f) == description) return f;
  }
  return 0;
}

// Returns TRUE without ending the dialog, so the command counts as handled and the user can choose
// again.
bool refuse(HWND dialog, MessageNumber message, int list) {
  ShowMessage(message);
  SetFocus(GetDlgItem(dialog, list));
  return TRUE;
}

// The field to check is required in either case, the adjust-to field only when corrections are to
// be booked; otherwise adjust_field may be 0. The caller's choice is written after both tests, so
// a refusal leaves it as it was.
BOOL take_exception(HWND dialog, ExceptionRequest& r) {
  ExceptionChoice c;
  c.correct = IsDlgButtonChecked(dialog, kCorrect) == BST_CHECKED;
  c.check_field = field_of(*r.definitions, selected(dialog, kTaxList));
  c.adjust_field = field_of(*r.definitions, selected(dialog, kAdjustList));
  if (c.check_field == 0) return refuse(dialog, Msg(c.correct ? 3904 : 3905), kTaxList);
  if (c.adjust_field == 0 && c.correct) return refuse(dialog, Msg(3904), kAdjustList);
  *r.choice = c;
  EndDialog(dialog, IDOK);
  return TRUE;
}

}  // namespace

}  // namespace zan::prreports

BOOL PRREPORTS_PAYTAXBOXDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  using namespace zan::prreports;
  // Null until WM_INITDIALOG has stored the request, which is why that case works from lParam and
  // why a command arriving earlier is left unhandled.
  auto* r = reinterpret_cast<TaxRequest*>(GetWindowLongPtr(dialog, GWL_USERDATA));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      fill(dialog, kTaxList, reinterpret_cast<TaxRequest*>(lParam)->families);
      return TRUE;
    case WM_COMMAND:
      if (r == nullptr) return FALSE;
      // A double-click on a tax counts as OK. The test takes the control number from wParam and
      // the notification code from the high word of lParam, the 16-bit packing of WM_COMMAND.
      if (wParam == IDOK || (wParam == kTaxList && HIWORD(static_cast<DWORD>(lParam)) == LBN_DBLCLK)) {
        const std::string family = selected(dialog, kTaxList);
        if (family.empty()) return refuse(dialog, Msg(3902), kTaxList);
        r->choice->family = family;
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

BOOL PRREPORTS_EXCEPTBOXDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  using namespace zan::prreports;
  auto* r = reinterpret_cast<ExceptionRequest*>(GetWindowLongPtr(dialog, GWL_USERDATA));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      auto* request = reinterpret_cast<ExceptionRequest*>(lParam);
      fill(dialog, kTaxList, request->check);
      fill(dialog, kAdjustList, request->adjust);
      return TRUE;
    }
    case WM_COMMAND:
      if (r == nullptr) return FALSE;
      // Only OK accepts here; a double-click in either list does not, since a choice may need both
      // lists.
      if (wParam == IDOK) return take_exception(dialog, *r);
      if (wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

namespace zan::prreports {

// Offers the families of the kTaxTypeOther tables whose name ends in the payroll year's last two
// digits. If none qualifies the dialog still opens with an empty list, where OK is refused and
// only cancelling leaves it.
bool ChooseTax(HWND owner, const PayrollDefinitions&, uint16_t payroll_year, TaxChoice* choice) {
  TaxTableSet set;
  if (!ReadTaxTableSet(&set)) return false;
  TaxRequest request{{}, choice};
  for (const TaxTable& t : set.tables) {
    if (t.type() != kTaxTypeOther) continue;
    const std::string name = TaxTableFullName(t);
    // Comparing numbers rather than text allows for the blank in a one-digit year: 2005 gives 5,
    // and so does "FICA EE  5".
    if (trailing_number(name) != payroll_year % 100) continue;
    const std::string family = TaxTableFamily(name);
    // Several tables can reduce to one family, which is listed once.
    if (std::find(request.families.begin(), request.families.end(), family) == request.families.end()) {
      request.families.push_back(family);
    }
  }
  return RunDialog(App().instance, 189, owner, PRREPORTS_PAYTAXBOXDRIVER, reinterpret_cast<LPARAM>(&request),
                   kHelpPayrollTaxReport) == IDOK;
}

bool ChooseException(HWND owner, const PayrollDefinitions& definitions, uint16_t payroll_year,
                     ExceptionChoice* choice) {
  TaxTableSet set;
  if (!ReadTaxTableSet(&set)) return false;
  ExceptionRequest request{&definitions, {}, {}, choice};
  for (int f = 2; f <= kPayrollFieldCount; ++f) {
    if (!definitions.defined(f)) continue;
    request.adjust.push_back(definitions.description(f));
    if (!definitions.calculated(f)) continue;
    // The search name joins the family and the year padded to three places: "FICA EE" in 1989
    // becomes "FICA EE 89". The filing status passed decides only among withholding tables, as a
    // kTaxTypeOther table answers for any status.
    const TaxTable* t = FindCalculation(set, CalculationSearchName(definitions.tax_table(f), payroll_year),
                                        kFilingSingle, MissingCalculation::kQuiet);
    // A field whose calculation is missing or is a withholding table cannot be checked, yet it
    // stays in the adjust list filled above.
    if (t != nullptr && t->type() == kTaxTypeOther) request.check.push_back(definitions.description(f));
  }
  return RunDialog(App().instance, 190, owner, PRREPORTS_EXCEPTBOXDRIVER, reinterpret_cast<LPARAM>(&request),
                   kHelpExceptionReport) == IDOK;
}

}  // namespace zan::prreports
