// Transactions, closing every file and the initialisation of the data-access layer.
//
// The transaction ops use a temporary position block (its name is empty, so messages
// name no file) and a 2-byte scratch buffer, as the record manager takes no block or
// data for them.
#include <cctype>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/profile.h"
#include "storage/data_access.h"
#include "storage/shared_access.h"
#include "storage/data_access_internal.h"
#include "storage/data_access_status.h"
#include "storage/page_lock.h"
#include "storage/recmgr.h"
#include "storage/transaction_log.h"

namespace zan {

using namespace data_access_detail;

namespace {

// Until the lock and transaction layer installs the full recovery (reading the log of
// the transaction control file and rolling it back), an interrupted transaction's file
// is found and reported, never touched.
bool own_recovery() {
  // 37 without the file: a transaction of this program copy is still open.
  if (!dos::FileExists(kTransactionFileName)) return false;
  dos::DosHandle file = 0;
  if (dos::Open(kTransactionFileName, dos::kOpenReadWriteDenyAll, &file) != dos::DosError::kOk) {
    ShowMessage(Msg(21300));  // another program copy is running its transaction
    return false;
  }
  (void)dos::Close(file);
  ShowMessage(Msg(21301));
  return false;
}

TransactionRecovery& recovery() {
  static TransactionRecovery installed;
  return installed;
}

bool run_recovery() { return recovery() ? recovery()() : own_recovery(); }

uint16_t transaction_call(uint16_t op) {
  PositionBlock block;
  uint8_t scratch[2] = {};
  return CallWithBlock(op, block, scratch, 0);
}

bool g_cleanup_registered = false;

}  // namespace

TransactionRecovery SetTransactionRecovery(TransactionRecovery replacement) {
  TransactionRecovery previous = std::move(recovery());
  recovery() = std::move(replacement);
  return previous;
}

bool DbBeginTransaction() {
  uint16_t status = transaction_call(kOpBeginTransaction);
  if (status == kStatusTransactionFileExists && run_recovery()) {
    status = transaction_call(kOpBeginTransaction);
  }
  return status == kStatusSuccess;
}

bool DbEndTransaction() { return transaction_call(kOpEndTransaction) == kStatusSuccess; }

bool DbAbortTransaction() { return transaction_call(kOpAbortTransaction) == kStatusSuccess; }

void DbCloseAllFiles() {
  // Status 39 (no transaction open) is silent.
  (void)transaction_call(kOpAbortTransaction);
  std::vector<FileHandle> handles;
  const OpenFileTable& table = OpenFiles();
  for (int n = 1; n <= OpenFileTable::kSlots; ++n) {
    const OpenFileSlot& slot = table.slot(n);
    if (slot.file == 0) continue;
    // Only files opened through this layer: their identity is a handle of ours.
    const FileHandle handle = slot.caller_identity;
    if (BlockOf(handle) == slot.block && slot.block != nullptr) handles.push_back(handle);
  }
  for (FileHandle handle : handles) DbClose(&handle);
}

void DbInitialise() {
  DbCloseAllFiles();
  ResetOpenState();
  LoadStorageSettings();  // "Share" and "CommitToDisk" of the profile
  if (!g_cleanup_registered) {
    g_cleanup_registered = true;
    AddFatalCleanup([] {
      SetStatusesSilent(true);
      DbCloseAllFiles();
      SetStatusesSilent(false);
    });
  }
}

bool DbTransactionActive() { return static_cast<bool>(txn::CurrentTransaction()); }

}  // namespace zan
