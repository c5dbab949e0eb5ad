// The record pickers (module ZANCNTRL): edit controls for the key of a master record. A
// picker behaves exactly like "TOV_Edit" and adds two gestures:
//
//   list         "?" typed, or the right button: a popup super list box of the file's
//                records in key order, positioned at what has been typed; choosing a line
//                puts its record number into the picker.
//   maintenance  "+" typed, a right double click, or the middle button: the file's
//                maintenance dialog on the typed key, so that a missing record can be
//                added on the spot.
//
// There is one picker class per master file ("ZAN_EditAcnt", "ZAN_EditPayroll",
// "ZAN_EditCust", "ZAN_EditVend", "ZAN_EditItem"), registered once at start-up and named
// by the dialog resources. Each kind is one descriptor of the table in pickers_kinds.cpp;
// the mechanism (pickers.cpp, pickers_list.cpp) is written once over the descriptor.
//
// Per kind there is at most one list at a time. Pickers of one kind share it: after a
// choice it is hidden, not destroyed, and the next request of any picker of the kind shows
// it again and makes that picker its owner (the one the choice goes to). The list ends with
// Escape, with a request for maintenance, or when a picker of its kind is destroyed.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/message_number.h"
#include "platform/win/window.h"
#include "shell/app_state.h"

namespace zan {

// A list line of a record read from the kind's file.
using PickerListLine = std::function<std::string(const uint8_t* record)>;
// Runs the kind's maintenance dialog owned by `owner`, opened on `start_key` (or ready to
// add it). Empty while the kind has no maintenance dialog: the gesture then only beeps.
using PickerMaintenance = std::function<void(HWND owner, std::string_view start_key)>;

enum class NameOrder : uint8_t { kNotOffered, kOffered };

struct PickerKind {
  const char* class_name;
  WNDPROC window_procedure;
  int key_length;           // characters taken from the picker; width of the number column
  DataFile file;            // the file, opened through its process-wide handle slot
  MessageNumber title;      // the list's caption
  int list_width;           // list size in dialog units (quarter / eighth of the font's
  int list_height;          // average character width / height)
  NameOrder name_order;     // customers and vendors: key 1 is the name
  PickerListLine list_line;
  PickerMaintenance maintenance;
};

// Name order (key 1) of customers and vendors: the name's length and its column in the
// list line (the number padded to 10 comes first).
constexpr int kPickerNameLength = 30;
constexpr int kPickerNameColumn = 10;

// The process-wide state of one kind.
struct PickerState {
  HWND list = 0;             // 0 when none
  bool list_exists = false;
  bool name_order = false;   // the list shows key 1 order
  std::string last_text;     // at most key length characters
};

// Registers the five picker classes over "TOV_Edit" (which must be registered first);
// false when "TOV_Edit" is unknown or a registration fails. Classes this process has
// registered already are kept. Clears the kinds' list state.
[[nodiscard]] bool RegisterPickerClasses(HINSTANCE instance);

// Registers one picker class of `kind` (its window procedure names the kind); used by
// RegisterPickerClasses and by tests with a kind of their own.
[[nodiscard]] bool RegisterPickerClass(HINSTANCE instance, const PickerKind& kind);

// The logic of every picker window procedure: the gestures and the list's notifications;
// everything else goes to the "TOV_Edit" procedure.
LRESULT PickerWindowProc(const PickerKind& kind, PickerState& state, HWND picker, UINT msg, WPARAM wParam,
                         LPARAM lParam);

// The list of `state` (0 when none): for tests and the robot.
inline HWND PickerList(const PickerState& state) { return state.list_exists ? state.list : 0; }

// The kinds of the program, in registration order, and their state.
enum class PickerKindId : int { kAccount = 0, kEmployee, kCustomer, kVendor, kLineItem };
constexpr int kPickerKinds = 5;
const PickerKind& PickerKindOf(PickerKindId id);
PickerState& PickerStateOf(PickerKindId id);

}  // namespace zan

LRESULT ZANCNTRL_ACNTCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT ZANCNTRL_PAYROLLCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT ZANCNTRL_CUSTCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT ZANCNTRL_VENDCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
LRESULT ZANCNTRL_ITEMCONTROLDRIVER(HWND, UINT, WPARAM, LPARAM);
