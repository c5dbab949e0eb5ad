// Pieces of the DDE module shared by its own files.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/message_number.h"
#include "platform/win/win_types.h"

namespace zan::dde {

// Message names and marks of the log, window texts.
constexpr uint16_t kMsgInitiate = 6000;  // 6000..6008: DDE_INITIATE .. DDE_EXECUTE
constexpr uint16_t kMsgNoReply = 6009;
constexpr uint16_t kMsgWeInitiate = 6010;
constexpr uint16_t kMsgConversationWith = 6011;
constexpr uint16_t kMsgTopic = 6012;
constexpr uint16_t kMsgReceivedLine = 6013;
constexpr uint16_t kMsgRepliedLine = 6014;
constexpr uint16_t kMsgUnsupportedItem = 6015;
constexpr uint16_t kMsgTextOnly = 6016;
constexpr uint16_t kMsgCannotLock = 6017;
constexpr uint16_t kMsgCaption = 6018;
constexpr uint16_t kMsgNoData = 6019;

// Texts compared as DDE names are: without regard to case.
[[nodiscard]] bool SameName(std::string_view a, std::string_view b);
// `text` with a..z upper-cased and trailing blanks removed (field names as items name them).
[[nodiscard]] std::string UpperName(std::string text);

// The name of a DDE message (6000 + message - WM_DDE_INITIATE) from the string table.
[[nodiscard]] std::string MessageName(UINT message);

// ---- the log ------------------------------------------------------------------------

constexpr size_t kLogEntries = 14;
constexpr size_t kLogTextLength = 80;

struct LogEntry {
  std::string received_name;
  std::string received_text;
  std::string replied_name;
  std::string replied_text;
};

// The log of one conversation: the oldest entry goes first when a 15th comes.
class ConversationLog {
 public:
  void Add(std::string received_name, std::string_view received_text, std::string replied_name,
           std::string_view replied_text);
  [[nodiscard]] const std::deque<LogEntry>& entries() const { return entries_; }
  // The lines as painted: "Received: NAME: TEXT." and " Replied: NAME: TEXT." per entry.
  [[nodiscard]] std::vector<std::string> Lines() const;

 private:
  std::deque<LogEntry> entries_;
};

// ---- conversations --------------------------------------------------------------------

// The file a company item addresses (the kinds the current record is kept for).
enum class FileKind : uint8_t {
  kNone = 255,
  kGeneral = 0,
  kChart = 1,
  kCustomer = 2,
  kVendor = 3,
  kLineItem = 4,
  kEmployee = 6,
  kCompany = 8,
  kJournal = 9,
};

struct Conversation {
  HWND window = 0;
  HWND client = 0;
  ATOM application = 0;  // the server's own references, deleted when the window goes
  ATOM topic = 0;
  std::string topic_name;  // "SYSTEM" or the company's directory name, whole
  std::string client_name;  // the client window's caption, for the painted heading
  bool terminating = false;
  // The record the selectors step from. Files are opened per request and closed after
  // the reply, so that no exclusive run is ever blocked by an idle client; the copy of the
  // current record and its key are what carries over between requests.
  FileKind kind = FileKind::kNone;
  bool has_current = false;
  std::vector<uint8_t> current;
  ConversationLog log;
};

// The conversation of a window (nullptr when it has none).
[[nodiscard]] Conversation* ConversationOf(HWND window);

// ---- items ------------------------------------------------------------------------------

constexpr size_t kMaxItemLength = 213;

// Evaluates `item` for the conversation's topic into `reply` (values separated by TAB,
// the line end added). False when there is no data (SYSTEM's unknown items): the caller
// answers with a negative acknowledgement.
[[nodiscard]] bool EvaluateItem(Conversation& conversation, std::string_view item, std::string* reply);

// The topics: "SYSTEM" and the companies of the data path, as the chooser lists them.
[[nodiscard]] std::vector<std::string> CompanyTopics();
// The company `name` names exactly (case-insensitive), or nothing. Never builds a path
// from `name` itself: the answer is one of CompanyTopics().
[[nodiscard]] std::optional<std::string> FindCompanyTopic(std::string_view name);
// The DOS path of the company's directory (under the data path).
[[nodiscard]] std::string CompanyDirectory(std::string_view topic);

// Creates the conversation window for `client` and `topic` and sends the client its ack;
// 0 when the window cannot be made.
HWND OpenConversation(HWND client, const std::string& topic);
// The lines the window shows (and the robot and the accessibility layer read): the
// client, the topic, then the log.
[[nodiscard]] std::vector<std::string> ConversationLines(const Conversation& conversation);
// Shut-down: posts our terminate to every client and destroys every conversation window.
void CloseEveryConversation();

}  // namespace zan::dde
