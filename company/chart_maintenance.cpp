// Chart of accounts maintenance: dialog 100 run by the dialog driver, whose steps the
// chart answers here.
//
// Dialog 100: 11 account number, 12 description, 13 the super list box of every account,
// buttons 1 Save, 2 Exit, 3 Erase, 4 Help, 5 Budgets.
//
// Module data of the maintenance block (17 bytes, copied in and out whole):
//   0  2  handle of the record buffer (938 bytes of movable memory, locked once for the
//         dialog's life, locked again while a step uses it)
//   2  2  a second handle of CHART.DAT for the list's reads: every get through an index
//         drops the record locks that index holds, so the list must not read through the
//         handle whose record is in hand (0: the list shares that handle)
//   4  1  the budget dialog ended with OK since the record was taken in hand
//   5  1  the record in hand is locked
#include <algorithm>
#include <array>
#include <cstring>

#include "company/chart_internal.h"
#include "company/chart_records.h"
#include "company/chart_services.h"
#include "foundation/memory_table.h"
#include "foundation/messages.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "platform/win/memory.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"

namespace zan {
namespace {

enum Control { kNumberControl = 11, kDescriptionControl = 12, kListControl = 13, kBudgetsButton = 5 };
constexpr int kChartDialog = 100;
constexpr int kBudgetDialog = 101;

struct ChartData {
  HGLOBAL record;
  FileHandle list_file;
  uint8_t budgets_changed;
  uint8_t locked;
};
static_assert(sizeof(ChartData) <= sizeof(MaintenanceBlock::module_data));

ChartData data_of(const MaintenanceBlock* b) {
  ChartData d;
  std::memcpy(&d, b->module_data, sizeof d);
  return d;
}

void store(MaintenanceBlock* b, const ChartData& d) { std::memcpy(b->module_data, &d, sizeof d); }

// The record buffer, locked for one step.
class Record {
 public:
  explicit Record(HGLOBAL handle) : handle_(handle), bytes_(static_cast<uint8_t*>(GlobalLock(handle))) {}
  ~Record() {
    if (bytes_ != nullptr) GlobalUnlock(handle_);
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  uint8_t* get() const { return bytes_; }
  std::span<uint8_t> span() const { return {bytes_, kChartRecordSize}; }
  void clear() const { std::memset(bytes_, 0, kChartRecordSize); }

 private:
  HGLOBAL handle_;
  uint8_t* bytes_;
};

std::string item_text(HWND dialog, int item, int length) {
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  GetDlgItemText(dialog, item, buffer.data(), length + 1);
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

// The number as the driver reads it: blanks around it removed, so that the record
// written is always the one read and selected in the list (an update cannot change the
// key, and an insert under " 100" would not be the "100" the user was shown).
std::string typed_number(HWND dialog) {
  std::string number = item_text(dialog, kNumberControl, kAccountNumberLength);
  number.erase(number.find_last_not_of(' ') + 1);
  number.erase(0, number.find_first_not_of(' '));
  return number;
}

bool start(MaintenanceBlock* b, HWND dialog) {
  ChartData d{};
  HGLOBAL handle = 0;
  void* address = nullptr;
  if (!AllocateWorkingBlock(kChartRecordSize, &handle, &address)) return false;  // 20301 shown
  d.record = handle;
  if (!DbOpen(&d.list_file, DataFileName(DataFile::kChart), OpenMode::kShared)) d.list_file = kNoFileHandle;
  store(b, d);
  SendDlgItemMessage(dialog, kNumberControl, EM_LIMITTEXT, kAccountNumberLength, 0);
  SendDlgItemMessage(dialog, kDescriptionControl, EM_LIMITTEXT, chart::kDescriptionLength, 0);
  SetFocus(GetDlgItem(dialog, kNumberControl));
  return true;
}

FileHandle list_file(const MaintenanceBlock* b) {
  const FileHandle own = data_of(b).list_file;
  return own != kNoFileHandle ? own : b->file_handle;
}

// The line after (or before) the list key, which then moves to that record.
bool list_step(MaintenanceBlock* b, MaintenanceStep step, LPARAM line) {
  AccountRecord scratch{};
  const std::string key(b->list_key, strnlen(b->list_key, sizeof b->list_key));
  GetOp op = step == MaintenanceStep::kNextLine ? GetOp::kGreater : GetOp::kLess;
  if (key.empty()) op = step == MaintenanceStep::kNextLine ? GetOp::kFirst : GetOp::kLast;
  SetAccountNumber(scratch.data(), key);
  if (!DbGet(list_file(b), op, kNoLock, 0, scratch)) return false;
  PutMaintenanceListLine(line, AccountListLine(scratch.data()));
  std::memset(b->list_key, 0, sizeof b->list_key);
  const std::string number = AccountNumber(scratch.data());
  std::memcpy(b->list_key, number.data(), std::min(number.size(), sizeof b->list_key - 1));
  return true;
}

// A new account started again (the ID field left once more) keeps the budgets the user
// entered for it since it was taken in hand.
bool read(MaintenanceBlock* b, const Record& r) {
  ChartData d = data_of(b);
  std::array<uint8_t, chart::kBudgetSize * chart::kSlots> budgets{};
  std::memcpy(budgets.data(), r.get() + chart::kBudget, budgets.size());
  r.clear();
  SetAccountNumber(r.get(), std::string_view(b->current_id, strnlen(b->current_id, sizeof b->current_id)));
  const bool found = DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, r.span());
  if (!found) {
    r.clear();
    if (d.budgets_changed) std::memcpy(r.get() + chart::kBudget, budgets.data(), budgets.size());
  }
  d.locked = found ? 1 : 0;
  if (found) d.budgets_changed = 0;
  store(b, d);
  return found;
}

void release(MaintenanceBlock* b) {
  ChartData d = data_of(b);
  if (d.locked) (void)DbUnlock(b->file_handle);
  d.locked = 0;
  d.budgets_changed = 0;  // the changes went with the record
  store(b, d);
}

// The stored record is read again with its lock, so that what is written over is the
// record as it is now; the buffer, which holds the user's changes, is then written.
bool save_changed(MaintenanceBlock* b, const Record& r) {
  AccountRecord again{};
  std::memcpy(again.data(), r.get(), kAccountNumberSize);
  ChartData d = data_of(b);
  if (!DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, again)) {
    ShowMessage(Msg(20308));
    return false;
  }
  const bool updated = DbUpdate(b->file_handle, r.span());
  d.locked = 0;  // an update releases the record's lock
  if (updated) d.budgets_changed = 0;
  store(b, d);
  if (!updated) (void)DbUnlock(b->file_handle);
  return updated;
}

bool save_new(MaintenanceBlock* b, const Record& r) {
  ChartData d = data_of(b);
  const bool inserted = DbInsert(b->file_handle, r.span());
  if (inserted) {
    d.budgets_changed = 0;
  } else {
    r.clear();
  }
  store(b, d);
  return inserted;
}

bool erase(MaintenanceBlock* b, HWND dialog, const Record& r) {
  const bool allowed = chart_detail::AccountMayBeDeleted(dialog, r.get());
  const bool deleted = allowed && DbDelete(b->file_handle);
  // A refused or failed erase keeps the record, and its lock goes with the record.
  if (!deleted) (void)DbUnlock(b->file_handle);
  ChartData d = data_of(b);
  d.locked = 0;
  store(b, d);
  if (deleted) r.clear();
  return deleted;
}

void take(HWND dialog, const Record& r) {
  SetAccountNumber(r.get(), typed_number(dialog));
  SetAccountDescription(r.get(), item_text(dialog, kDescriptionControl, chart::kDescriptionLength));
}

bool modified(const MaintenanceBlock* b, HWND dialog, const Record& r) {
  return data_of(b).budgets_changed != 0 ||
         item_text(dialog, kDescriptionControl, chart::kDescriptionLength) != AccountDescription(r.get());
}

void run_budgets(MaintenanceBlock* b, HWND dialog, const Record& r) {
  if (!TakeTypedId(b, dialog)) return;
  if (b->current_id[0] == 0) {
    ShowMessage(Msg(21103));
    SetFocus(GetDlgItem(dialog, kNumberControl));
    return;
  }
  chart_detail::BudgetRequest request;
  request.record = r.get();
  request.number = b->current_id;
  request.description = item_text(dialog, kDescriptionControl, chart::kDescriptionLength);
  const int result = RunDialog(GetProgramInstance(), kBudgetDialog, dialog, CHART_EDITBUDGETPROC,
                               reinterpret_cast<LPARAM>(&request), kHelpBudgets);
  if (result == 1) {
    ChartData d = data_of(b);
    d.budgets_changed = 1;
    store(b, d);
  }
}

void end(MaintenanceBlock* b) {
  release(b);
  ChartData d = data_of(b);
  if (d.list_file != kNoFileHandle) DbClose(&d.list_file);
  if (d.record != 0) FreeWorkingBlock(&d.record);
  store(b, d);
}

}  // namespace

void RunChartMaintenance(HWND owner, std::string_view start_key) {
  const FileHandle chart = chart_detail::OpenChartFile();
  if (chart == kNoFileHandle) return;
  const std::string initial(start_key.substr(0, kAccountNumberLength));
  MaintenanceSetup setup;
  setup.template_id = kChartDialog;
  setup.help_context = kHelpChart;
  setup.owner = owner;
  setup.initial_id = initial.c_str();
  setup.callback = CHART_CHARTCALLBACKPROC;
  setup.key_width = kAccountNumberLength;
  setup.list_control = kListControl;
  setup.id_control = kNumberControl;
  setup.file_handle = chart;
  RunMaintenanceDialog(setup);
}

}  // namespace zan

bool CHART_CHARTCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* b, HWND dialog, WPARAM wParam,
                             LPARAM lParam) {
  using zan::MaintenanceStep;
  switch (step) {
    case MaintenanceStep::kStart:
      return zan::start(b, dialog);
    case MaintenanceStep::kCount:
      b->record_count = static_cast<uint16_t>(std::min<uint32_t>(zan::DbRecordCount(zan::list_file(b)), 0xFFFF));
      return true;  // filled on demand
    case MaintenanceStep::kNextLine:
    case MaintenanceStep::kPreviousLine:
      return zan::list_step(b, step, lParam);
    case MaintenanceStep::kHelp:
      zan::ShowHelp(dialog);
      return true;
    case MaintenanceStep::kEnd:
      zan::end(b);
      return true;
    case MaintenanceStep::kRelease:
      zan::release(b);
      return true;
    case MaintenanceStep::kValidate:
      return true;
    default:
      break;
  }
  const zan::ChartData d = zan::data_of(b);
  if (d.record == 0) return false;
  const zan::Record r(d.record);
  if (r.get() == nullptr) return false;
  switch (step) {
    case MaintenanceStep::kRead: return zan::read(b, r);
    case MaintenanceStep::kListLine: zan::PutMaintenanceListLine(lParam, zan::AccountListLine(r.get())); return true;
    case MaintenanceStep::kSaveChanged: return zan::save_changed(b, r);
    case MaintenanceStep::kSaveNew: return zan::save_new(b, r);
    case MaintenanceStep::kErase: return zan::erase(b, dialog, r);
    case MaintenanceStep::kShow:
      SetDlgItemText(dialog, zan::kNumberControl, zan::AccountNumber(r.get()).c_str());
      SetDlgItemText(dialog, zan::kDescriptionControl, zan::AccountDescription(r.get()).c_str());
      return true;
    case MaintenanceStep::kTake: zan::take(dialog, r); return true;
    case MaintenanceStep::kModified: return zan::modified(b, dialog, r);
    case MaintenanceStep::kCommand:
      if (static_cast<int>(wParam) != zan::kBudgetsButton) return false;
      if (HIWORD(static_cast<DWORD>(lParam)) != BN_CLICKED) return false;
      zan::run_budgets(b, dialog, r);
      return true;
    default:
      return false;
  }
}
