// The journal report (Display / Print Journals, commands 52 and 72): one journal's
// entries of the current period in key-0 order, posted or not (the open invoices that
// posting made from prepayments left out), with debit and credit columns, totals by
// reference and grand totals. Printing it to its end marks the journal printed for the
// period (its period-mask bit cleared), which the closing checks rely on.
//
// Chooser 252 (Display) / 262 (Print), items 310..315: the journals of kinds 2, 0, 4, 1,
// 3, 5. The choice stored for Multiple reports is the item's message number (4 bytes).
#pragma once
#include "journal/journal_records.h"
#include "report/report_params.h"

namespace zan {

constexpr uint16_t kJournalsDisplayTitle = 252;
constexpr uint16_t kJournalsPrintTitle = 262;
constexpr uint16_t kFirstJournalItem = 310;

void RunJournalReports(HWND owner, Destination destination, ReportParams* params);

// The report of one journal; how it ended (kCancelled also when there was nothing to list).
ReportOutcome PrintJournal(HWND owner, Destination destination, JournalKind kind);

// The kind of chooser item 310..315, false for any other number.
[[nodiscard]] bool JournalOfItem(uint32_t item, JournalKind* kind);

}  // namespace zan
