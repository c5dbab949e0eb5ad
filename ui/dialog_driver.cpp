// The dialog driver: the maintenance dialog's procedure, its start, the list, reading IDs
// and the focus rules of the ID field and the list.
#include "ui/dialog_driver.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/help_context.h"
#include "foundation/memory_table.h"
#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "platform/win/memory.h"
#include "ui/controls.h"
#include "ui/dialog_driver_internal.h"
#include "ui/dlgboxops.h"
#include "ui/superlb.h"

namespace zan {
namespace {

// Doubles as the memory table key under which RunMaintenanceDialog parks a block until its dialog
// starts; 0 means no main window has been set.
HWND g_main_window = 0;
std::string g_company_name;
constexpr size_t kCompanyNameLength = 50;
FileStatusReader g_status_reader;
UnsavedChangesWarning g_warning = UnsavedChangesWarning::kAsk;
constexpr WORD kPendingKeyWithoutMainWindow = 0xFFFE;
// One less than the 16 bytes of current_id, which leaves room for the terminating zero.
constexpr int kIdLength = 15;
constexpr int kSave = 1;
constexpr int kExit = 2;
constexpr int kErase = 3;
constexpr int kHelp = 4;
constexpr int kRefill = 9;

// The block of a dialog, locked while one message is handled.
class LockedBlock {
 public:
  // get() answers null when the block could not be locked, so callers test it before use.
  explicit LockedBlock(WORD key) : key_(key), b_(static_cast<MaintenanceBlock*>(LockMemoryBlock(key))) {}
  ~LockedBlock() { unlock(); }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  MaintenanceBlock* get() const { return b_; }
  // Clearing b_ makes a second call harmless: code that must delete the block unlocks early, and
  // the destructor then does nothing.
  void unlock() {
    if (b_ != nullptr) UnlockMemoryBlock(key_);
    b_ = nullptr;
  }

 private:
  WORD key_;
  MaintenanceBlock* b_;
};

// Fills the rest of the field with zeros and cuts text that is too long: 20 characters into a
// 16-byte field leave 15 and a zero. `size` must be at least 1.
void copy_text(char* out, size_t size, const std::string& text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

// Dialog start: the pending block moves to the dialog's own key.
BOOL start_dialog(HWND dialog, WORD pending_key) {
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  bool moved = false;
  if (CreateMemoryBlock(dialog, sizeof(MaintenanceBlock))) {
    // Both locks end with this scope, before the pending block is deleted below.
    LockedBlock from(pending_key);
    LockedBlock to(dialog);
    if (from.get() != nullptr && to.get() != nullptr) {
      std::memcpy(to.get(), from.get(), sizeof(MaintenanceBlock));
      moved = true;
    }
  }
  // The lock only tests whether the pending block is there. It is deleted before the callback's
  // first step, so a maintenance dialog started from that callback can use the same key again.
  if (LockMemoryBlock(pending_key) != nullptr) {
    UnlockMemoryBlock(pending_key);
    DeleteMemoryBlock(pending_key);
  }
  LockedBlock locked(dialog);
  MaintenanceBlock* b = locked.get();
  // The order matters: kStart is called only for a block that was moved and locked. A missing
  // callback counts as a refusal, because Call then answers false.
  if (!moved || b == nullptr || !driver::Call(b, dialog, MaintenanceStep::kStart)) {
    locked.unlock();
    if (moved) DeleteMemoryBlock(dialog);
    EndDialog(dialog, 0);
    SetCursor(previous);
    return TRUE;
  }
  b->closing = 0;
  b->new_record = 0;
  b->list_window = GetDlgItem(dialog, b->list_control);
  // The list needs the key width before lines go in, since the driver finds and reads them by
  // their key columns.
  SendMessage(b->list_window, SLB_SETKEYCOLUMNS, 0, b->key_width);
  driver::FillList(b, dialog);
  SendDlgItemMessage(dialog, b->id_control, kLinkListMessage, b->list_window, 0);
  // An empty current_id means that no record is in hand, so the ID to start with is set aside
  // until ReadId puts it back.
  const std::string initial(b->current_id);
  b->current_id[0] = 0;
  if (!initial.empty()) {
    SetDlgItemText(dialog, b->id_control, initial.c_str());
    const driver::ReadOutcome r = driver::ReadId(b, dialog, initial);
    // After kInUse the current ID is empty and this does nothing, so the first line selected by
    // FillList stays selected.
    driver::SelectCurrentLine(b);
    if (r == driver::ReadOutcome::kRead) driver::Call(b, dialog, MaintenanceStep::kShow);
  }
  driver::FocusQuietly(b, dialog, b->id_control);
  // Busy has been set since RunMaintenanceDialog filled the block, and FocusQuietly put back that
  // same value. From here on focus and selection notifications count as the user's.
  b->busy = 0;
  SetCursor(previous);
  return FALSE;  // the focus is placed
}

// `closing` is set before the ID field is emptied so that later notifications from the field and
// the list are ignored. The block is deleted before EndDialog, so WM_DESTROY finds none and kEnd
// is not sent a second time. `b` must not be used after the unlock.
void exit_dialog(MaintenanceBlock* b, HWND dialog, LockedBlock& locked) {
  driver::LeaveRecord(b, dialog, driver::OfferCancel::kNo);
  b->closing = 1;
  SetDlgItemText(dialog, b->id_control, "");
  driver::Call(b, dialog, MaintenanceStep::kEnd);
  locked.unlock();
  DeleteMemoryBlock(dialog);
  EndDialog(dialog, 0);
}

// Coming back to the ID field ends work on the record in hand. A new record is simply forgotten;
// an existing one goes through LeaveRecord. Emptying current_id matters because
// id_field_lost_focus skips an ID equal to it: without that, typing the same ID again would not
// read the record.
void id_field_gained_focus(MaintenanceBlock* b, HWND dialog) {
  if (b->new_record) {
    b->new_record = 0;
    b->current_id[0] = 0;
    return;
  }
  if (b->current_id[0] != 0 && driver::LeaveRecord(b, dialog, driver::OfferCancel::kNo)) b->current_id[0] = 0;
}

// Takes the ID typed into the field in hand (unless it is the one in hand already).
driver::ReadOutcome take_typed_id(MaintenanceBlock* b, HWND dialog, const std::string& id) {
  // A record still in hand (the focus came back quietly, after Save) is left first, so
  // that its lock is never kept.
  if (b->current_id[0] != 0 && !b->new_record) driver::LeaveRecord(b, dialog, driver::OfferCancel::kNo);
  b->new_record = 0;
  const driver::ReadOutcome r = driver::ReadId(b, dialog, id);
  driver::SelectCurrentLine(b);
  if (r == driver::ReadOutcome::kRead) driver::Call(b, dialog, MaintenanceStep::kShow);
  return r;
}

void id_field_lost_focus(MaintenanceBlock* b, HWND dialog) {
  const HWND gaining = GetFocus();
  if (gaining == b->list_window || gaining == GetDlgItem(dialog, kExit)) return;
  const std::string id = driver::IdFieldText(b, dialog);
  if (id.empty() || id == b->current_id) return;
  if (take_typed_id(b, dialog, id) == driver::ReadOutcome::kInUse) {
    PostMessage(dialog, WM_NEXTDLGCTL, b->list_window, TRUE);
  }
}

// The record on the selected line is wanted (the selection moved, or the user clicked,
// double-clicked or pressed Enter on a line). The record already in hand stays as it is,
// so that a click on its own line neither reads it again nor drops what was typed.
void list_line_chosen(MaintenanceBlock* b, HWND dialog) {
  char key[256] = {};
  if (SendMessage(b->list_window, SLB_GETSELKEY, 0, reinterpret_cast<LPARAM>(key)) < 0) return;
  std::string id(key);
  id.erase(0, id.find_first_not_of(' '));
  id.erase(id.find_last_not_of(' ') + 1);
  if (!id.empty() && id == b->current_id && !b->new_record) return;
  if (b->new_record) {
    b->new_record = 0;
  } else if (b->current_id[0] != 0 && !driver::LeaveRecord(b, dialog, driver::OfferCancel::kYes)) {
    driver::SelectCurrentLine(b);  // the user stays on the record
    return;
  }
  b->current_id[0] = 0;
  SetDlgItemText(dialog, b->id_control, id.c_str());
  const driver::ReadOutcome r = driver::ReadId(b, dialog, id);
  if (r == driver::ReadOutcome::kRead) driver::Call(b, dialog, MaintenanceStep::kShow);
  if (r == driver::ReadOutcome::kInUse) {
    PostMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, b->id_control), TRUE);
  }
}

// An ID typed into the field and not yet read: Enter, which moves on through the dialog as
// Tab does, then passes the list by (the ID is read when the user goes on), so that typing
// an ID and pressing Enter through the list never swaps it for the highlighted record.
bool typed_id_waiting(MaintenanceBlock* b, HWND dialog) {
  const std::string id = driver::IdFieldText(b, dialog);
  return !id.empty() && id != b->current_id;
}

// The list asks for a line it does not hold: the callback continues from the request's key.
void list_needs_line(MaintenanceBlock* b, HWND dialog, WORD code) {
  auto* r = reinterpret_cast<LineRequest*>(SendMessage(b->list_window, SLB_GETREQUEST, 0, 0));
  if (r == nullptr) return;
  // The list gives the key columns of its line, blank-padded to their width; records keep
  // their keys without trailing blanks, and a padded key would sort after its own record
  // (so "the one before" would be the record itself).
  std::string key(r->key, strnlen(r->key, sizeof r->key));
  key.erase(key.find_last_not_of(' ') + 1);
  copy_text(b->list_key, sizeof b->list_key, key);
  if (code == SLN_NEEDPREVIOUS) {
    // Going back is a single step; `wanted` plays no part here.
    driver::Call(b, dialog, MaintenanceStep::kPreviousLine, 0, reinterpret_cast<LPARAM>(r->answer));
    return;
  }
  // From the key line on to the line wanted (one step for SLN_NEEDNEXT).
  const uint32_t steps = r->wanted > r->key_line ? r->wanted - r->key_line : 1;
  // list_key is set once, before the loop, so the callback itself must move it on with every
  // kNextLine; otherwise each step would give the same line.
  for (uint32_t i = 0; i < steps; ++i) {
    r->answer[0] = 0;
    if (!driver::Call(b, dialog, MaintenanceStep::kNextLine, 0, reinterpret_cast<LPARAM>(r->answer))) {
      // Running out of lines early must leave an empty answer, not a line from a step before the
      // wanted one.
      r->answer[0] = 0;
      return;
    }
  }
}

BOOL on_command(HWND dialog, WPARAM wParam, LPARAM lParam) {
  LockedBlock locked(dialog);
  MaintenanceBlock* b = locked.get();
  if (b == nullptr) return FALSE;
  if (driver::Call(b, dialog, MaintenanceStep::kCommand, wParam, lParam)) return TRUE;
  const int id = wParam;
  const WORD code = HIWORD(static_cast<DWORD>(lParam));
  if (id == b->id_control) {
    if (b->busy || b->closing) return TRUE;
    if (code == kEditGainedFocus) id_field_gained_focus(b, dialog);
    if (code == kEditLostFocus) id_field_lost_focus(b, dialog);
    return TRUE;
  }
  if (id == b->list_control) {
    if (code == SLN_NEEDNEXT || code == SLN_NEEDPREVIOUS || code == SLN_NEEDSTART) {
      list_needs_line(b, dialog, code);
    } else if ((code == SLN_SELCHANGE || code == SLN_DBLCLK) && !b->busy && !b->closing) {
      list_line_chosen(b, dialog);
    } else if (code == SLN_OK && !b->busy && !b->closing && !typed_id_waiting(b, dialog)) {
      list_line_chosen(b, dialog);
    }
    return TRUE;
  }
  switch (id) {
    case kSave: driver::Save(b, dialog); return TRUE;
    case kExit: exit_dialog(b, dialog, locked); return TRUE;
    case kErase: driver::Erase(b, dialog); return TRUE;
    case kHelp: driver::Call(b, dialog, MaintenanceStep::kHelp, wParam, lParam); return TRUE;
    case kRefill:
      driver::FillList(b, dialog);
      driver::SelectCurrentLine(b);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

namespace driver {

// Without a callback every step answers false, which callers read as "refused", "no more lines" or
// "not modified", depending on the step.
bool Call(MaintenanceBlock* b, HWND dialog, MaintenanceStep step, WPARAM wParam, LPARAM lParam) {
  return b->callback != nullptr && b->callback(step, b, dialog, wParam, lParam);
}

// When kCount answers true, the callback has set record_count and the list holds only the first
// lines, asking for others through list_needs_line. When it answers false, all lines are loaded
// and counted here.
void FillList(MaintenanceBlock* b, HWND dialog) {
  const HWND list = b->list_window;
  SendMessage(list, SLB_RESETCONTENT, 0, 0);
  b->record_count = 0;
  const bool on_demand = Call(b, dialog, MaintenanceStep::kCount);
  if (on_demand) SendMessage(list, SLB_SETTOTAL, 0, b->record_count);
  // An empty list key makes the callback start at the beginning of the file.
  std::memset(b->list_key, 0, sizeof b->list_key);
  int added = 0;
  char line[256] = {};
  // The limit is tested before the call, so the callback is not moved past a line that would then
  // be thrown away.
  while ((!on_demand || added < kOnDemandFirstLines) &&
         Call(b, dialog, MaintenanceStep::kNextLine, 0, reinterpret_cast<LPARAM>(line))) {
    SendMessage(list, SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    ++added;
    line[0] = 0;
  }
  // The callback ran out before the limit, so the lines really delivered replace its count: 30
  // announced but 7 delivered gives a total of 7.
  if (on_demand && added < kOnDemandFirstLines) SendMessage(list, SLB_SETTOTAL, 0, added);
  // The field has 16 bits; a longer list is recorded as 65535 instead of wrapping to a small
  // number.
  if (!on_demand) b->record_count = static_cast<uint16_t>(std::min(added, 0xFFFF));
  if (added > 0) SendMessage(list, SLB_SETCURSEL, 1, 0);
}

void SetCurrentId(MaintenanceBlock* b, const std::string& id) {
  copy_text(b->current_id, sizeof b->current_id, id.substr(0, kIdLength));
}

// The ID goes into the block before kRead because the callback gets it from there. After
// kNewRecord it stays as the current ID; after kInUse both it and the field are emptied.
ReadOutcome ReadId(MaintenanceBlock* b, HWND dialog, const std::string& id) {
  SetCurrentId(b, id);
  if (Call(b, dialog, MaintenanceStep::kRead)) return ReadOutcome::kRead;
  const WORD status = g_status_reader ? g_status_reader(b->file_handle) : kStatusNotFound;
  if (status == kStatusNotFound) {
    b->new_record = 1;
    return ReadOutcome::kNewRecord;
  }
  // In use by another copy (or unreadable): the layer has said why; nothing is in hand.
  SetDlgItemText(dialog, b->id_control, "");
  b->current_id[0] = 0;
  return ReadOutcome::kInUse;
}

void SelectCurrentLine(MaintenanceBlock* b) {
  std::string id(b->current_id);
  if (id.empty()) return;
  // Matches the way such IDs stand in the lines: with a key width of 6, "42" is searched as four
  // blanks and "42".
  if (b->right_align_id && static_cast<int>(id.size()) < b->key_width) {
    id.insert(0, static_cast<size_t>(b->key_width) - id.size(), ' ');
  }
  SendMessage(b->list_window, SLB_SELECTKEY, 0, reinterpret_cast<LPARAM>(id.c_str()));
}

// Covers only notifications that arrive before SetFocus returns. The old value is restored rather
// than 0, so a call made while busy is already set does not end that state.
void FocusQuietly(MaintenanceBlock* b, HWND dialog, int item) {
  const uint8_t was = b->busy;
  b->busy = 1;
  SetFocus(GetDlgItem(dialog, item));
  b->busy = was;
}

std::string IdFieldText(MaintenanceBlock* b, HWND dialog) { return TrimmedItemText(dialog, b->id_control, kIdLength); }

bool LeaveRecord(MaintenanceBlock* b, HWND dialog, OfferCancel offer) {
  if (b->current_id[0] == 0 || b->new_record) return true;
  // With the warning off kModified is not even asked; the record is released and its changes are
  // dropped.
  if (g_warning == UnsavedChangesWarning::kOff || !Call(b, dialog, MaintenanceStep::kModified)) {
    Call(b, dialog, MaintenanceStep::kRelease);
    return true;
  }
  const UINT buttons = offer == OfferCancel::kYes ? MB_YESNOCANCEL : MB_YESNO;
  const int answer = ShowMessage(LoadText(Msg(21104)), buttons | MB_ICONQUESTION);
  // Nothing is released on Cancel: the record stays in hand with its lock. Callers empty
  // current_id themselves after a true answer.
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) {
    Save(b, dialog);
  } else {
    Call(b, dialog, MaintenanceStep::kRelease);
  }
  return true;
}

}  // namespace driver

bool TakeTypedId(MaintenanceBlock* b, HWND dialog) {
  const std::string id = driver::IdFieldText(b, dialog);
  if (id.empty() || id == b->current_id) return true;
  return take_typed_id(b, dialog, id) != driver::ReadOutcome::kInUse;
}

void SetMainWindowAndCompany(HWND main_window, std::string_view company_name) {
  g_main_window = main_window;
  g_company_name = std::string(company_name.substr(0, kCompanyNameLength));
}

const std::string& CompanyName() { return g_company_name; }

void SetUnsavedChangesWarning(UnsavedChangesWarning warning) { g_warning = warning; }

void SetFileStatusReader(FileStatusReader reader) { g_status_reader = std::move(reader); }

int RunMaintenanceDialog(const MaintenanceSetup& setup) {
  // The key travels to the dialog as its start parameter, and start_dialog takes the block over
  // from there.
  const WORD key = g_main_window != 0 ? g_main_window : kPendingKeyWithoutMainWindow;
  if (!CreateMemoryBlock(key, sizeof(MaintenanceBlock))) return -1;
  {
    LockedBlock locked(key);
    MaintenanceBlock* b = locked.get();
    if (b == nullptr) return -1;
    // Ten characters and the terminating zero fill the tag exactly.
    std::memcpy(b->tag, "DlgBoxVars", 11);
    b->key_width = static_cast<uint16_t>(setup.key_width);
    b->right_align_id = setup.right_align_id ? 1 : 0;
    b->list_control = static_cast<uint16_t>(setup.list_control);
    b->id_control = static_cast<uint16_t>(setup.id_control);
    copy_text(b->current_id, sizeof b->current_id, std::string(setup.initial_id ? setup.initial_id : "").substr(0, kIdLength));
    b->callback = setup.callback;
    b->template_id = static_cast<uint16_t>(setup.template_id);
    b->owner = setup.owner;
    b->file_handle = setup.file_handle;
    if (setup.module_data != nullptr) {
      // Module data beyond the 17 bytes of the field is cut off.
      std::memcpy(b->module_data, setup.module_data, std::min(setup.module_data_size, sizeof b->module_data));
    }
    // Set before the dialog exists, so notifications caused by creating its controls are ignored
    // until start_dialog clears it.
    b->busy = 1;
  }
  const int result =
      setup.dialog_template != nullptr
          ? RunDialogIndirect(GetProgramInstance(), setup.dialog_template, setup.owner, DLGBOXOPS_MAINTENANCEDLGPROC, key,
                              setup.help_context)
          : RunDialog(GetProgramInstance(), setup.template_id, setup.owner, DLGBOXOPS_MAINTENANCEDLGPROC, key,
                      setup.help_context);
  if (LockMemoryBlock(key) != nullptr) {  // the dialog never started
    UnlockMemoryBlock(key);
    DeleteMemoryBlock(key);
  }
  return result;
}

namespace {

// Only -1, DialogBox's answer when a dialog cannot be created, leads to the question; any other
// result ends the loop. A dialog procedure should therefore not end its dialog with -1. The
// previous help context comes back on both ways out.
template <typename Create>
int run_with_retry(WORD help_context, Create create) {
  const WORD previous = CurrentHelpContext();
  if (help_context != 0) SetHelpContext(help_context);
  int result;
  for (;;) {
    result = create();
    if (result != -1) break;
    const int answer = ShowMessage(LoadText(Msg(21105)), MB_RETRYCANCEL | MB_ICONEXCLAMATION);
    if (answer != IDRETRY) break;
    GlobalCompact(0xFFFFFFFF);
  }
  SetHelpContext(previous);
  return result;
}

}  // namespace

int RunDialog(HINSTANCE instance, int template_id, HWND owner, DLGPROC proc, LPARAM param, WORD help_context) {
  return run_with_retry(help_context, [&] { return DialogBoxParam(instance, MAKEINTRESOURCE(template_id), owner, proc, param); });
}

int RunDialogIndirect(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param,
                      WORD help_context) {
  return run_with_retry(help_context, [&] { return DialogBoxIndirectParam(instance, tmpl, owner, proc, param); });
}

void PutMaintenanceListLine(LPARAM buffer, std::string_view line) {
  constexpr size_t kLineBufferSize = 256;
  char* out = reinterpret_cast<char*>(buffer);
  const size_t n = std::min(line.size(), kLineBufferSize - 1);
  std::memcpy(out, line.data(), n);
  out[n] = 0;
}

}  // namespace zan

BOOL DLGBOXOPS_MAINTENANCEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      return zan::start_dialog(dialog, static_cast<WORD>(lParam));
    case WM_COMMAND:
      return zan::on_command(dialog, wParam, lParam);
    case WM_DESTROY: {
      // Destroyed without Exit (the session ends): the module still releases what it holds.
      auto* b = static_cast<zan::MaintenanceBlock*>(zan::LockMemoryBlock(dialog));
      // After Exit, or when the start was refused, the block is already gone and there is nothing
      // left to end.
      if (b == nullptr) return FALSE;
      const bool closing = b->closing != 0;
      if (!closing) zan::driver::Call(b, dialog, zan::MaintenanceStep::kEnd);
      zan::UnlockMemoryBlock(dialog);
      zan::DeleteMemoryBlock(dialog);
      return FALSE;
    }
    default:
      return FALSE;
  }
}
