// OPT: the options that hold for every company, and the data path.
//
// The data path ("DATAPATH", default "\ZAN") and the shared-access switch ("Share",
// default "Yes"; "NO" in any case is single user, written "Yes" or "No") live in the
// profile section "ZAN". The rest is the one record, key 0, of OPTIONS.DAT in the data
// path: a keyed file of record length 493, page size 1024, one key over bytes 1-2
// (unsigned integer).
//
// Options record (493 bytes)
// | Offset | Size | Field                                                             |
// |--------|------|-------------------------------------------------------------------|
// | 0      | 2    | key, 0                                                            |
// | 2      | 1    | force printing of the journals each period (0/1)                  |
// | 3      | 1    | force printing of the general ledger each period (0/1)            |
// | 4      | 1    | force printing of the yearly general ledger each fiscal year      |
// | 5      | 1    | force printing of the W-2 forms each year                         |
// | 6      | 1    | force printing of the 1099 forms each year                        |
// | 7      | 75   | zero                                                              |
// | 82     | 1    | warn if a data record was changed but not saved yet (0/1)         |
// | 83     | 1    | journal entries to purge: 0 in the year being closed, 1 previous  |
// | 84     | 79   | zero                                                              |
// | 163    | 250  | standard fonts 1..5, 50 bytes each (logical-font layout; an empty |
// |        |      | face name: the computer decides)                                  |
// | 413    | 80   | zero                                                              |
//
// A new record has the five forcing flags, the warning flag and the purge choice 1, the
// rest 0.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

namespace zan {

namespace options_record {
constexpr int kSize = 493;
constexpr int kKey = 0;
constexpr int kForceJournals = 2;
constexpr int kForceLedger = 3;
constexpr int kForceYearlyLedger = 4;
constexpr int kForceW2 = 5;
constexpr int kForce1099 = 6;
constexpr int kWarnUnsaved = 82;
constexpr int kPurgeChoice = 83;
constexpr int kFonts = 163;
constexpr int kFontSize = 50;
constexpr int kFontCount = 5;
constexpr int kTail = 413;
static_assert(kFonts + kFontCount * kFontSize == kTail);
static_assert(kTail + 80 == kSize);
}  // namespace options_record

constexpr uint8_t kPurgeInYearClosed = 0;
constexpr uint8_t kPurgeInPreviousYear = 1;

using OptionsRecord = std::array<uint8_t, options_record::kSize>;

// The record as loaded at start-up; it stays in memory (the report engine reads its fonts,
// closing its forcing flags and purge choice, the dialog driver its warning flag).
OptionsRecord& Options();
// A new record: forcing flags, warning flag and purge choice 1, the rest 0.
OptionsRecord DefaultOptions();

// The data path from the profile, with the current drive in front when it names none.
std::string DataPath();
// A path without ":" gets the current drive letter and ":" in front.
std::string WithDrive(std::string_view path);
// "Share" read as the record manager reads it: anything but "NO" (in any case) is shared.
bool ShareSetting();

enum class OptionsLock : uint8_t { kRelease, kKeepForUpdate };

// LoadOptions: with the data path as current directory for the duration, opens
// OPTIONS.DAT and reads its record into Options(); a missing file is created with the
// default record (failure: 5202). A file of the old format (status 30) shows 5204 and
// loading fails. With kKeepForUpdate the record is read locked and the file stays open
// for SaveOptions or ReleaseOptions.
[[nodiscard]] bool LoadOptions(OptionsLock lock);
// Writes Options() back into the record kept by LoadOptions(kKeepForUpdate), then closes.
[[nodiscard]] bool SaveOptions();
// Unlocks and closes the file kept by LoadOptions(kKeepForUpdate).
void ReleaseOptions();

// CheckDataPath (start-up, before any company is opened): repeats until the data path
// exists (else 5201) and holds HELP.DAT (else 5200), each followed by dialog 154; false
// when the user cancels that dialog.
[[nodiscard]] bool CheckDataPath(HINSTANCE instance, HWND owner);

// The global options dialog 193 (File / Options..., the defaults chooser): true when OK
// stored the options.
bool RunGlobalOptions(HINSTANCE instance, HWND owner);

// Dialog procedures: 154 "System wide options" and 193 "Global Options".
BOOL OPT_SETDEFAULTS(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL OPT_OPTIONDRIVER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Dialog numbers and control ids.
constexpr int kDataPathDialog = 154;
constexpr int kDataPathEdit = 101;
constexpr int kDataPathLength = 79;

constexpr int kGlobalOptionsDialog = 193;
constexpr int kOptForceJournals = 101;
constexpr int kOptForceLedger = 102;
constexpr int kOptForceYearlyLedger = 103;
constexpr int kOptForceW2 = 104;
constexpr int kOptForce1099 = 105;
constexpr int kOptPurgeInYearClosed = 106;
constexpr int kOptPurgeInPreviousYear = 107;
constexpr int kOptSharedAccess = 108;
constexpr int kOptSingleUser = 109;
constexpr int kOptWarnUnsaved = 110;
constexpr int kOptFonts = 111;

}  // namespace zan
