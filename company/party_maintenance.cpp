// The maintenance callback of customers and vendors, run by the dialog driver.
//
// The record in hand lives in the PartyContext: `record` is what Save writes (the main
// dialog's fields are taken into it, the auxiliary dialogs change it directly), `stored`
// the bytes last read or written. The record is modified when a copy of `record` with the
// fields taken into it differs from `stored` in any byte.
#include "company/party_maintenance.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "company/chart_services.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/help.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = party_ids;

constexpr int kNumberLength = kPartyNumberSize - 1;
constexpr int kNameLength = kPartyNameSize - 1;
constexpr int kShortTextLength = party::kShortTextSize - 1;
constexpr int kAccountLength = party::kAccountSize - 1;

PartyContext* context_of(MaintenanceBlock* b) { return MaintenanceContext<PartyContext>(b); }

std::span<uint8_t> bytes_of(PartyContext& ctx, PartyRecord& record) {
  return {record.data(), ctx.layout->record_size};
}

bool same_bytes(const PartyContext& ctx, const PartyRecord& a, const PartyRecord& b) {
  return std::memcmp(a.data(), b.data(), ctx.layout->record_size) == 0;
}

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The record whose number follows (or precedes) the list key, into the list.
bool list_line(MaintenanceBlock* b, PartyContext& ctx, bool forward, LPARAM buffer) {
  PartyRecord scratch{};
  const std::string key(b->list_key);
  GetOp op = forward ? GetOp::kGreater : GetOp::kLess;
  if (key.empty()) op = forward ? GetOp::kFirst : GetOp::kLast;
  PutRecordText(scratch.data(), party::kNumber, kPartyNumberSize, key);
  if (!DbGet(b->file_handle, op, kNoLock, 0, bytes_of(ctx, scratch))) return false;
  PutMaintenanceListLine(buffer, PartyListLine(scratch.data()));
  std::memset(b->list_key, 0, sizeof b->list_key);
  const std::string number = RecordText(scratch.data(), party::kNumber, kPartyNumberSize);
  std::memcpy(b->list_key, number.data(), std::min(number.size(), sizeof b->list_key - 1));
  return true;
}

void set_text(HWND dialog, int item, const std::string& text) { SetDlgItemText(dialog, item, text.c_str()); }

void set_field(HWND dialog, int item, const uint8_t* record, int offset, int size) {
  set_text(dialog, item, RecordText(record, offset, size));
}

void take_field(HWND dialog, int item, uint8_t* record, int offset, int size) {
  PutRecordText(record, offset, size, TrimmedItemText(dialog, item, size - 1));
}

// A days field as typed: the unsigned number it holds, 0 for anything else (validation
// has refused out-of-range numbers before a save takes them).
uint16_t days_of(HWND dialog, int item) {
  const std::string text = TrimmedItemText(dialog, item, 10);
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value > 0xFFFF) return 0;
  return static_cast<uint16_t>(value);
}

void enable_terms(HWND dialog, bool standard) {
  for (int item = ids::kNetDays; item <= ids::kCreditLimit; ++item) {
    EnableWindow(GetDlgItem(dialog, item), standard ? FALSE : TRUE);
  }
}

void show_terms(HWND dialog, const StandardTerms& terms) {
  set_text(dialog, ids::kNetDays, std::to_string(terms.net_days));
  set_text(dialog, ids::kDiscountDays, std::to_string(terms.discount_days));
  SetDlgItemAmount(dialog, ids::kDiscountPercent, terms.discount_percent);
  SetDlgItemAmount(dialog, ids::kCreditLimit, terms.credit_limit);
}

StandardTerms terms_of(const uint8_t* record) {
  return {GetLe16(record + party::kNetDays), GetLe16(record + party::kDiscountDays),
          LoadAmount(record + party::kDiscountPercent), LoadAmount(record + party::kCreditLimit)};
}

void put_terms(uint8_t* record, const StandardTerms& terms) {
  PutLe16(record + party::kNetDays, terms.net_days);
  PutLe16(record + party::kDiscountDays, terms.discount_days);
  StoreAmount(terms.discount_percent, record + party::kDiscountPercent);
  StoreAmount(terms.credit_limit, record + party::kCreditLimit);
}

// The balance and the "Over Credit Limit" note of the record in hand.
void show_balance(HWND dialog, const uint8_t* record) {
  const double balance = LoadAmount(record + party::kBalance);
  set_text(dialog, ids::kBalance, TrimmedAmountDigits(balance, AmountStyle::kSigned));
  const bool over = RoundToCents(balance) > RoundToCents(LoadAmount(record + party::kCreditLimit));
  ShowItem(dialog, ids::kOverLimit, over ? Visibility::kShown : Visibility::kHidden);
}

void show_record(PartyContext& ctx, HWND dialog) {
  const uint8_t* r = ctx.record.data();
  set_field(dialog, ids::kNumber, r, party::kNumber, kPartyNumberSize);
  set_field(dialog, ids::kName, r, party::kName, kPartyNameSize);
  set_field(dialog, ids::kContact, r, party::kContact, party::kShortTextSize);
  set_field(dialog, ids::kPhone, r, party::kPhone, party::kShortTextSize);
  set_field(dialog, ids::kResale, r, party::kResale, party::kShortTextSize);
  set_field(dialog, ids::kAccount, r, party::kAccount, party::kAccountSize);
  ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  const bool standard = r[party::kUseStandard] == 1;
  CheckDlgButton(dialog, ids::kUseStandard, standard ? BST_CHECKED : BST_UNCHECKED);
  show_terms(dialog, terms_of(r));
  enable_terms(dialog, standard);
  if (ctx.layout->kind == PartyKind::kCustomer) {
    SetDlgItemAmount(dialog, ids::kSalesTax, LoadAmount(r + customer::kSalesTax));
  } else {
    // Rent and dividends (kept from an import) have no button: none is checked then.
    const uint8_t type = r[vendor::k1099Type];
    CheckDlgButton(dialog, ids::k1099None, type == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, ids::k1099Interest, type == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, ids::k1099Misc, type == 2 ? BST_CHECKED : BST_UNCHECKED);
  }
  show_balance(dialog, r);
}

enum class StandardSource : uint8_t { kFields, kDefaults };

// The dialog's fields into `record`. With kDefaults a checked "Use Standard" takes the
// terms from the module defaults (what Save stores); with kFields they are read as shown
// (what the modified check compares).
void take_record(PartyContext& ctx, HWND dialog, const char* number, PartyRecord& record,
                 StandardSource source) {
  uint8_t* r = record.data();
  PutRecordText(r, party::kNumber, kPartyNumberSize, number);
  take_field(dialog, ids::kName, r, party::kName, kPartyNameSize);
  take_field(dialog, ids::kContact, r, party::kContact, party::kShortTextSize);
  take_field(dialog, ids::kPhone, r, party::kPhone, party::kShortTextSize);
  take_field(dialog, ids::kResale, r, party::kResale, party::kShortTextSize);
  take_field(dialog, ids::kAccount, r, party::kAccount, party::kAccountSize);
  const bool standard = IsDlgButtonChecked(dialog, ids::kUseStandard) == BST_CHECKED;
  r[party::kUseStandard] = standard ? 1 : 0;
  StandardTerms terms{days_of(dialog, ids::kNetDays), days_of(dialog, ids::kDiscountDays),
                      RoundToCents(GetDlgItemAmount(dialog, ids::kDiscountPercent)),
                      RoundToCents(GetDlgItemAmount(dialog, ids::kCreditLimit))};
  if (standard && source == StandardSource::kDefaults) {
    StandardTerms defaults;
    if (ReadStandardTerms(&defaults, static_cast<uint16_t>(ctx.layout->defaults))) terms = defaults;
  }
  put_terms(r, terms);
  if (ctx.layout->kind == PartyKind::kCustomer) {
    StoreAmount(RoundToCents(GetDlgItemAmount(dialog, ids::kSalesTax)), r + customer::kSalesTax);
  } else if (IsDlgButtonChecked(dialog, ids::k1099None) == BST_CHECKED) {
    r[vendor::k1099Type] = 0;
  } else if (IsDlgButtonChecked(dialog, ids::k1099Interest) == BST_CHECKED) {
    r[vendor::k1099Type] = 1;
  } else if (IsDlgButtonChecked(dialog, ids::k1099Misc) == BST_CHECKED) {
    r[vendor::k1099Type] = 2;
  }
}

bool percent_in_range(HWND dialog, int item) {
  const double percent = RoundToCents(GetDlgItemAmount(dialog, item));
  if (percent >= 0 && percent <= 100) return true;
  ShowMessage(Msg(4204));
  return false;
}

// An empty days field is 0 days.
bool days_in_range(HWND dialog, int item) {
  if (TrimmedItemText(dialog, item, 10).empty()) return true;
  return ReadIntegerField(dialog, item, 0, 0xFFFF).has_value();
}

bool validate(PartyContext& ctx, MaintenanceBlock* b, HWND dialog) {
  const std::string account = TrimmedItemText(dialog, ids::kAccount, kAccountLength);
  if (!ValidateAccount(account)) {
    b->focus_control = ids::kAccount;
    return false;
  }
  if (ctx.layout->kind == PartyKind::kCustomer && !percent_in_range(dialog, ids::kSalesTax)) {
    b->focus_control = ids::kSalesTax;
    return false;
  }
  if (IsDlgButtonChecked(dialog, ids::kUseStandard) != BST_CHECKED) {
    for (int item : {ids::kNetDays, ids::kDiscountDays}) {
      if (!days_in_range(dialog, item)) {
        b->focus_control = static_cast<uint16_t>(item);
        return false;
      }
    }
    if (ctx.layout->kind == PartyKind::kCustomer && !percent_in_range(dialog, ids::kDiscountPercent)) {
      b->focus_control = ids::kDiscountPercent;
      return false;
    }
  }
  return true;
}

// The byte ranges of the record that each auxiliary dialog writes.
struct PartRange {
  int offset;
  int size;
};
std::vector<PartRange> ranges_of(const PartyLayout& layout, uint8_t part) {
  switch (part) {
    case kPartAddress: return {{party::kAddress1, party::kAddressLines * party::kAddressSize}};
    case kPartComment: return {{layout.comment, party::kCommentSize}};
    case kPartDates: {
      std::vector<PartRange> out{{party::kDateAdded, 4},
                                 {layout.last_invoice_date, 4},
                                 {layout.last_invoice_amount, 8},
                                 {layout.last_payment_date, 4},
                                 {layout.last_payment_amount, 8}};
      if (layout.last_statement_date >= 0) out.push_back({layout.last_statement_date, 4});
      return out;
    }
    default: return {};
  }
}

// A new record in hand: zero but for its number, today's date added and what the user has
// entered through the auxiliary dialogs for it (so that the ID field left again, which
// starts the new record afresh, drops nothing typed). The fields keep what they show (a
// new record may start from the one shown before); only the balance, which belongs to the
// file, shows the new record's.
void start_new_record(PartyContext& ctx, MaintenanceBlock* b, HWND dialog) {
  const PartyRecord entered = ctx.record;
  ctx.record.fill(0);
  PutRecordText(ctx.record.data(), party::kNumber, kPartyNumberSize, b->current_id);
  StoreDate(App().today, ctx.record.data() + party::kDateAdded);
  for (uint8_t part : {kPartAddress, kPartDates, kPartComment}) {
    if ((ctx.entered & part) == 0) continue;
    for (const PartRange& r : ranges_of(*ctx.layout, part)) {
      std::memcpy(ctx.record.data() + r.offset, entered.data() + r.offset, static_cast<size_t>(r.size));
    }
  }
  ctx.stored = ctx.record;
  show_balance(dialog, ctx.record.data());
}

bool read_record(PartyContext& ctx, MaintenanceBlock* b, HWND dialog) {
  PutRecordText(ctx.record.data(), party::kNumber, kPartyNumberSize, b->current_id);
  if (DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, bytes_of(ctx, ctx.record))) {
    ctx.stored = ctx.record;
    ctx.entered = 0;
    return true;
  }
  if (DbLastStatus(b->file_handle) == kStatusNotFound) {
    start_new_record(ctx, b, dialog);
  } else {
    ctx.record.fill(0);
    ctx.stored = ctx.record;
  }
  return false;
}

bool save_changed(PartyContext& ctx, MaintenanceBlock* b) {
  PartyRecord again{};
  std::memcpy(again.data(), ctx.record.data(), kPartyNumberSize);
  if (!DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, bytes_of(ctx, again))) {
    ShowMessage(Msg(20308));
    return false;
  }
  if (!DbUpdate(b->file_handle, bytes_of(ctx, ctx.record))) return false;
  ctx.stored = ctx.record;
  ctx.entered = 0;
  return true;
}

bool save_new(PartyContext& ctx, MaintenanceBlock* b) {
  if (IsNoDate(LoadDate(ctx.record.data() + party::kDateAdded))) {
    StoreDate(App().today, ctx.record.data() + party::kDateAdded);
  }
  if (DbInsert(b->file_handle, bytes_of(ctx, ctx.record))) {
    ctx.stored = ctx.record;
    ctx.entered = 0;
    return true;
  }
  ctx.record.fill(0);
  ctx.stored = ctx.record;
  return false;
}

bool erase(PartyContext& ctx, MaintenanceBlock* b) {
  if (!PartyMayBeDeleted(*ctx.layout, ctx.record.data())) {
    // The driver leaves the record after Erase either way: its lock goes with it.
    (void)DbUnlock(b->file_handle);
    return false;
  }
  // The refusal checks may have let the list read other records through this handle:
  // the record to delete becomes the current one again.
  PartyRecord again{};
  std::memcpy(again.data(), ctx.record.data(), kPartyNumberSize);
  if (!DbGet(b->file_handle, GetOp::kEqual, kLockBias, 0, bytes_of(ctx, again))) return false;
  return DbDelete(b->file_handle);
}

// While an auxiliary dialog runs and when the focus comes back from it, the driver is
// busy: the focus the window manager gives back on the way (the first tab stop, the ID
// field) must not leave the record in hand. The focus returns where it was.
int run_auxiliary(PartyContext& ctx, MaintenanceBlock* b, HWND dialog, int template_id, DLGPROC proc) {
  // An ID typed but not yet read is taken in hand first: what the dialog changes belongs to it.
  if (!TakeTypedId(b, dialog)) return 0;
  ctx.new_record = b->new_record != 0;
  const HWND focus = GetFocus();
  const uint8_t was_busy = b->busy;
  b->busy = 1;
  const int result = RunDialog(App().instance, template_id, dialog, proc, reinterpret_cast<LPARAM>(&ctx));
  if (focus != 0 && IsWindow(focus)) SetFocus(focus);
  b->busy = was_busy;
  return result;
}

bool command(PartyContext& ctx, MaintenanceBlock* b, HWND dialog, WPARAM wParam, LPARAM lParam) {
  const int id = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
  const WORD code = HIWORD(static_cast<DWORD>(lParam));
  const PartyLayout& layout = *ctx.layout;
  switch (id) {
    case ids::kAddressButton: run_auxiliary(ctx, b, dialog, layout.address_dialog, layout.address_proc); return true;
    case ids::kDatesButton: run_auxiliary(ctx, b, dialog, layout.dates_dialog, layout.dates_proc); return true;
    case ids::kHistoryButton: run_auxiliary(ctx, b, dialog, layout.history_dialog, layout.history_proc); return true;
    case ids::kCommentButton: run_auxiliary(ctx, b, dialog, layout.comment_dialog, layout.comment_proc); return true;
    case ids::kUseStandard:
      if (code == BN_CLICKED) {
        const bool standard = IsDlgButtonChecked(dialog, ids::kUseStandard) == BST_CHECKED;
        StandardTerms defaults;
        if (standard && ReadStandardTerms(&defaults, static_cast<uint16_t>(layout.defaults))) {
          show_terms(dialog, defaults);
        }
        enable_terms(dialog, standard);
        return true;
      }
      return false;
    case ids::kAccount:
      if (code == kEditLostFocus) ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
      return false;
    default:
      return false;
  }
}

void limit(HWND dialog, int item, int length) { SendDlgItemMessage(dialog, item, EM_LIMITTEXT, static_cast<WPARAM>(length), 0); }

}  // namespace

WORD& DataFileHandle(DataFile file) { return App().data_file_handles[static_cast<size_t>(file)]; }

std::string PartyListLine(const uint8_t* record) {
  return padded(RecordText(record, party::kNumber, kPartyNumberSize), 10) +
         padded(RecordText(record, party::kName, kPartyNameSize), 32) +
         padded(RecordText(record, party::kPhone, party::kShortTextSize), 22) +
         RecordText(record, party::kContact, party::kShortTextSize);
}

bool PartyCallback(MaintenanceStep step, MaintenanceBlock* b, HWND dialog, WPARAM wParam, LPARAM lParam) {
  PartyContext* ctx = context_of(b);
  if (ctx == nullptr) return false;
  switch (step) {
    case MaintenanceStep::kStart:
      limit(dialog, ids::kNumber, kNumberLength);
      limit(dialog, ids::kName, kNameLength);
      for (int item : {ids::kContact, ids::kPhone, ids::kResale}) limit(dialog, item, kShortTextLength);
      limit(dialog, ids::kAccount, kAccountLength);
      ShowItem(dialog, ids::kOverLimit, Visibility::kHidden);
      SetDlgItemText(dialog, ids::kAccountName, "");
      if (ctx->layout->kind == PartyKind::kVendor) CheckDlgButton(dialog, ids::k1099None, BST_CHECKED);
      return true;
    case MaintenanceStep::kCount:
      b->record_count = static_cast<uint16_t>(std::min<uint32_t>(DbRecordCount(b->file_handle), 0xFFFF));
      return true;
    case MaintenanceStep::kNextLine: return list_line(b, *ctx, true, lParam);
    case MaintenanceStep::kPreviousLine: return list_line(b, *ctx, false, lParam);
    case MaintenanceStep::kRead: return read_record(*ctx, b, dialog);
    case MaintenanceStep::kListLine:
      PutMaintenanceListLine(lParam, PartyListLine(ctx->record.data()));
      return true;
    case MaintenanceStep::kSaveChanged: return save_changed(*ctx, b);
    case MaintenanceStep::kSaveNew: return save_new(*ctx, b);
    case MaintenanceStep::kErase: return erase(*ctx, b);
    case MaintenanceStep::kRelease:
      ctx->entered = 0;
      return DbUnlock(b->file_handle);
    case MaintenanceStep::kShow: show_record(*ctx, dialog); return true;
    case MaintenanceStep::kTake:
      take_record(*ctx, dialog, b->current_id, ctx->record, StandardSource::kDefaults);
      // Standard terms are shown as they go into the record, so that the dialog matches
      // what is saved and a later Exit finds nothing changed.
      if (ctx->record[party::kUseStandard] == 1) show_terms(dialog, terms_of(ctx->record.data()));
      return true;
    case MaintenanceStep::kValidate: return validate(*ctx, b, dialog);
    case MaintenanceStep::kModified: {
      PartyRecord copy = ctx->record;
      take_record(*ctx, dialog, b->current_id, copy, StandardSource::kFields);
      return !same_bytes(*ctx, copy, ctx->stored);
    }
    case MaintenanceStep::kHelp: ShowHelp(dialog); return true;
    case MaintenanceStep::kCommand: return command(*ctx, b, dialog, wParam, lParam);
    case MaintenanceStep::kEnd: return true;
  }
  return false;
}

void RunPartyMaintenance(const PartyLayout& layout, HWND owner, std::string_view start_key) {
  // Command 11 / 18 opened the file; a picker's "Edit" may come without it.
  WORD& handle = DataFileHandle(layout.file);
  const bool opened_here = handle == 0;
  if (opened_here && !DbOpen(&handle, DataFileName(layout.file), OpenMode::kShared)) return;
  PartyContext ctx;
  ctx.layout = &layout;
  PartyContext* address = &ctx;
  const std::string initial(start_key.substr(0, kNumberLength));
  MaintenanceSetup setup;
  setup.template_id = layout.dialog;
  setup.help_context = layout.help_context;
  setup.owner = owner;
  setup.initial_id = initial.c_str();
  setup.callback = layout.callback;
  setup.key_width = 10;
  setup.list_control = ids::kList;
  setup.id_control = ids::kNumber;
  setup.file_handle = DataFileHandle(layout.file);
  setup.module_data = &address;
  setup.module_data_size = sizeof address;
  (void)RunMaintenanceDialog(setup);
  if (opened_here) DbClose(&handle);
}

}  // namespace zan
