// The conversation log: the last 14 exchanges, each the message received with its text
// and the reply with its text (texts cut to 80 characters).
#include "dde/dde_internal.h"
#include "foundation/messages.h"
#include "platform/win/messages_def.h"

namespace zan::dde {

namespace {

std::string cut(std::string_view text) {
  std::string s(text.substr(0, kLogTextLength));
  // Line ends of a reply would break the one-line form of the log.
  for (char& c : s) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string line(uint16_t form, std::string_view name, std::string_view text) {
  std::string out = LoadText(Msg(form));
  PutText(out, name);
  PutText(out, text);
  return out;
}

}  // namespace

std::string MessageName(UINT message) {
  if (message < WM_DDE_INITIATE || message > WM_DDE_EXECUTE) return {};
  return LoadText(Msg(static_cast<uint16_t>(kMsgInitiate + (message - WM_DDE_INITIATE))));
}

void ConversationLog::Add(std::string received_name, std::string_view received_text, std::string replied_name,
                          std::string_view replied_text) {
  if (entries_.size() == kLogEntries) entries_.pop_front();
  entries_.push_back(LogEntry{std::move(received_name), cut(received_text), std::move(replied_name), cut(replied_text)});
}

std::vector<std::string> ConversationLog::Lines() const {
  std::vector<std::string> lines;
  for (const LogEntry& e : entries_) {
    lines.push_back(line(kMsgReceivedLine, e.received_name, e.received_text));
    lines.push_back(line(kMsgRepliedLine, e.replied_name, e.replied_text));
  }
  return lines;
}

}  // namespace zan::dde
