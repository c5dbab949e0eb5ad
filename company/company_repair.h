// Repair of a company: every data file of the current directory (a company's) is rebuilt
// from a copy of itself, so that its indexes are made afresh from the records alone.
//
// One pass over the files in this order, each finished before the next is touched:
//   GENERAL, CHART, CUSTOMER, VENDOR, LINEITEM, REPORT, EMPLOYEE, TAXTABLE, COMPANY,
//   SUPPJRNL, JOURNAL (JOURNAL brings its supplements along into a new SUPPJRNL.DAT).
// For one file NAME.DAT:
//   1. NAME.PRE is deleted; NAME.DAT is renamed to NAME.OLD. An NAME.OLD already there
//      (kept by an earlier repair that went wrong, perhaps the only copy of a damaged
//      original) is never deleted: it becomes the first free NAME.O01 .. NAME.O99, and
//      with all of those taken the file is not rebuilt (message 5133).
//   2. An empty NAME.DAT is made with the file's own file specification.
//   3. NAME.OLD is read in physical order and every record is inserted into NAME.DAT,
//      account, party and item numbers with their outer blanks turned into "!". A record
//      the new file refuses (a duplicate key) is reported and skipped.
//      When the record manager cannot open NAME.OLD or read it whole (storage/
//      keyed_file_check.h ReadsWhole), its records are salvaged from its bytes instead
//      (storage/record_salvage.h) and the counts found, salvaged and skipped as damaged
//      are shown in the progress box and at the end (5130, 5131, 5132); NAME.OLD stays.
//   4. NAME.OLD is deleted only when the whole pass has gone well so far.
// Before the first file, a run interrupted in this directory (DONOTUSE.TRN) is rolled
// back; a file another program copy has open stops the pass before it is moved; a
// file's pre-images left by an operation cut short are put back before the
// file is moved aside: the copy that is read is always a whole file.
// Two flags run through the pass: error (a message was shown, the .OLD copies stay) and
// abort (the user pressed Cancel in the progress box or a message; no later file is
// touched). The progress box shows message 5100 per file; its bar spans that file.
//
// Journal entries keep nothing of their old key but the kind: each gets the period of
// its date (from the general-ledger record of the rebuilt GENERAL.DAT) and the next
// sequence number of its kind and period, and its supplement, if any, follows it.
#pragma once
#include <cstdint>

#include "platform/win/win_types.h"

namespace zan {

// How a pass ended: every file rebuilt and its .OLD copy removed; some file reported a
// problem (its .OLD copy stays); the user stopped the pass; or nothing was touched
// because a run interrupted in this directory could not be rolled back first.
enum class RepairResult : uint8_t { kRebuilt, kErrors, kAborted, kNotStarted };

// File / Repair... (command 4): closes the open company (asking first), lets the user
// choose a company, rebuilds its files and makes the data path current again. No company
// is open afterwards.
void RepairCompany();

// Rebuilds every file of the current directory; `owner` owns the progress box (0 for
// none), which is closed when the pass ends.
RepairResult RebuildCompanyFiles(HWND owner);

// Rebuilds JOURNAL.DAT and SUPPJRNL.DAT alone, as the pass above does (after the period
// table changed, so that every entry gets the period of its date).
RepairResult RebuildJournalFiles(HWND owner);

// Blank replacement in a key field of `capacity` bytes. The text is what lies before the
// first NUL (the whole field when there is none): its blanks before the first non-blank
// character and after the last one become "!", and every byte after the text becomes
// NUL. An all-blank text of n characters becomes n "!"; an empty text stays empty.
void ReplaceKeyBlanks(uint8_t* key, int capacity);

}  // namespace zan
