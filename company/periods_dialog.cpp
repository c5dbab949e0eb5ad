// The period dates dialog 152 "Set up the basic general ledger dates" (DATEOPS).
//
// Controls: 5 number of periods, 22 the list of periods (super list box), 6 period,
// 7 from, 8 to (date controls) to edit one row, 42 "first period in which you will be
// entering data" (new company, after the fiscal closing) or 44 "current period"
// (maintain, after the calendar closing), 46 calendar year (editable for a new company
// and after the calendar closing only). After the calendar closing only 46 can be edited.
//
// The record is read for change when the dialog opens and written back when it ends:
// changed only by OK. OK runs every check that can keep the dialog open before it changes
// anything that lasts (the journal counters and the current period), so that a refusal
// leaves the company as it was.
#include <optional>

#include "company/company_repair.h"
#include "company/periods.h"
#include "company/periods_internal.h"
#include "foundation/date_items.h"
#include "foundation/messages.h"
#include "foundation/today.h"
#include "journal/closing_checks.h"
#include "journal/journal_records.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "report/opt.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"
#include "ui/controls.h"
#include "ui/dialog_driver.h"
#include "ui/dlgboxops.h"
#include "ui/superlb.h"

BOOL DATEOPS_DATECONTROLDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

namespace zan {

namespace {

using dateops::PeriodRow;
using dateops::PeriodRows;

constexpr int kPeriodDatesDialog = 152;
constexpr int kHelpButton = 4;
constexpr int kCountItem = 5;
constexpr int kRowItem = 6;
constexpr int kFromItem = 7;
constexpr int kToItem = 8;
constexpr int kListItem = 22;
constexpr int kFirstPeriodLabel = 41;
constexpr int kFirstPeriodItem = 42;
constexpr int kCurrentLabel = 43;
constexpr int kCurrentItem = 44;
constexpr int kYearLabel = 45;
constexpr int kYearItem = 46;

struct PeriodDialog {
  PeriodDatesMode mode = PeriodDatesMode::kMaintain;
  GeneralRecord ledger{};  // as read for change
  bool record_read = false;
  PeriodRows original{};
  int original_count = kDefaultPeriodsInYear;
  PeriodRows rows{};
  int count = kDefaultPeriodsInYear;
  int shown_current = kCurrentFirstPeriod;  // the row marked "*", 15..27
};

// The dialog is modal and never nested, so its state is one block for the time it runs.
PeriodDialog* g_dialog = nullptr;

bool new_company(const PeriodDialog& d) { return d.mode == PeriodDatesMode::kNewCompany; }

// Today as the program took it (at start-up and when the company was opened); from the
// clock when no date was taken yet.
Date today() { return IsValidDate(App().today) ? App().today : Today(); }

int period_item(const PeriodDialog& d) {
  return d.mode == PeriodDatesMode::kNewCompany || d.mode == PeriodDatesMode::kAfterFiscalClose
             ? kFirstPeriodItem
             : kCurrentItem;
}

// A plain number in an item, without any message; empty when it holds none.
std::optional<long> quiet_number(HWND dialog, int item) {
  const std::string text = TrimmedItemText(dialog, item, 6);
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

void fill_list(HWND dialog, const PeriodDialog& d) {
  const HWND list = GetDlgItem(dialog, kListItem);
  SendMessage(list, SLB_RESETCONTENT, 0, 0);
  for (int j = 1; j <= d.count; ++j) {
    const std::string line = dateops::PeriodRowText(
        j, d.rows[j - 1], j + kCurrentBroughtForward == d.shown_current);
    SendMessage(list, SLB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
}

void show_row(HWND dialog, const PeriodDialog& d, int j) {
  SetDlgItemInt(dialog, kRowItem, static_cast<UINT>(j), FALSE);
  SetDlgItemDate(dialog, kFromItem, d.rows[j - 1].first);
  SetDlgItemDate(dialog, kToItem, d.rows[j - 1].last);
}

// For a new company every change generates the rows after it; otherwise only rows whose
// dates are unusable are generated (at OK, or when more periods are asked for).
void regenerate(PeriodDialog& d, int edited_row) {
  const int unsound = dateops::FirstUnsoundRow(d.rows, d.count);
  int from = new_company(d) ? edited_row + 1 : -1;
  if (unsound >= 0 && (from < 0 || unsound < from)) from = unsound;
  if (from >= 0 && from < d.count) dateops::GenerateRows(d.rows, from, d.count);
}

std::optional<int> typed_row(HWND dialog, const PeriodDialog& d) {
  const std::optional<long> j = quiet_number(dialog, kRowItem);
  if (!j || *j < 1 || *j > d.count) return std::nullopt;
  return static_cast<int>(*j);
}

// The list and the edited row again after the rows changed (the row edited stays; when
// there are fewer rows now, the first is shown).
void refresh_rows(HWND dialog, const PeriodDialog& d) {
  fill_list(dialog, d);
  const std::optional<int> j = typed_row(dialog, d);
  show_row(dialog, d, j.value_or(1));
  SendMessage(GetDlgItem(dialog, kListItem), SLB_SETCURSEL, static_cast<WPARAM>(j.value_or(1)), 0);
}

void change_count(HWND dialog, PeriodDialog& d, int n) {
  if (n == d.count) return;
  for (int i = n; i < kMaxPeriodsInYear; ++i) d.rows[i] = PeriodRow{};
  d.count = n;
  regenerate(d, new_company(d) ? -1 : n);
  refresh_rows(dialog, d);
}

void on_count_left(HWND dialog, PeriodDialog& d) {
  const std::optional<long> n = quiet_number(dialog, kCountItem);
  if (n && *n >= 1 && *n <= kMaxPeriodsInYear) change_count(dialog, d, static_cast<int>(*n));
}

void on_row_left(HWND dialog, const PeriodDialog& d) {
  if (const std::optional<int> j = typed_row(dialog, d)) show_row(dialog, d, *j);
}

// For a new company a row's From date leads: the row is generated from it again (its To
// date follows, as the rows after it do), so that a fiscal year typed over the proposed one
// never keeps a last date from the proposal. A To date typed is kept.
void on_date_left(HWND dialog, PeriodDialog& d, int item) {
  const std::optional<int> j = typed_row(dialog, d);
  Date first{};
  Date last{};
  if (!j || !GetDlgItemDate(dialog, kFromItem, &first) || !GetDlgItemDate(dialog, kToItem, &last)) {
    return;
  }
  const PeriodRow row{first, last};
  PeriodRow& edited = d.rows[*j - 1];
  if (edited == row) return;
  const bool from_typed = item == kFromItem && !(edited.first == first);
  edited = row;
  if (new_company(d)) regenerate(d, from_typed ? *j - 2 : *j - 1);
  refresh_rows(dialog, d);
}

void on_current_left(HWND dialog, PeriodDialog& d) {
  const std::optional<long> j = quiet_number(dialog, period_item(d));
  if (!j || *j < 1 || *j > d.count) return;
  const int p = static_cast<int>(*j) + kCurrentBroughtForward;
  if (p == d.shown_current) return;
  d.shown_current = p;
  fill_list(dialog, d);
}

void on_list_selection(HWND dialog, const PeriodDialog& d) {
  const LRESULT line = SendMessage(GetDlgItem(dialog, kListItem), SLB_GETCURSEL, 0, 0);
  if (line >= 1 && line <= d.count) show_row(dialog, d, static_cast<int>(line));
}

void enable(HWND dialog, int item, bool on) { EnableWindow(GetDlgItem(dialog, item), on ? TRUE : FALSE); }

void init_dialog(HWND dialog, PeriodDialog& d) {
  d.count = PeriodCount(d.ledger);
  d.original_count = d.count;
  d.original = dateops::RowsOfLedger(d.ledger, d.count);
  d.rows = d.original;
  d.shown_current = CurrentPeriod(d.ledger);
  uint16_t calendar_year = PayrollYear(d.ledger);
  if (new_company(d)) {
    if (dateops::RowsAreInitialTable(d.rows)) {
      // The fiscal year that holds today, generated as any other start is, so that OK
      // stores what is shown.
      d.rows[0].first = dateops::ProposedYearStart(today());
      dateops::GenerateRows(d.rows, 0, d.count);
      calendar_year = d.rows[0].first.year;
    } else {
      regenerate(d, -1);
    }
  }
  SetDlgItemInt(dialog, kCountItem, static_cast<UINT>(d.count), FALSE);
  const bool first_period_shown = period_item(d) == kFirstPeriodItem;
  ShowItem(dialog, kFirstPeriodLabel, first_period_shown ? Visibility::kShown : Visibility::kHidden);
  ShowItem(dialog, kFirstPeriodItem, first_period_shown ? Visibility::kShown : Visibility::kHidden);
  ShowItem(dialog, kCurrentLabel, first_period_shown ? Visibility::kHidden : Visibility::kShown);
  ShowItem(dialog, kCurrentItem, first_period_shown ? Visibility::kHidden : Visibility::kShown);
  SetDlgItemInt(dialog, period_item(d), static_cast<UINT>(d.shown_current - kCurrentBroughtForward),
                FALSE);
  SetDlgItemInt(dialog, kYearItem, calendar_year, FALSE);
  const bool year_editable = new_company(d) || d.mode == PeriodDatesMode::kAfterCalendarClose;
  enable(dialog, kYearLabel, year_editable);
  enable(dialog, kYearItem, year_editable);
  fill_list(dialog, d);
  if (d.count >= 1) show_row(dialog, d, 1);
  if (d.mode == PeriodDatesMode::kAfterCalendarClose) {
    for (int item : {kCurrentItem, kCountItem, kRowItem, kFromItem, kToItem, kListItem}) {
      enable(dialog, item, false);
    }
    FocusAndSelectItem(dialog, kYearItem);
  } else {
    FocusAndSelectItem(dialog, kCountItem);
  }
}

bool dates_changed(const PeriodDialog& d) {
  if (d.count != d.original_count) return true;
  for (int i = 0; i < d.count; ++i) {
    if (!(d.rows[i] == d.original[i])) return true;
  }
  return false;
}

// The journals (by kind) and the general ledger must have been printed for every period
// before the new current one, when the options say so.
bool earlier_periods_printed(const GeneralRecord& ledger, int new_current) {
  const OptionsRecord& options = Options();
  const int last_j = new_current - kCurrentFirstPeriod;
  if (options[options_record::kForceJournals] != 0) {
    for (int kind = 0; kind < ledger::kJournalKinds; ++kind) {
      const uint16_t mask = GetGeneralWord(ledger, ledger::PeriodMask(kind));
      for (int j = 1; j <= last_j; ++j) {
        if ((mask & ledger::PeriodBit(j + kCurrentBroughtForward)) == 0) continue;
        std::string text = JournalTitle(static_cast<uint8_t>(kind)) + LoadText(Msg(2604));
        PutNumber(text, j);
        ShowMessage(text, MB_OK | MB_ICONINFORMATION);
        return false;
      }
    }
  }
  if (options[options_record::kForceLedger] != 0) {
    const uint16_t mask = GetGeneralWord(ledger, ledger::kPostedPeriods);
    for (int j = 1; j <= last_j; ++j) {
      if ((mask & ledger::PeriodBit(j + kCurrentBroughtForward)) != 0) {
        ShowMessageNumber(Msg(2602), j);
        return false;
      }
    }
  }
  return true;
}

bool after_year_closing(const PeriodDialog& d) {
  return d.mode == PeriodDatesMode::kAfterFiscalClose || d.mode == PeriodDatesMode::kAfterCalendarClose;
}

// After a year closing with new dates: every journal entry must move to the period of its
// date. The rebuild reads the table from GENERAL.DAT, so the record is written back first
// and then held again; the journal counters then start afresh (they are counted again by
// the unposted-entry check). False when the rebuild or holding the record again failed;
// the new table stays stored and the failure has been shown.
bool rebuild_journal(HWND dialog, PeriodDialog& d, GeneralRecord& work) {
  if (!WriteModuleDefaultsBack(work, RecordChanged::kChanged)) {
    d.record_read = false;
    return false;
  }
  const RepairResult rebuilt = RebuildJournalFiles(dialog);
  d.record_read = ReadModuleDefaultsForChange(d.ledger, static_cast<uint16_t>(GeneralModule::kLedger));
  if (!d.record_read || rebuilt != RepairResult::kRebuilt) return false;
  work = d.ledger;
  for (int j = 0; j < ledger::kJournalKinds; ++j) {
    PutGeneralWord(work, ledger::UnpostedEntries(j), 0);
    PutGeneralWord(work, ledger::PeriodMask(j), 0);
    work[ledger::CurrentPeriodUnposted(j)] = 0;
  }
  PutGeneralWord(work, ledger::kPostedPeriods, 0);
  return true;
}

// OK: true when the dialog may end with the record changed in d.ledger.
bool on_ok(HWND dialog, PeriodDialog& d) {
  const std::optional<long> n = ReadIntegerField(dialog, kCountItem, 1, kMaxPeriodsInYear);
  if (!n) return false;
  change_count(dialog, d, static_cast<int>(*n));

  const int unsound = dateops::FirstUnsoundRow(d.rows, d.count);
  if (unsound >= 0) {
    dateops::GenerateRows(d.rows, unsound, d.count);
    refresh_rows(dialog, d);
    ShowMessage(Msg(2601));
    return false;
  }
  const bool changed = dates_changed(d);
  if (changed && d.mode == PeriodDatesMode::kMaintain) {
    ShowMessage(LoadText(Msg(2605)), MB_OK);
    EndDialog(dialog, IDCANCEL);
    return false;
  }

  GeneralRecord work = d.ledger;
  PutGeneralWord(work, ledger::kPeriodCount, static_cast<uint16_t>(d.count));
  dateops::StoreRows(work, d.rows, d.count);

  const int item = period_item(d);
  const std::optional<long> j = ReadIntegerField(dialog, item, 1, d.count);
  if (!j) return false;
  const int new_current = static_cast<int>(*j) + kCurrentBroughtForward;
  const int stored_current = StoredCurrentPeriod(d.ledger);
  const bool current_changed = new_current != CurrentPeriod(d.ledger);

  if (d.mode == PeriodDatesMode::kMaintain && current_changed &&
      !ClosingChecks(d.ledger, ClosePeriodActionText())) {
    FocusAndSelectItem(dialog, item);
    return false;
  }
  // New dates after a year closing rebuild the journal and clear the masks checked here.
  const bool rebuilding = changed && after_year_closing(d);
  if (new_current > kCurrentFirstPeriod && !rebuilding && !earlier_periods_printed(d.ledger, new_current)) {
    FocusAndSelectItem(dialog, item);
    return false;
  }
  if (new_company(d) || stored_current < kCurrentFirstPeriod || stored_current > kCurrentLastPeriod) {
    dateops::DerivePriorYear(work, d.count);
  }
  if (new_company(d) || d.mode == PeriodDatesMode::kAfterCalendarClose) {
    const int low = PeriodFirstDate(work, kCurrentFirstPeriod).year;
    int high = PeriodLastDate(work, kCurrentBroughtForward + d.count).year;
    if (d.mode == PeriodDatesMode::kAfterCalendarClose) ++high;
    const std::optional<long> year = ReadIntegerField(dialog, kYearItem, low, high);
    if (!year) return false;
    PutGeneralWord(work, ledger::kPayrollYear, static_cast<uint16_t>(*year));
  }
  if (rebuilding && !rebuild_journal(dialog, d, work)) {
    EndDialog(dialog, IDCANCEL);
    return false;
  }
  if (current_changed || (changed && !new_company(d))) {
    PutGeneralWord(work, ledger::kCurrentPeriod, static_cast<uint16_t>(new_current));
    if (!CheckJournalsForUnpostedEntries(dialog, work)) return false;
  }
  d.ledger = work;
  return true;
}

void on_command(HWND dialog, PeriodDialog& d, WPARAM id, WORD code) {
  switch (id) {
    case IDOK:
      if (on_ok(dialog, d)) EndDialog(dialog, IDOK);
      return;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return;
    case kHelpButton:
      ShowHelp(dialog);
      return;
    case kListItem:
      if (code == SLN_SELCHANGE || code == SLN_DBLCLK) on_list_selection(dialog, d);
      return;
    default:
      break;
  }
  if (code != kEditLostFocus) return;
  switch (id) {
    case kCountItem: on_count_left(dialog, d); break;
    case kRowItem: on_row_left(dialog, d); break;
    case kFromItem:
    case kToItem: on_date_left(dialog, d, static_cast<int>(id)); break;
    case kFirstPeriodItem:
    case kCurrentItem: on_current_left(dialog, d); break;
    default: break;
  }
}

}  // namespace

bool RunPeriodDates(HWND parent, PeriodDatesMode mode) {
  PeriodDialog d;
  d.mode = mode;
  d.record_read = ReadModuleDefaultsForChange(d.ledger, static_cast<uint16_t>(GeneralModule::kLedger));
  if (!d.record_read) {
    (void)WriteModuleDefaultsBack(d.ledger, RecordChanged::kUnchanged);
    return false;
  }
  g_dialog = &d;
  const int answer = RunDialog(App().instance, kPeriodDatesDialog, parent, DATEOPS_DATECONTROLDRIVER, 0,
                               kHelpPeriodDates);
  g_dialog = nullptr;
  if (answer != IDOK || !d.record_read) {
    // Also after a failed journal rebuild: the record is no longer held (nothing to
    // write), or held again unchanged.
    if (d.record_read || GeneralFileOpen()) (void)WriteModuleDefaultsBack(d.ledger, RecordChanged::kUnchanged);
    return false;
  }
  return WriteModuleDefaultsBack(d.ledger, RecordChanged::kChanged);
}

bool RunPeriodSetupForNewCompany(HWND parent) { return RunPeriodDates(parent, PeriodDatesMode::kNewCompany); }

}  // namespace zan

BOOL DATEOPS_DATECONTROLDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  zan::PeriodDialog* d = zan::g_dialog;
  if (d == nullptr) return FALSE;
  switch (msg) {
    case WM_INITDIALOG:
      zan::init_dialog(dialog, *d);
      return FALSE;  // the focus was set
    case WM_COMMAND:
      zan::on_command(dialog, *d, wParam, HIWORD(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}
