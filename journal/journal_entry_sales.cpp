// The sales journal's lines: a line item with its quantity, the sales tax line, and the
// auxiliary dialogs of a sales or purchase invoice (discount, comment, adjust).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "company/chart_services.h"
#include "company/line_item_records.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/journal_aux_dialogs.h"
#include "journal/journal_entry.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "storage/data_access.h"
#include "ui/controls.h"
#include "ui/dlgboxops.h"

namespace zan {

namespace {

namespace ids = journal_ids;
namespace jl = journal_line;

using ItemRecord = std::array<uint8_t, kLineItemRecordSize>;

bool read_item(const std::string& number, ItemRecord& record) {
  const FileHandle file = App().data_file_handles[static_cast<size_t>(DataFile::kLineItem)];
  if (file == 0 || number.empty() || number.size() > kLineItemNumberSize - 1) return false;
  record.fill(0);
  std::memcpy(record.data() + line_item::kNumber, number.data(), number.size());
  return DbGet(file, GetOp::kEqual, kNoLock, 0, record);
}

std::string item_text(const ItemRecord& r, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(r.data() + offset),
                     strnlen(reinterpret_cast<const char*>(r.data() + offset), static_cast<size_t>(size)));
}

bool line_taxable(const uint8_t* line) {
  const std::string item(reinterpret_cast<const char*>(line + jl::kSalesItem),
                         strnlen(reinterpret_cast<const char*>(line + jl::kSalesItem), 9));
  ItemRecord record{};
  return !item.empty() && read_item(item, record) && record[line_item::kTaxable] == 1;
}

int due_at(const JournalContext& ctx) {
  return KindOf(ctx) == JournalKind::kSales ? journal::kSalesDateDue : journal::kPurchaseDateDue;
}
int discount_date_at(const JournalContext& ctx) {
  return KindOf(ctx) == JournalKind::kSales ? journal::kSalesDiscountDate : journal::kPurchaseDiscountDate;
}
int discount_amount_at(const JournalContext& ctx) {
  return KindOf(ctx) == JournalKind::kSales ? journal::kSalesDiscountAmount : journal::kPurchaseDiscountAmount;
}

}  // namespace

double ReadPlainNumber(HWND dialog, int item) {
  const std::string text = TrimmedItemText(dialog, item, 20);
  std::string digits;
  for (char c : text) {
    if (c != ',') digits += c;
  }
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  return digits.empty() || end == digits.c_str() ? 0 : value;
}

void LookUpItem(JournalContext& ctx, HWND dialog) {
  ItemRecord record{};
  const std::string number = DialogText(dialog, ids::kItem, 8);
  if (number.empty()) {
    SetDlgItemText(dialog, ids::kItemDescription, "");
    return;
  }
  if (!read_item(number, record)) {
    SetDlgItemText(dialog, ids::kItemDescription, LoadText(Msg(2204)).c_str());
    ctx.item_price = 0;
    ctx.item_account.clear();
    ctx.item_taxable = false;
    return;
  }
  SetDlgItemText(dialog, ids::kItemDescription,
                 item_text(record, line_item::kDescription, line_item::kDescriptionSize).c_str());
  ctx.item_price = LoadAmount(record.data() + line_item::kUnitPrice);
  ctx.item_account = item_text(record, line_item::kAccount, line_item::kAccountSize);
  ctx.item_taxable = record[line_item::kTaxable] == 1;
  SetDlgItemText(dialog, ids::kAccount, ctx.item_account.c_str());
  ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  ItemQuantityChanged(ctx, dialog);
}

void ItemQuantityChanged(JournalContext& ctx, HWND dialog) {
  if (DialogText(dialog, ids::kItem, 8).empty()) return;
  ShowDebitCredit(dialog, -RoundToCents(ReadPlainNumber(dialog, ids::kQuantity) * ctx.item_price));
}

// Sa&lesTax: the tax on the taxable lines as one more line on the sales tax account.
void AddSalesTax(JournalContext& ctx, HWND dialog) {
  // 1. The line being edited is the one to fill; otherwise a new line is appended.
  const int at = ctx.editing_line;
  if (at == 0 && LineCountOf(ctx.entry) >= kMaxJournalLines) {
    ShowMessage(Msg(2450));
    return;
  }
  // 2. The taxable base: the signed amounts of the lines whose item is taxable.
  double base = 0;
  for (int i = 1; i <= LineCountOf(ctx.entry); ++i) {
    const uint8_t* line = LineAt(ctx.entry, i);
    if (line_taxable(line)) base += LoadAmount(line + jl::kAmount);
  }
  // 3. The tax at the customer's rate (0 for a customer not on file).
  const double tax = RoundToCents(base * ctx.party.tax_rate / 100.0);
  // 4. No item, the sales tax account, the tax as its (signed) amount.
  std::array<uint8_t, jl::kCashLineSize> line{};
  std::memcpy(line.data() + jl::kAccount, ctx.sales_tax_account.data(), std::min<size_t>(ctx.sales_tax_account.size(), 10));
  StoreAmount(tax, line.data() + jl::kAmount);
  if (!AppendLine(ctx, line.data(), at)) return;
  ctx.editing_line = 0;
  // 5. The total again, the customer's usual account back, the item next.
  ClearLineFields(ctx, dialog);
  ShowLines(ctx, dialog);
  Recompute(ctx, dialog);
  FocusItem(dialog, ids::kItem);
}

// While an auxiliary dialog runs the driver is busy: the focus the window manager hands
// back on the way must not leave the entry in hand. The focus returns where it was.
int RunJournalAuxiliary(MaintenanceBlock* b, HWND dialog, int template_id, DLGPROC proc, LPARAM param) {
  const HWND focus = GetFocus();
  const uint8_t was_busy = b->busy;
  b->busy = 1;
  const int result = RunDialog(App().instance, template_id, dialog, proc, param);
  if (focus != 0 && IsWindow(focus)) SetFocus(focus);
  b->busy = was_busy;
  return result;
}

void RunAdjustDialog(JournalContext& ctx, MaintenanceBlock* b, HWND dialog) {
  if (DialogText(dialog, ids::kItem, 8).empty()) return;
  if (RunJournalAuxiliary(b, dialog, 202, JOURNAL_INVADJUSTPROC, reinterpret_cast<LPARAM>(&ctx)) != IDOK) return;
  SetDlgItemText(dialog, ids::kAccount, ctx.item_account.c_str());
  ShowAccountDescription(dialog, ids::kAccount, ids::kAccountName);
  ItemQuantityChanged(ctx, dialog);
}

void RunCommentDialog(JournalContext& ctx, MaintenanceBlock* b, HWND dialog) {
  (void)RunJournalAuxiliary(b, dialog, 201, JOURNAL_INVCOMMENTPROC, reinterpret_cast<LPARAM>(&ctx));
}

void RunDiscountDialog(JournalContext& ctx, MaintenanceBlock* b, HWND dialog) {
  Recompute(ctx, dialog);
  (void)RunJournalAuxiliary(b, dialog, 146, JOURNAL_EDITDISCOUNTPROC, reinterpret_cast<LPARAM>(&ctx));
}

}  // namespace zan

// Discount information (146): date due, discount amount and discount date of the invoice
// in hand; OK keeps what changed (an amount typed here stays until the dialog changes it).
BOOL JOURNAL_EDITDISCOUNTPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  namespace ids = journal_ids;
  JournalContext* ctx = AuxParam<JournalContext>(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  uint8_t* e = ctx->entry.bytes.data();
  if (msg == WM_INITDIALOG) {
    SetDlgItemDate(dialog, ids::kDateDue, LoadDate(e + due_at(*ctx)));
    SetDlgItemAmount(dialog, ids::kLessDiscount, LoadAmount(e + discount_amount_at(*ctx)));
    SetDlgItemDate(dialog, ids::kDiscountDate, LoadDate(e + discount_date_at(*ctx)));
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  return AuxOkCancel(dialog, wParam, [&] {
    Date due{}, discount_date{};
    for (const auto& [item, date] : {std::pair{ids::kDateDue, &due}, std::pair{ids::kDiscountDate, &discount_date}}) {
      if (!GetDlgItemDate(dialog, item, date)) {
        ShowMessage(Msg(20311));
        FocusAndSelectItem(dialog, item);
        return false;
      }
    }
    StoreDate(due, e + due_at(*ctx));
    StoreDate(discount_date, e + discount_date_at(*ctx));
    const double amount = RoundToCents(GetDlgItemAmount(dialog, ids::kLessDiscount));
    if (AmountCents(amount) != AmountCents(LoadAmount(e + discount_amount_at(*ctx)))) {
      StoreAmount(amount, e + discount_amount_at(*ctx));
      ctx->discount_overridden = true;
    }
    return true;
  });
}

// Invoice comment (201): up to 1800 characters, before or after the line items.
BOOL JOURNAL_INVCOMMENTPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  namespace ids = journal_ids;
  JournalContext* ctx = AuxParam<JournalContext>(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    SendDlgItemMessage(dialog, ids::kCommentText, EM_LIMITTEXT, supplement::kMaxCommentLength, 0);
    SetDlgItemText(dialog, ids::kCommentText, ctx->supplement.comment().c_str());
    const bool after = ctx->supplement.placement() == CommentPlacement::kAfterItems;
    CheckDlgButton(dialog, ids::kBeforeItems, after ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog, ids::kAfterItems, after ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  return AuxOkCancel(dialog, wParam, [&] {
    std::string text(supplement::kMaxCommentLength + 1, '\0');
    const int n = GetDlgItemText(dialog, ids::kCommentText, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n < 0 ? 0 : n));
    ctx->supplement.set_comment(text);
    ctx->supplement.set_placement(IsDlgButtonChecked(dialog, ids::kAfterItems) == BST_CHECKED
                                      ? CommentPlacement::kAfterItems
                                      : CommentPlacement::kBeforeItems);
    return true;
  });
}

// Adjust line item (202): this line's account and unit price.
BOOL JOURNAL_INVADJUSTPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  namespace ids = journal_ids;
  JournalContext* ctx = AuxParam<JournalContext>(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    ShowChosenAccount(dialog, ctx->item_account);
    SetDlgItemAmount(dialog, ids::kUnitPrice, ctx->item_price);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  if (ChosenAccountLeft(dialog, wParam, lParam)) return TRUE;
  return AuxOkCancel(dialog, wParam, [&] {
    const std::optional<std::string> account = TakeChosenAccount(dialog);
    if (!account) return false;
    ctx->item_account = *account;
    ctx->item_price = RoundToCents(GetDlgItemAmount(dialog, ids::kUnitPrice));
    return true;
  });
}
