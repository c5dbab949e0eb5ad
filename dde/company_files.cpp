#include "dde/company_files.h"

#include "dde/dde_internal.h"
#include "dde/item.h"
#include "storage/data_access_status.h"
#include "storage/recmgr_status.h"

namespace zan::dde {

QuietStatuses::QuietStatuses() { SetStatusesSilent(true); }
QuietStatuses::~QuietStatuses() { SetStatusesSilent(false); }

std::string FileFailureText(uint16_t status, std::string_view file_name) {
  switch (status) {
    case kStatusRecordLocked:
    case kStatusFileInUse:
    case kStatusTransactionActive:
      return ErrorText(kErrBusy, file_name);
    case kStatusFileNotFound:
      return ErrorText(kErrNotFound, file_name);
    default:
      return ErrorText(kErrInvalidFile, file_name);
  }
}

RequestFile::RequestFile(std::string_view topic, DataFile file) : name_(DataFileName(file)) {
  // A posting, closing or import of this program copy runs inside a transaction while
  // its progress box lets messages through: a request then must not read through the
  // transaction's files (it would see figures that may still be rolled back). It answers
  // busy and the client asks again after the run.
  if (DbTransactionActive()) {
    open_status_ = kStatusFileInUse;
    return;
  }
  const std::string path = CompanyDirectory(topic) + "\\" + name_;
  if (!DbOpen(&handle_, path, OpenMode::kShared)) open_status_ = DbLastOpenStatus();
}

RequestFile::~RequestFile() {
  if (handle_ != kNoFileHandle) DbClose(&handle_);
}

uint16_t RequestFile::last_status() const { return is_open() ? DbLastStatus(handle_) : open_status_; }

std::string RequestFile::FailureText() const { return FileFailureText(last_status(), name_); }

bool ReadGeneralRecord(std::string_view topic, GeneralModule module, GeneralRecord* record, std::string* failure) {
  RequestFile file(topic, DataFile::kGeneral);
  if (!file.is_open()) {
    *failure = file.FailureText();
    return false;
  }
  record->fill(0);
  PutGeneralWord(*record, general::kModule, static_cast<uint16_t>(module));
  if (!DbGet(file.handle(), GetOp::kEqual, kNoLock, 0, *record)) {
    *failure = file.FailureText();
    return false;
  }
  return true;
}

}  // namespace zan::dde
