#include "arap/arap_reports.h"

#include "arap/aging_report.h"
#include "arap/party_ledger.h"
#include "arap/party_lists.h"
#include "arap/registers.h"
#include "company/periods.h"
#include "foundation/today.h"
#include "journal/posting.h"
#include "shell/zanmain.h"

namespace zan {

namespace arap {
namespace {

enum class Report : uint8_t { kAging, kRegister, kLedgers, kList, kLineItems, kNone };

struct Chooser {
  const SideDescription& side;
  uint16_t display_title, print_title, first_item;
  PostingGroup group;
};

const Chooser& ChooserOf(Side s) {
  static const Chooser ar{Receivables(), 255, 265, 344, PostingGroup::kReceivables};
  static const Chooser ap{Payables(), 254, 264, 333, PostingGroup::kPayables};
  return s == Side::kReceivables ? ar : ap;
}

Report ReportOf(const Chooser& c, uint16_t item) {
  const int n = item - c.first_item;
  if (n < 0 || n > 4) return Report::kNone;
  if (n == 4 && c.side.side != Side::kReceivables) return Report::kNone;
  return static_cast<Report>(n);
}

// The parameters last used in this run, one set per side and report.
struct LastUsed {
  AgingParams aging;
  RegisterParams registers;
  LedgerParams ledgers;
  ListParams list;
  bool dated = false;
};

LastUsed& Last(Side s) {
  static LastUsed ar, ap;
  LastUsed& last = s == Side::kReceivables ? ar : ap;
  if (!last.dated) {
    last.dated = true;
    last.aging.date_of_report = Today();
    last.ledgers.date_of_report = Today();
    SetEndId(last.aging.end, "");
    SetEndId(last.ledgers.end, "");
  }
  return last;
}

// The ledger dialog opens with the earliest date at the first date of the current
// period; without the general-ledger record (5502 shown) it is not shown.
bool ask_ledgers(HWND owner, Destination destination, const SideDescription& side, LedgerParams* p) {
  GeneralRecord ledger{};
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  p->earliest = PeriodFirstDate(ledger, CurrentPeriod(ledger));
  p->order = Order::kById;
  return AskLedgerParams(owner, destination, side, p);
}

// Asks the report's parameters into `last` and, in mode 2, stores them in the block.
bool ask(HWND owner, Destination destination, const Chooser& c, Report report, uint16_t item, LastUsed& last,
         ReportParams& block) {
  const SideDescription& side = c.side;
  const Register which = side.side == Side::kReceivables ? Register::kInvoices : Register::kChecks;
  bool ok = false;
  switch (report) {
    case Report::kAging:
      ok = AskAgingParams(owner, destination, side, &last.aging);
      if (ok) StoreChoice(block, item, last.aging);
      break;
    case Report::kRegister:
      ok = AskRegisterParams(owner, destination, which, &last.registers);
      if (ok) StoreChoice(block, item, last.registers);
      break;
    case Report::kLedgers:
      ok = ask_ledgers(owner, destination, side, &last.ledgers);
      if (ok) StoreChoice(block, item, last.ledgers);
      break;
    case Report::kList:
      ok = AskListParams(owner, destination, side, &last.list);
      if (ok) StoreChoice(block, item, last.list);
      break;
    case Report::kLineItems:
      ok = true;
      StoreChoice(block, item, uint8_t{0});
      break;
    case Report::kNone:
      break;
  }
  return ok;
}

// The aging and the registers read what posting leaves in the ledgers: they first offer
// to post the side's journals (false: the user cancelled, or the posting failed).
bool offer_posting(HWND owner, const Chooser& c, Report report) {
  if (report != Report::kAging && report != Report::kRegister) return true;
  return OfferPostingBeforeReport(owner, c.group);
}

void produce(HWND owner, Destination destination, const Chooser& c, Report report, const ReportParams& block) {
  const SideDescription& side = c.side;
  switch (report) {
    case Report::kAging:
      if (AgingParams p; LoadChoice(block, &p)) (void)PrintAging(owner, destination, side, p);
      break;
    case Report::kRegister:
      if (RegisterParams p; LoadChoice(block, &p)) {
        if (side.side == Side::kReceivables) {
          (void)PrintInvoiceRegister(owner, destination, p);
        } else {
          (void)PrintCheckRegister(owner, destination, PayablesCheckRegister(destination), p);
        }
      }
      break;
    case Report::kLedgers:
      if (LedgerParams p; LoadChoice(block, &p)) (void)PrintLedgers(owner, destination, side, p);
      break;
    case Report::kList:
      if (ListParams p; LoadChoice(block, &p)) (void)PrintPartyList(owner, destination, side, p);
      break;
    case Report::kLineItems:
      (void)PrintLineItemList(owner, destination);
      break;
    case Report::kNone:
      break;
  }
}

// One item's run under the mode protocol, the item known.
void run_item(HWND owner, Destination destination, const Chooser& c, uint16_t item, ReportParams& p) {
  const Report report = ReportOf(c, item);
  if (p.mode == ReportMode::kRun) {
    if (offer_posting(owner, c, report)) produce(owner, destination, c, report, p);
    return;
  }
  // Interactively the offer comes before the dialog, so that the user answers it before
  // choosing; a choice stored for later posts nothing now.
  if (p.mode == ReportMode::kInteractive && !offer_posting(owner, c, report)) return;
  ReportParams asked;
  if (!ask(owner, destination, c, report, item, Last(c.side.side), asked)) {
    if (p.mode == ReportMode::kChoose) p.length = 0;
    return;
  }
  if (p.mode == ReportMode::kChoose) {
    p.length = asked.length;
    p.choice = asked.choice;
    return;
  }
  produce(owner, destination, c, report, asked);
}

void run_side(HWND owner, Destination destination, Side s, ReportParams* params) {
  ReportParams interactive;
  ReportParams& p = params != nullptr ? *params : interactive;
  const Chooser& c = ChooserOf(s);
  uint16_t item = 0;
  if (p.mode == ReportMode::kRun) {
    item = StoredItem(p);
  } else {
    // Until the printed forms come, the Print chooser starts at the reports as well.
    item = ChooseSubmenu(owner, destination == Destination::kScreen ? c.display_title : c.print_title, c.first_item);
    if (item == 0) {
      if (p.mode == ReportMode::kChoose) p.length = 0;
      return;
    }
  }
  run_item(owner, destination, c, item, p);
}

}  // namespace
}  // namespace arap

void RunArReports(HWND owner, Destination destination, ReportParams* params) {
  arap::run_side(owner, destination, arap::Side::kReceivables, params);
}

void RunApReports(HWND owner, Destination destination, ReportParams* params) {
  arap::run_side(owner, destination, arap::Side::kPayables, params);
}

uint16_t PermanentListChoice(const ReportParams& params) {
  const uint16_t item = arap::StoredItem(params);
  return item >= kCustomerListItem && item <= kLineItemListItem ? item : 0;
}

void RunPermanentList(HWND owner, Destination destination, uint16_t item, ReportParams* params) {
  ReportParams interactive;
  ReportParams& p = params != nullptr ? *params : interactive;
  using arap::Side;
  const Side side = item == kVendorListItem ? Side::kPayables : Side::kReceivables;
  const arap::Chooser& c = arap::ChooserOf(side);
  // The permanent lists' items map onto the side's own list items.
  uint16_t own = 0;
  if (item == kCustomerListItem) own = 347;
  if (item == kVendorListItem) own = 336;
  if (item == kLineItemListItem) own = 348;
  if (own == 0) return;
  if (p.mode == ReportMode::kRun && arap::StoredItem(p) != item) return;
  arap::run_item(owner, destination, c, own, p);
  // The stored choice names the permanent lists' item, which the replay comes back with.
  if (p.mode == ReportMode::kChoose && p.length >= 2) std::memcpy(p.choice.data(), &item, 2);
}

}  // namespace zan
