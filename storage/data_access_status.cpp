/*
 * Sorts each record manager status into a handling by fixed lists, shows the messages that
 * handling calls for, and answers whether the caller should repeat the call. A status in no list
 * ends the program. The silent flag is tested before all of this and suppresses messages, retries
 * and the fatal exit alike.
 */
#include "storage/data_access_status.h"

#include <string>

#include "foundation/fatal.h"
#include "foundation/messages.h"
#include "platform/win/message_box.h"

namespace zan {

namespace {

bool g_silent = false;

constexpr uint16_t kFirstStatusMessage = 20000;

bool is_one_of(uint16_t status, std::initializer_list<uint16_t> list) {
  for (uint16_t s : list) {
    if (s == status) return true;
  }
  return false;
}

// Status 12, for example, gives message 20012.
MessageNumber status_message(uint16_t status) {
  return MessageNumber{static_cast<uint16_t>(kFirstStatusMessage + status)};
}

[[noreturn]] void fatal(uint16_t status, std::string_view file_name) {
  // The text has no prefix, which would ask Retry or Cancel; nothing can be retried here,
  // so it is shown as the stop box it is.
  std::string text = LoadText(Msg(20102));
  PutNumber(text, status);
  PutText(text, file_name);
  ShowMessage(text, MB_OK | MB_ICONSTOP);
  FatalExit();
}

}  // namespace

// A new status must be added to a list here, or it falls through to the fatal handling.
StatusHandling HandlingOf(uint16_t status) {
  if (is_one_of(status, {0, 4, 5, 9, 20, 30, 37, 39, 80})) return StatusHandling::kSilent;
  if (is_one_of(status, {2, 12, 16, 17, 19, 52, 54})) return StatusHandling::kMessage;
  if (is_one_of(status, {18, 41, 81, 84, 85})) return StatusHandling::kRetry;
  if (is_one_of(status, {14, 15, 25, 32, 38})) return StatusHandling::kRetryDiskSpace;
  if (status == 87) return StatusHandling::kHandleTable;
  return StatusHandling::kFatal;
}

StatusReaction ReportStatus(uint16_t status, std::string_view file_name) {
  // Answering kDone also ends the retry loop in CallWithBlock, so a silent call is made once.
  if (g_silent) return StatusReaction::kDone;
  switch (HandlingOf(status)) {
    case StatusHandling::kSilent:
      return StatusReaction::kDone;
    case StatusHandling::kMessage:
      ShowMessageText(status_message(status), file_name);
      return StatusReaction::kDone;
    case StatusHandling::kRetry:
      return ShowMessageText(status_message(status), file_name) == IDRETRY ? StatusReaction::kRetry
                                                                           : StatusReaction::kDone;
    case StatusHandling::kRetryDiskSpace:
      // The answer to this first box is ignored; only the one to 20103 decides on a retry.
      ShowMessageText(status_message(status), file_name);
      return ShowMessage(Msg(20103)) == IDRETRY ? StatusReaction::kRetry : StatusReaction::kDone;
    case StatusHandling::kHandleTable:
      ShowMessage(Msg(20087));
      return StatusReaction::kDone;
    case StatusHandling::kFatal:
      fatal(status, file_name);
  }
  return StatusReaction::kDone;
}

// A plain flag, not a counter: one call with false turns the messages on again, however often true
// was set.
void SetStatusesSilent(bool silent) { g_silent = silent; }

}  // namespace zan
