// Line item maintenance (dialog 176), run by the dialog driver. As for customers, the
// record in hand is `record` and the bytes last read or written are `stored`.
#include <algorithm>
#include <array>
#include <cstring>

#include "company/line_item.h"
#include "company/line_item_records.h"
#include "company/chart_services.h"
#include "company/party_maintenance.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = line_item_ids;

// Edits LINEITEM.DAT one record at a time. RunLineItemMaintenance opens the file if needed, keeps
// a LineItemContext on its stack and hands the driver a pointer to it; the driver then calls
// LINEITEM_LINEITEMCALLBACKPROC with one step at a time. A read fills both buffers, the take step
// moves the fields into `record`, and the save steps write `record` as it stands, so fields must
// be taken before a save. List reads share the file handle with the record in hand, which is why
// changing and deleting read the record again first.
constexpr int kNumberLength = kLineItemNumberSize - 1;
// The same 10 columns LineItemListLine gives the number, two more than its longest 8 characters.
constexpr int kListKeyWidth = 10;

using LineItemRecord = std::array<uint8_t, kLineItemRecordSize>;

struct LineItemContext {
  LineItemRecord record{};
  LineItemRecord stored{};
};

// The module data holds a pointer to the context, not the context itself, so edits made here reach
// the object on RunLineItemMaintenance's stack.
LineItemContext* context_of(MaintenanceBlock* b) { return MaintenanceContext<LineItemContext>(b); }

// `list_key` is the list's cursor: the read takes the nearest number beyond it, or the first or
// last record when it is empty. The record goes into a scratch buffer without a lock, so the
// record in hand keeps its bytes. When nothing follows, the key stays as it was.
bool list_line(MaintenanceBlock* b, bool forward, LPARAM buffer) {
  LineItemRecord scratch{};
  const std::string key(b->list_key);
  GetOp op = forward ? GetOp::kGreater : GetOp::kLess;
  if (key.empty()) op = forward ? GetOp::kFirst : GetOp::kLast;
  PutRecordText(scratch.data(), line_item::kNumber, kLineItemNumberSize, key);
  if (!DbGet(b->file_handle, op, kNoLock, 0, scratch)) return false;
  PutMaintenanceListLine(buffer, LineItemListLine(scratch.data()));
  // Cleared first because a shorter number would keep the old tail: BOLT copied over WIDGET1 would
  // read BOLTET1. The copy stops one byte short, so the key stays terminated.
  std::memset(b->list_key, 0, sizeof b->list_key);
  const std::string number = RecordText(scratch.data(), line_item::kNumber, kLineItemNumberSize);
  std::memcpy(b->list_key, number.data(), std::min(number.size(), sizeof b->list_key - 1));
  return true;
}

void show(LineItemContext& ctx, HWND dialog) {
  const uint8_t* r = ctx.record.data();
  SetDlgItemText(dialog, ids::kNumber, RecordText(r, line_item::kNumber, kLineItemNumberSize).c_str());
  SetDlgItemText(dialog, ids::kDescription,
                 RecordText(r, line_item::kDescription, line_item::kDescriptionSize).c_str());
  SetDlgItemAmount(dialog, ids::kUnitPrice, LoadAmount(r + line_item::kUnitPrice));
  SetDlgItemText(dialog, ids::kAccount, RecordText(r, line_item::kAccount, line_item::kAccountSize).c_str());
  // Takes the account from the control, so the account field must be filled before this call.
  ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  CheckDlgButton(dialog, ids::kTaxable, r[line_item::kTaxable] == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// The number comes from the caller, not from the ID field, so text typed there cannot change the
// key of the record in hand. Bytes behind the taxable flag are left as they were read.
void take(HWND dialog, const char* number, LineItemRecord& record) {
  uint8_t* r = record.data();
  PutRecordText(r, line_item::kNumber, kLineItemNumberSize, number);
  PutRecordText(r, line_item::kDescription, line_item::kDescriptionSize,
                TrimmedItemText(dialog, ids::kDescription, line_item::kDescriptionSize - 1));
  // Rounded before storing, so 12.346 becomes 12.35 and the modified check compares whole cents.
  StoreAmount(RoundToCents(GetDlgItemAmount(dialog, ids::kUnitPrice)), r + line_item::kUnitPrice);
  PutRecordText(r, line_item::kAccount, line_item::kAccountSize,
                TrimmedItemText(dialog, ids::kAccount, line_item::kAccountSize - 1));
  r[line_item::kTaxable] = IsDlgButtonChecked(dialog, ids::kTaxable) == BST_CHECKED ? 1 : 0;
}

// Reads with a lock and answers whether the item is on file. If not, both buffers become an empty
// record that carries only the number, ready for a new item.
bool read(LineItemContext& ctx, MaintenanceBlock* b) {
  ctx.record.fill(0);
  PutRecordText(ctx.record.data(), line_item::kNumber, kLineItemNumberSize, b->current_id);
  if (DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, ctx.record)) {
    ctx.stored = ctx.record;
    return true;
  }
  ctx.record.fill(0);
  PutRecordText(ctx.record.data(), line_item::kNumber, kLineItemNumberSize, b->current_id);
  ctx.stored = ctx.record;
  return false;
}

bool save_changed(LineItemContext& ctx, MaintenanceBlock* b) {
  // DbUpdate works on the handle's current record, and list reads may have moved it. Reading by
  // number makes the record current again; the separate buffer keeps the edits in `record` from
  // being overwritten.
  LineItemRecord again{};
  std::memcpy(again.data(), ctx.record.data(), kLineItemNumberSize);
  if (!DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, again)) {
    ShowMessage(Msg(20308));
    return false;
  }
  if (!DbUpdate(b->file_handle, ctx.record)) return false;
  ctx.stored = ctx.record;
  return true;
}

bool save_new(LineItemContext& ctx, MaintenanceBlock* b) {
  if (DbInsert(b->file_handle, ctx.record)) {
    ctx.stored = ctx.record;
    return true;
  }
  // After a failed insert, for example on a duplicate number, both buffers are emptied, number
  // included.
  ctx.record.fill(0);
  ctx.stored = ctx.record;
  return false;
}

bool erase(LineItemContext& ctx, MaintenanceBlock* b) {
  const std::string number = RecordText(ctx.record.data(), line_item::kNumber, kLineItemNumberSize);
  if (LineItemInSalesJournal(number)) {
    ShowMessageText(Msg(4402), number);
    (void)DbUnlock(b->file_handle);  // the driver leaves the record after Erase either way
    return false;
  }
  // DbDelete gets nothing but the handle, so the current record decides what is deleted; this read
  // makes it the item in hand.
  LineItemRecord again{};
  std::memcpy(again.data(), ctx.record.data(), kLineItemNumberSize);
  if (!DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, again)) return false;
  return DbDelete(b->file_handle);
}

}  // namespace

// Description starts at column 10 and price at column 42. Numbers have at most 8 characters and
// descriptions 30, so the padding cuts nothing and leaves at least two blanks after each.
std::string LineItemListLine(const uint8_t* record) {
  std::string line = RecordText(record, line_item::kNumber, kLineItemNumberSize);
  line.resize(10, ' ');
  std::string description = RecordText(record, line_item::kDescription, line_item::kDescriptionSize);
  description.resize(32, ' ');
  line += description;
  AmountText(line, LoadAmount(record + line_item::kUnitPrice), 12, AmountStyle::kSigned);
  return line;
}

void RunLineItemMaintenance(HWND owner, std::string_view start_key) {
  // Command 14 opened the file; a picker's "Edit" may come without it.
  WORD& handle = DataFileHandle(DataFile::kLineItem);
  // Remembered before opening, since `handle` refers to the shared slot and DbOpen fills it. Only
  // a file opened here is closed at the end; otherwise another user of the slot would lose it.
  const bool opened_here = handle == 0;
  if (opened_here && !DbOpen(&handle, DataFileName(DataFile::kLineItem), OpenMode::kShared)) return;
  LineItemContext ctx;
  LineItemContext* address = &ctx;
  // Cut to the 8 characters a number can have. The setup keeps a bare pointer to this string, so
  // it must live until the dialog returns.
  const std::string initial(start_key.substr(0, kNumberLength));
  MaintenanceSetup setup;
  setup.template_id = 176;
  setup.help_context = kHelpLineItems;
  setup.owner = owner;
  setup.initial_id = initial.c_str();
  setup.callback = LINEITEM_LINEITEMCALLBACKPROC;
  setup.key_width = kListKeyWidth;
  setup.list_control = ids::kList;
  setup.id_control = ids::kNumber;
  setup.file_handle = DataFileHandle(DataFile::kLineItem);
  // The driver receives the bytes of the pointer `address`; `ctx` itself stays here and must
  // outlast the dialog.
  setup.module_data = &address;
  setup.module_data_size = sizeof address;
  (void)RunMaintenanceDialog(setup);
  if (opened_here) DbClose(&handle);
}

}  // namespace zan

bool LINEITEM_LINEITEMCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* b, HWND dialog, WPARAM wParam,
                                   LPARAM lParam) {
  using zan::MaintenanceStep;
  namespace ids = zan::line_item_ids;
  zan::LineItemContext* ctx = zan::context_of(b);
  if (ctx == nullptr) return false;
  switch (step) {
    case MaintenanceStep::kStart:
      // Each limit is the field size less its terminating NUL: 8, 30 and 10 characters.
      SendDlgItemMessage(dialog, ids::kNumber, EM_LIMITTEXT, zan::kNumberLength, 0);
      SendDlgItemMessage(dialog, ids::kDescription, EM_LIMITTEXT, zan::line_item::kDescriptionSize - 1, 0);
      SendDlgItemMessage(dialog, ids::kAccount, EM_LIMITTEXT, zan::line_item::kAccountSize - 1, 0);
      SetDlgItemText(dialog, ids::kAccountName, "");
      return true;
    case MaintenanceStep::kCount:
      // The counter has 16 bits: 70000 records are reported as 65535 instead of wrapping to 4464.
      b->record_count = static_cast<uint16_t>(std::min<uint32_t>(zan::DbRecordCount(b->file_handle), 0xFFFF));
      return true;
    case MaintenanceStep::kNextLine: return zan::list_line(b, true, lParam);
    case MaintenanceStep::kPreviousLine: return zan::list_line(b, false, lParam);
    case MaintenanceStep::kRead: return zan::read(*ctx, b);
    case MaintenanceStep::kListLine:
      zan::PutMaintenanceListLine(lParam, zan::LineItemListLine(ctx->record.data()));
      return true;
    case MaintenanceStep::kSaveChanged: return zan::save_changed(*ctx, b);
    case MaintenanceStep::kSaveNew: return zan::save_new(*ctx, b);
    case MaintenanceStep::kErase: return zan::erase(*ctx, b);
    case MaintenanceStep::kRelease: return zan::DbUnlock(b->file_handle);
    case MaintenanceStep::kShow: zan::show(*ctx, dialog); return true;
    case MaintenanceStep::kTake: zan::take(dialog, b->current_id, ctx->record); return true;
    case MaintenanceStep::kValidate:
      // Checks the text in the dialog, not `record`, so a refused account has not yet touched the
      // record in hand.
      if (zan::ValidateAccount(zan::TrimmedItemText(dialog, ids::kAccount, zan::line_item::kAccountSize - 1))) {
        return true;
      }
      b->focus_control = ids::kAccount;
      return false;
    case MaintenanceStep::kModified: {
      // The fields are taken into a copy, so asking whether something changed does not change
      // `record`. The comparison covers all 160 bytes.
      zan::LineItemRecord copy = ctx->record;
      zan::take(dialog, b->current_id, copy);
      return copy != ctx->stored;
    }
    case MaintenanceStep::kHelp: zan::ShowHelp(dialog); return true;
    case MaintenanceStep::kCommand: {
      // The id is in the low word of wParam and the notification code in the high word of lParam,
      // the 16-bit WM_COMMAND packing.
      const int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
      if (id == ids::kAccount && HIWORD(static_cast<DWORD>(lParam)) == zan::kEditLostFocus) {
        (void)zan::ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
      }
      // False even after the name was refreshed, so the command does not count as handled here.
      return false;
    }
    case MaintenanceStep::kEnd: return true;
  }
  return false;
}
