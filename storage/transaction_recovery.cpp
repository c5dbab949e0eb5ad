/*
 * Rolls back the transaction recorded in a control file that was left behind. It reads the list of
 * files, opens and enlists each one, asks the user, and then hands the control block to
 * CurrentTransaction so that the ordinary abort request does the undo. Until that handover the
 * Recovery object owns the control block; it owns the position blocks throughout, while the
 * control block only points to them.
 */
#include "storage/transaction_recovery.h"

#include <memory>
#include <new>
#include <vector>

#include "foundation/messages.h"
#include "platform/win/message_box.h"
#include "storage/data_access.h"
#include "storage/recmgr.h"
#include "storage/transaction_log.h"

namespace zan {
namespace {

constexpr uint16_t kDataAccessMessageBase = 20000;

class Recovery {
 public:
  // Covers the exits that do not close the files themselves, such as a failed abort. After an
  // earlier close_files the list is empty and this does nothing.
  ~Recovery() { close_files(); }

  bool run() {
    auto& current = txn::CurrentTransaction();
    if (current) return false;
    control_.reset(new (std::nothrow) txn::TransactionControl);
    if (!control_) {
      ShowMessage(Msg(20301));
      return false;
    }
    txn::TransactionControl& t = *control_;
    t.path = txn::ControlFilePath();
    switch (txn::OpenControlFile(t)) {
      case txn::OpenControl::kOpened: break;
      case txn::OpenControl::kInUse:
        ShowMessage(Msg(21300));
        return false;
      case txn::OpenControl::kDamaged:
        return give_up(Msg(21301));
    }
    std::vector<txn::FileRecord> files;
    if (!txn::ReadFileRecords(t, &files)) return give_up(Msg(21301));
    (void)txn::CloseFileParts(t);  // only read: nothing to write back
    for (const txn::FileRecord& file : files) {
      if (!open_file(file)) return false;
    }
    // All files are open by now but none has been changed, so a refusal can keep the log for a
    // later attempt.
    if (ShowMessage(Msg(21302)) != IDOK) return give_up(Msg(21300));
    // Ownership moves before the abort request, and control_ is null afterwards.
    current = std::move(control_);
    PositionBlock scratch;
    if (RECMGR(kOpAbortTransaction, scratch, nullptr, 0, 0) != kStatusSuccess) {
      // Abort kept the control file and released the files; they are closed below.
      ShowMessage(Msg(21301));
      return false;
    }
    close_files();
    return true;
  }

 private:
  bool open_file(const txn::FileRecord& file) {
    auto block = std::unique_ptr<PositionBlock>(new (std::nothrow) PositionBlock);
    if (!block) {
      ShowMessage(Msg(20301));
      give_up();
      return false;
    }
    txn::TransactionControl& t = *control_;
    // ReadFileRecords has limited the number to 1 to 32, so the index is in range; an entry
    // already taken means the list is damaged.
    if (!SetFileName(*block, file.path) || t.blocks[file.number] != nullptr) {
      give_up(Msg(21301));
      return false;
    }
    // Enlisted already, so that Open does not refuse it for the control file.
    block->in_transaction = 1;
    uint8_t identity[2] = {1, 0};
    const uint16_t status = RECMGR(kOpOpen, *block, identity, 2, kOpenExclusive);
    if (status != kStatusSuccess) {
      block->in_transaction = 0;
      // A status of 12, for example, shows message 20012.
      ShowMessage(MessageNumber{static_cast<uint16_t>(kDataAccessMessageBase + status)});
      give_up();
      return false;
    }
    block->transaction_file_number = file.number;
    // The before-image buffer must hold the largest image: 5000 bytes for variable-length records,
    // else the fixed record length.
    const bool variable = GetLe16(block->spec.data() + file_spec::kFileFlags) == 1;
    block->before_image.assign(
        variable ? txn::kMaxImage : GetLe16(block->spec.data() + file_spec::kRecordLength), 0);
    // The raw pointer stays valid when the unique_ptr moves into blocks_, since the block itself
    // does not move.
    t.blocks[file.number] = block.get();
    // Keeps the highest number rather than a count: files 1 and 3 give 3.
    t.enlisted = std::max<uint16_t>(t.enlisted, file.number);
    blocks_.push_back(std::move(block));
    return true;
  }

  bool give_up(MessageNumber message) {
    ShowMessage(message);
    give_up();
    return false;
  }

  void give_up() {
    close_files();
    if (control_) (void)txn::CloseControlFile(*control_, txn::ControlFileEnd::kKeep);
  }

  void close_files() {
    for (auto& block : blocks_) {
      // Skips a block whose file is already closed.
      if (block->file == pf::kNoFile) continue;
      // Cleared first, so that the close request sees a block that is no longer enlisted.
      block->in_transaction = 0;
      block->transaction_file_number = 0;
      block->before_image.clear();
      (void)RECMGR(kOpClose, *block, nullptr, 0, 0);
    }
    blocks_.clear();
  }

  std::unique_ptr<txn::TransactionControl> control_;
  std::vector<std::unique_ptr<PositionBlock>> blocks_;
};

}  // namespace

bool RecoverInterruptedTransaction() { return Recovery().run(); }

void InstallTransactionRecovery() {
  // One installed before (a test's own) stays.
  TransactionRecovery previous = SetTransactionRecovery(RecoverInterruptedTransaction);
  if (previous) (void)SetTransactionRecovery(std::move(previous));
}

}  // namespace zan
