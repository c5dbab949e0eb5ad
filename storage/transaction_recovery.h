// Recovery of a transaction a crashed program copy left behind (its control file
// "DONOTUSE.TRN" in the current directory): called by the data-access layer when Begin
// Transaction answers 37, and by `zantrel-db call` as `recover`.
//
//   1. A transaction of this copy is open: false.
//   2. The control file cannot be opened exclusive (another copy is running its
//      transaction): message 21300, false.
//   3. Its parts cannot be opened: message 21301, false.
//   4. Every file of part 1 is opened exclusive, in file number order, and enlisted
//      under its number; a failing open shows the message 20000 + its status, false.
//   5. Message 21302 asks to abort. OK: the log is undone (a failure: 21301, false), the
//      control file deleted and every file closed: true. Otherwise 21300, false.
// Whenever it answers false after step 2, the files are closed and the control file is
// closed but kept. An undo interrupted by another crash is finished by the next call.
#pragma once

namespace zan {

[[nodiscard]] bool RecoverInterruptedTransaction();

// Makes it the recovery the data-access layer runs when Begin Transaction answers 37
// (the record manager does it on its first Begin; a recovery installed before stays).
void InstallTransactionRecovery();

}  // namespace zan
