// The lists. Customer and vendor lines are 106 characters: ID (9) 0, name (31) 10,
// contact (21) 42, phone or other information (21) 64, resale or social security number
// (21) 86. Line item lines are 59: ID (9) 0, description (31) 10, unit price (13) 41,
// taxable "Yes"/"No" (4) 55.
#include "arap/party_lists.h"

#include "arap/party_walk.h"
#include "arap/report_line.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "company/party_terms.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"

namespace zan::arap {

namespace {

// The last field starts at column 86 and is given 21 characters, one more than the line has left,
// so ReportLine::Text cuts it to 20 (106 - 86).
constexpr int kWidth = 106;
constexpr int kItemWidth = 59;
constexpr int kReservedLines = 8;

// The bound guards the table: a type byte of 5 or more gives an empty name, and the vendor line
// then shows the bare label "1099 Type : ".
const char* type_1099_name(uint8_t type) {
  static constexpr const char* kNames[] = {"None", "Interest", "Misc", "Rent", "Dividend"};
  return type < 5 ? kNames[type] : "";
}

// Adds one line for a party in the brief list; in the full list three lines, a fourth when the
// third address line is filled, then a blank one. False as soon as a line is refused, which ends
// the caller's loop.
bool party_lines(ReportHandle report, const SideDescription& side, const StandardTerms& standard, bool full,
                 const uint8_t* r) {
  auto text = [&](int offset, int size) { return RecordText(r, offset, size); };
  ReportLine first(kWidth);
  first.Text(0, 9, text(party::kNumber, kPartyNumberSize)).Text(10, 31, text(party::kName, kPartyNameSize));
  first.Text(42, 21, text(party::kContact, party::kShortTextSize));
  first.Text(86, 21, text(party::kResale, party::kShortTextSize));
  if (!full) {
    first.Text(64, 21, text(party::kPhone, party::kShortTextSize));
    return AddTextLine(report, first.str());
  }
  first.Text(64, 21, "Date Added: " + ShortDateText(LoadDate(r + party::kDateAdded)));
  ReportLine second(kWidth);
  second.Text(10, 31, text(party::kAddress1, party::kAddressSize)).Text(42, 21, text(party::kPhone, party::kShortTextSize));
  // The side decides which offset may be read: the tax rate belongs to the customer record, the
  // 1099 type to the vendor record.
  if (side.side == Side::kReceivables) {
    second.Text(64, 21, "Tax Rate  : " + TrimmedAmountDigits(LoadAmount(r + customer::kSalesTax), AmountStyle::kSigned) + "%");
  } else {
    second.Text(64, 21, std::string("1099 Type : ") + type_1099_name(r[vendor::k1099Type]));
  }
  ReportLine third(kWidth);
  third.Text(10, 31, text(party::kAddress1 + party::kAddressSize, party::kAddressSize)).Text(64, "Terms:");
  // A party flagged for the standard terms shows those of the module defaults, whatever its own
  // record holds. The 35 characters from column 71 reach exactly to the end of the line.
  third.Text(71, 35, r[party::kUseStandard] != 0
                         ? TermsText(standard.net_days, standard.discount_days, standard.discount_percent)
                         : TermsText(r));
  bool going = AddTextLine(report, first.str()) && AddTextLine(report, second.str()) && AddTextLine(report, third.str());
  // The address lines lie one after another in the record, each kAddressSize long, so the third
  // starts two sizes after the first.
  const std::string line3 = text(party::kAddress1 + 2 * party::kAddressSize, party::kAddressSize);
  if (going && !line3.empty()) going = AddTextLine(report, ReportLine(kWidth).Text(10, 31, line3).str());
  return going && AddTextLine(report, RuleLine(kWidth, ' ')) && KeepLines(report, 4);
}

}  // namespace

ReportOutcome PrintPartyList(HWND owner, Destination destination, const SideDescription& side,
                             const ListParams& params) {
  GeneralRecord defaults{};
  if (!ReadModuleDefaults(defaults, static_cast<uint16_t>(side.defaults))) return ReportOutcome::kCancelled;
  const StandardTerms standard = GetStandardTerms(defaults, side.standard_terms);
  ReportFile parties;
  if (!parties.Open(DataFileName(side.party_file))) return ReportOutcome::kCancelled;
  // An empty start and an open end take in the whole file; only the order comes from the
  // parameters.
  PartyWalk walk(side, parties.handle(), params.order, "", kOpenEnd);
  // The first party is read before the report begins, so that an empty file gives a message and no
  // report. After a failed read no second message is added, as the data-access layer has shown
  // one.
  if (!walk.Next()) {
    if (!walk.failed()) ShowMessage(Msg(side.empty_range));
    return ReportOutcome::kCancelled;
  }
  // Held to 32,767 before the cast: a file of 40,000 records passes 32,767.
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(parties.handle()), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, kReservedLines, side.list_message, count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  const bool full = params.full != 0;
  ReportLine headings(kWidth);
  headings.Text(0, 9, side.list_id).Text(10, 31, full ? side.list_name_full : side.list_name_brief);
  headings.Text(42, 21, full ? "Contact and Phone #" : "Contact");
  headings.Text(64, 21, full ? "Other Information" : "Phone Number").Text(86, 21, side.list_last_column);
  bool going = StartHeader(report) && AddHeaderText(report, headings.str()) && AddHeaderText(report, RuleLine(kWidth));
  // The walk already stands on the first party, hence the test at the bottom. Once going is false,
  // neither another line nor another read is tried.
  do {
    going = going && party_lines(report, side, standard, full, walk.record().data()) && !ReportCancelled(report);
  } while (going && walk.Next());
  // Reached after a cancel or a refused line as well, so that a report once begun is also ended.
  return EndReport(report);
}

ReportOutcome PrintLineItemList(HWND owner, Destination destination) {
  ReportFile items;
  if (!items.Open(DataFileName(DataFile::kLineItem))) return ReportOutcome::kCancelled;
  std::vector<uint8_t> r(kLineItemRecordSize);
  if (!DbGet(items.handle(), GetOp::kFirst, kNoLock, 0, r)) {
    ShowMessage(Msg(3701));
    return ReportOutcome::kCancelled;
  }
  const auto count = static_cast<int>(std::min<uint32_t>(DbRecordCount(items.handle()), 0x7FFF));
  const ReportHandle report = BeginReport(owner, destination, kReservedLines, 348, count, 0);
  if (report == 0) return ReportOutcome::kCancelled;
  ReportLine headings(kItemWidth);
  headings.Text(0, 9, "Item ID").Text(10, 31, "Line Item Description");
  headings.Text(41, 13, "Unit Price", Align::kRight).Text(55, 4, "Tax");
  bool going = StartHeader(report) && AddHeaderText(report, headings.str()) && AddHeaderText(report, RuleLine(kItemWidth));
  // The buffer already holds the first item, and the kNext get overwrites it, so a line must be
  // built before the next read.
  do {
    ReportLine line(kItemWidth);
    line.Text(0, 9, RecordText(r.data(), line_item::kNumber, kLineItemNumberSize));
    line.Text(10, 31, RecordText(r.data(), line_item::kDescription, line_item::kDescriptionSize));
    line.Amount(41, 13, LoadAmount(r.data() + line_item::kUnitPrice));
    line.Text(55, 4, r[line_item::kTaxable] != 0 ? "Yes" : "No");
    going = going && AddTextLine(report, line.str()) && !ReportCancelled(report);
  } while (going && DbGet(items.handle(), GetOp::kNext, kNoLock, 0, r));
  return EndReport(report);
}

}  // namespace zan::arap
