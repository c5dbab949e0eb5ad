// The status table of the data-access layer: what the user sees for each status of the
// record manager, and whether the call is tried again.
#pragma once
#include <cstdint>
#include <string_view>

namespace zan {

enum class StatusHandling : uint8_t {
  kSilent,          // the caller decides
  kMessage,         // the status's message, no retry
  kRetry,           // the status's message with Retry and Cancel
  kRetryDiskSpace,  // the status's message, then 20103 with Retry and Cancel
  kHandleTable,     // message 20087
  kFatal,           // 20102, the support message, every file closed, exit code 1
};

[[nodiscard]] StatusHandling HandlingOf(uint16_t status);

enum class StatusReaction : uint8_t { kDone, kRetry };

// Shows what `status` calls for, naming `file_name`; kRetry when the user chose Retry.
// A fatal status does not return.
[[nodiscard]] StatusReaction ReportStatus(uint16_t status, std::string_view file_name);

// While the fatal path closes the files, every status is silent: a failing close must
// not start the fatal path again.
void SetStatusesSilent(bool silent);

}  // namespace zan
