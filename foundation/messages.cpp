/*
 * Loads texts from the string table, fills in markers and shows the results in message boxes. For
 * a numbered message PrepareMessage looks up the text and PrepareTableText turns its first
 * character into a box style; then PutNumber or PutText replaces a marker where a value is given,
 * and show displays the result. Literal texts skip the table and the prefix step and use the style
 * passed in. The caption is shared by all these boxes and stays until it is set again.
 */
#include "foundation/messages.h"

#include <algorithm>
#include <string>

#include "platform/win/message_box.h"
#include "platform/win/resources.h"
#include "platform/win/window.h"

namespace zan {

namespace {

constexpr UINT kStyleStop = 16;          // '@'
constexpr UINT kStyleWarning = 49;       // '!'
constexpr UINT kStyleInformation = 64;   // '*'
constexpr UINT kStyleQuestion = 291;     // '?'
constexpr UINT kStyleRetry = 53;         // no prefix, or no text

std::string& caption_storage() {
  static std::string caption = "Zantrel";
  return caption;
}

void replace_first(std::string& text, std::string_view marker, std::string_view replacement) {
  size_t pos = text.find(marker);
  if (pos == std::string::npos) return;
  text.replace(pos, marker.size(), replacement);
  // The inserted text may push the result over the limit that cut had ensured.
  if (text.size() > static_cast<size_t>(kMaxMessageLength)) text.resize(kMaxMessageLength);
}

std::string cut(std::string_view text) {
  return std::string(text.substr(0, std::min<size_t>(text.size(), kMaxMessageLength)));
}

int show(const PreparedMessage& m) {
  return MessageBox(GetFocus(), m.text.c_str(), MessageCaption().c_str(), m.style);
}

}  // namespace

int LoadText(MessageNumber number, char* buffer, int size) {
  // LoadString counts the terminating zero in its size, so buffer needs room for size + 1
  // characters.
  return LoadString(0, number.value, buffer, size + 1);
}

std::string LoadText(MessageNumber number) {
  const char* text = FindStringResource(number.value);
  return text ? cut(text) : std::string();
}

void PutNumber(std::string& text, long number) { replace_first(text, "###", std::to_string(number)); }

void PutText(std::string& text, std::string_view inserted) { replace_first(text, "$$$", inserted); }

void SetMessageCaption(std::string_view caption) { caption_storage() = std::string(caption); }

const std::string& MessageCaption() { return caption_storage(); }

PreparedMessage PrepareTableText(std::string_view table_text) {
  PreparedMessage m{cut(table_text), kStyleRetry};
  if (m.text.empty()) return m;
  switch (m.text[0]) {
    case '@': m.style = kStyleStop; break;
    case '!': m.style = kStyleWarning; break;
    case '*': m.style = kStyleInformation; break;
    case '?': m.style = kStyleQuestion; break;
    // Returns before the erase, so a text without a prefix keeps its first character.
    default: return m;
  }
  m.text.erase(0, 1);
  return m;
}

PreparedMessage PrepareMessage(MessageNumber number) {
  const char* text = FindStringResource(number.value);
  if (text == nullptr) {
    // A number without a text still gives a box, which shows the number asked for.
    PreparedMessage m{"<unknown message ###>", kStyleRetry};
    PutNumber(m.text, number.value);
    return m;
  }
  return PrepareTableText(text);
}

// The style argument is ignored, as the text's prefix decides.
int ShowMessage(MessageNumber number, UINT) { return show(PrepareMessage(number)); }

int ShowMessage(std::string_view literal, UINT style) { return show({cut(literal), style}); }

int ShowMessageNumber(MessageNumber number, long value, UINT) {
  PreparedMessage m = PrepareMessage(number);
  PutNumber(m.text, value);
  return show(m);
}

int ShowMessageNumber(std::string_view literal, long value, UINT style) {
  PreparedMessage m{cut(literal), style};
  PutNumber(m.text, value);
  return show(m);
}

int ShowMessageText(MessageNumber number, std::string_view inserted, UINT) {
  PreparedMessage m = PrepareMessage(number);
  // Inserted after the style is settled, so a prefix character in the inserted text has no effect.
  PutText(m.text, inserted);
  return show(m);
}

int ShowMessageText(std::string_view literal, std::string_view inserted, UINT style) {
  PreparedMessage m{cut(literal), style};
  PutText(m.text, inserted);
  return show(m);
}

}  // namespace zan
