// The five picker kinds, their window procedures and their registration.
//
// | Kind      | Class             | Key | File         | List size | Name order |
// |-----------|-------------------|-----|--------------|-----------|------------|
// | account   | "ZAN_EditAcnt"    | 10  | CHART.DAT    | 171 x 161 | no         |
// | employee  | "ZAN_EditPayroll" | 8   | EMPLOYEE.DAT | 163 x 101 | no         |
// | customer  | "ZAN_EditCust"    | 8   | CUSTOMER.DAT | 199 x 161 | yes        |
// | vendor    | "ZAN_EditVend"    | 8   | VENDOR.DAT   | 199 x 161 | yes        |
// | line item | "ZAN_EditItem"    | 8   | LINEITEM.DAT | 163 x 129 | no         |
#include <array>

#include "company/chart_services.h"
#include "company/customer.h"
#include "company/line_item.h"
#include "company/vendor.h"
#include "payroll/employee_list_line.h"
#include "payroll/employee_maintenance.h"
#include "shell/pickers.h"
#include "shell/pickers_internal.h"

namespace zan {
namespace {

// The table is built on the first call, so it is ready however early a caller asks. It lives as
// long as the process, which is how pickers in different dialogs come to share one list per kind.
std::array<PickerState, kPickerKinds>& states() {
  static std::array<PickerState, kPickerKinds> table;
  return table;
}

// Registration order is the order of PickerKindId.
const std::array<PickerKind, kPickerKinds> kKinds = {{
    {"ZAN_EditAcnt", ZANCNTRL_ACNTCONTROLDRIVER, 10, DataFile::kChart, Msg(22000), 171, 161, NameOrder::kNotOffered,
     AccountListLine, RunChartMaintenance},
    {"ZAN_EditPayroll", ZANCNTRL_PAYROLLCONTROLDRIVER, 8, DataFile::kEmployee, Msg(22001), 163, 101,
     NameOrder::kNotOffered, EmployeeListLine, RunEmployeeMaintenance},
    {"ZAN_EditCust", ZANCNTRL_CUSTCONTROLDRIVER, 8, DataFile::kCustomer, Msg(22002), 199, 161, NameOrder::kOffered,
     CustomerListLine, RunCustomerMaintenance},
    {"ZAN_EditVend", ZANCNTRL_VENDCONTROLDRIVER, 8, DataFile::kVendor, Msg(22003), 199, 161, NameOrder::kOffered,
     VendorListLine, RunVendorMaintenance},
    {"ZAN_EditItem", ZANCNTRL_ITEMCONTROLDRIVER, 8, DataFile::kLineItem, Msg(22004), 163, 129,
     NameOrder::kNotOffered, LineItemListLine, RunLineItemMaintenance},
}};

// Takes the descriptor and the state by the same id, so a kind can never run on another kind's
// list.
LRESULT drive(PickerKindId id, HWND picker, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PickerWindowProc(PickerKindOf(id), PickerStateOf(id), picker, msg, wParam, lParam);
}

}  // namespace

// The id is used directly as the row of kKinds, without a range check: kCustomer is 2 and gives
// the third row, so rows and enumerators must keep the same order.
const PickerKind& PickerKindOf(PickerKindId id) { return kKinds[static_cast<size_t>(id)]; }

PickerState& PickerStateOf(PickerKindId id) { return states()[static_cast<size_t>(id)]; }

bool RegisterPickerClass(HINSTANCE instance, const PickerKind& kind) {
  // The picker is a "TOV_Edit" in every respect but its procedure.
  WNDCLASS wc;
  if (!GetClassInfo(instance, "TOV_Edit", &wc)) return false;
  // Stored before the check for an existing class, so that pickers have a procedure to pass
  // messages on to even when nothing new is registered.
  pickers::BaseEditProc() = wc.lpfnWndProc;
  WNDCLASS existing;
  // Registering a name twice for one instance would fail, so a class that is already there counts
  // as success and keeps its procedure.
  if (GetClassInfo(instance, kind.class_name, &existing)) return true;
  wc.hInstance = instance;
  wc.lpszMenuName = nullptr;
  wc.lpfnWndProc = kind.window_procedure;
  wc.lpszClassName = kind.class_name;
  return RegisterClass(&wc) != 0;
}

// Stops at the first failure: classes registered up to then remain, and the list states are not
// cleared.
bool RegisterPickerClasses(HINSTANCE instance) {
  for (const PickerKind& kind : kKinds) {
    if (!RegisterPickerClass(instance, kind)) return false;
  }
  // This only forgets the lists; it closes no file and destroys no window, so it belongs before
  // any picker has opened a list.
  for (PickerState& state : states()) state = PickerState{};
  return true;
}

}  // namespace zan

using zan::PickerKindId;

// A window message does not say which kind it is for, so each class has its own procedure that
// supplies the id.
LRESULT ZANCNTRL_ACNTCONTROLDRIVER(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam) {
  return zan::drive(PickerKindId::kAccount, picker, msg, wParam, lParam);
}

LRESULT ZANCNTRL_PAYROLLCONTROLDRIVER(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam) {
  return zan::drive(PickerKindId::kEmployee, picker, msg, wParam, lParam);
}

LRESULT ZANCNTRL_CUSTCONTROLDRIVER(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam) {
  return zan::drive(PickerKindId::kCustomer, picker, msg, wParam, lParam);
}

LRESULT ZANCNTRL_VENDCONTROLDRIVER(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam) {
  return zan::drive(PickerKindId::kVendor, picker, msg, wParam, lParam);
}

// Id 4 selects the last row; its kNotOffered makes the list's order-switching notifications do
// nothing.
LRESULT ZANCNTRL_ITEMCONTROLDRIVER(HWND picker, UINT msg, WPARAM wParam, LPARAM lParam) {
  return zan::drive(PickerKindId::kLineItem, picker, msg, wParam, lParam);
}
