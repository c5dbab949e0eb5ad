// The questions around posting: the confirmation before a run (post one, post all) and
// the offer before a report. Both boxes carry the question icon; their texts are built
// from several table texts, so they are shown as literals with the style given here.
#include "foundation/amounts.h"
#include "foundation/messages.h"
#include "journal/posting.h"

namespace zan {

namespace {

constexpr UINT kConfirmStyle = MB_YESNO | MB_ICONQUESTION;
// Cancel is needed here because No already has a meaning of its own: the report goes on with the
// entries left unposted, while Cancel stops the report too.
constexpr UINT kOfferStyle = MB_YESNOCANCEL | MB_ICONQUESTION;

// The first text with the single journal's title, or the list text for several.
std::string lead_text(const JournalSelection& selection, MessageNumber one, MessageNumber several) {
  // Only a count of exactly one takes the single-journal text; an empty selection would fall
  // through to the list text with no titles in it.
  if (selection.count() == 1) {
    std::string text = LoadText(one);
    PutText(text, JournalTitleList(selection));
    return text;
  }
  return LoadText(several) + JournalTitleList(selection) + ".  ";
}

// The journals of a report group whose flag of unposted entries is set.
JournalSelection candidates(const GeneralRecord& ledger, PostingGroup group) {
  JournalSelection in_group;
  switch (group) {
    case PostingGroup::kNone:
      break;
    case PostingGroup::kReceivables:
      in_group.add(JournalKind::kCashReceipts);
      in_group.add(JournalKind::kSales);
      break;
    case PostingGroup::kPayables:
      in_group.add(JournalKind::kCashDisbursements);
      in_group.add(JournalKind::kPurchase);
      break;
    case PostingGroup::kPayroll:
      in_group.add(JournalKind::kPayroll);
      break;
    case PostingGroup::kAll:
      in_group = JournalSelection::All();
      break;
  }
  // The group is narrowed to the journals whose current-period flag is set. For kNone the group is
  // empty, so the result is too, and the offer then lets the report go on without a question.
  JournalSelection waiting;
  for (int j = 0; j < kJournalKindCount; ++j) {
    const auto kind = static_cast<JournalKind>(j);
    if (in_group.has(kind) && ledger[ledger::CurrentPeriodUnposted(j)] != 0) waiting.add(kind);
  }
  return waiting;
}

}  // namespace

int JournalSelection::count() const {
  int n = 0;
  for (bool selected : kinds) n += selected ? 1 : 0;
  return n;
}

JournalSelection JournalSelection::One(JournalKind k) {
  JournalSelection s;
  s.add(k);
  return s;
}

JournalSelection JournalSelection::All() {
  JournalSelection s;
  s.kinds.fill(true);
  return s;
}

std::string JournalTitleList(const JournalSelection& selection) {
  std::string text;
  // Counts the titles still to come, which decides the separator after each one. With three
  // selected it falls to 2 (", "), 1 (" and ") and 0 (nothing); with two, only " and " is added.
  // An empty selection gives an empty string.
  int left = selection.count();
  for (int j = 0; j < kJournalKindCount; ++j) {
    if (!selection.kinds[static_cast<size_t>(j)]) continue;
    text += JournalTitle(static_cast<uint8_t>(j));
    --left;
    if (left > 1) text += ", ";
    if (left == 1) text += " and ";
  }
  return text;
}

bool ConfirmPosting(const GeneralRecord& ledger, const JournalSelection& selection) {
  // Balances are tested before the question is asked, and one journal out of balance refuses the
  // whole selection, not just itself. A balance of 0.004 passes as zero; 0.01 does not.
  for (int j = 0; j < kJournalKindCount; ++j) {
    if (!selection.kinds[static_cast<size_t>(j)]) continue;
    if (!IsZeroAmount(GetGeneralAmount(ledger, ledger::RunningBalance(j)))) {
      ShowMessageText(Msg(3009), JournalTitle(static_cast<uint8_t>(j)));
      return false;
    }
  }
  const bool one = selection.count() == 1;
  const std::string question = lead_text(selection, Msg(3004), Msg(3005)) + LoadText(Msg(3006)) +
                               LoadText(one ? Msg(3007) : Msg(3008));
  return ShowMessage(question, kConfirmStyle) == IDYES;
}

bool OfferPostingBeforeReport(HWND parent, PostingGroup group) {
  GeneralRecord ledger{};
  // A failed read counts as a refusal, so the caller must not start the report.
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  const JournalSelection waiting = candidates(ledger, group);
  if (waiting.count() == 0) return true;
  const bool one = waiting.count() == 1;
  const std::string question =
      lead_text(waiting, Msg(3000), Msg(3001)) + LoadText(one ? Msg(3002) : Msg(3003));
  switch (ShowMessage(question, kOfferStyle)) {
    case IDYES:
      // A Yes here leads to a second question. Answering No to that one returns false and stops
      // the report, unlike No to the first.
      return ConfirmPosting(ledger, waiting) && RunPosting(parent, waiting);
    case IDNO:
      return true;
    default:
      return false;
  }
}

bool PostCommandKind(uint16_t command, JournalKind* kind) {
  // Command order is not kind order (41 is kind 2, 42 is kind 0), so the kind can't be computed
  // from the number. For any other command, 40 included, *kind is left untouched.
  switch (command) {
    case 41: *kind = JournalKind::kCashDisbursements; return true;
    case 42: *kind = JournalKind::kGeneral; return true;
    case 43: *kind = JournalKind::kPurchase; return true;
    case 44: *kind = JournalKind::kCashReceipts; return true;
    case 45: *kind = JournalKind::kSales; return true;
    case 46: *kind = JournalKind::kPayroll; return true;
    default: return false;
  }
}

bool PostJournal(HWND parent, JournalKind kind) {
  GeneralRecord ledger{};
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  const JournalSelection selection = JournalSelection::One(kind);
  // The ledger copy serves only the confirmation; the run is given the selection alone.
  return ConfirmPosting(ledger, selection) && RunPosting(parent, selection);
}

bool PostAllJournals(HWND parent) {
  GeneralRecord ledger{};
  if (!ReadModuleDefaults(ledger, static_cast<uint16_t>(GeneralModule::kLedger))) return false;
  // All six are taken whatever their unposted flags say, so a running balance in any journal
  // refuses the run.
  const JournalSelection selection = JournalSelection::All();
  return ConfirmPosting(ledger, selection) && RunPosting(parent, selection);
}

}  // namespace zan
