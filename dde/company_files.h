// The company files of a request: opened for the request alone and closed after the
// reply, read quietly (a DDE request never shows a message box or ends the program; its
// failure is answered to the client as text).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "company/general_records.h"
#include "shell/app_state.h"
#include "storage/data_access.h"

namespace zan::dde {

// One file opened (shared, as the user's own work opens it) in the company directory for the life of the object.
class RequestFile {
 public:
  RequestFile(std::string_view topic, DataFile file);
  ~RequestFile();
  RequestFile(const RequestFile&) = delete;
  RequestFile& operator=(const RequestFile&) = delete;

  [[nodiscard]] bool is_open() const { return handle_ != kNoFileHandle; }
  [[nodiscard]] FileHandle handle() const { return handle_; }
  // The answer for the failure of the open or of the last call: busy, missing or invalid.
  [[nodiscard]] std::string FailureText() const;
  [[nodiscard]] uint16_t last_status() const;

 private:
  std::string name_;
  FileHandle handle_ = kNoFileHandle;
  uint16_t open_status_ = 0;
};

// Every data-access status is silent while one of these lives.
class QuietStatuses {
 public:
  QuietStatuses();
  ~QuietStatuses();
  QuietStatuses(const QuietStatuses&) = delete;
  QuietStatuses& operator=(const QuietStatuses&) = delete;
};

// The text for a failed open or read of `file_name` after the record manager's status.
[[nodiscard]] std::string FileFailureText(uint16_t status, std::string_view file_name);

// Reads GENERAL.DAT's record of `module` for the company, fresh for each request (the
// settings may change while a client lives). False with the failure's text.
[[nodiscard]] bool ReadGeneralRecord(std::string_view topic, GeneralModule module, GeneralRecord* record,
                                     std::string* failure);

}  // namespace zan::dde
