// Message texts and message boxes.
//
// A text of the string table chooses its own box by its first character:
//   '@' stop, OK (16)   '!' exclamation, OK Cancel (49)   '*' information, OK (64)
//   '?' question, Yes No Cancel, No the default (291)   other: exclamation, Retry Cancel (53)
// The prefix is removed before the text is shown. "###" stands for a number and "$$$"
// for a text; the show operations fill only the first of each. Texts are at most 255
// characters; a filled text is cut there.
#pragma once
#include <string>
#include <string_view>

#include "foundation/message_number.h"
#include "platform/win/win_types.h"

namespace zan {

constexpr int kMaxMessageLength = 255;

// Load text: the text of `number` (at most `size` characters) into `buffer`, which is
// cleared first; answers its length, 0 when the number has no text.
int LoadText(MessageNumber number, char* buffer, int size);
// The text of `number`, empty when it has none.
std::string LoadText(MessageNumber number);

// Put number / put text: replace the first "###" / "$$$" (no-op when absent).
void PutNumber(std::string& text, long number);
void PutText(std::string& text, std::string_view inserted);

// The caption of every message box: the application title given at start-up.
void SetMessageCaption(std::string_view caption);
const std::string& MessageCaption();

// Show message: for a number, the prefix decides the style (the style argument is
// ignored); a number without text shows "<unknown message ###>" with Retry and Cancel.
// For a literal text the caller's style is used. Answers IDOK, IDCANCEL, IDRETRY, IDYES
// or IDNO. The box is owned by the window that has the focus.
int ShowMessage(MessageNumber number, UINT style = 0);
int ShowMessage(std::string_view literal, UINT style);
int ShowMessageNumber(MessageNumber number, long value, UINT style = 0);
int ShowMessageNumber(std::string_view literal, long value, UINT style);
int ShowMessageText(MessageNumber number, std::string_view inserted, UINT style = 0);
int ShowMessageText(std::string_view literal, std::string_view inserted, UINT style);

// The text and style a number shows, after the prefix rule (for tests and tools).
struct PreparedMessage {
  std::string text;
  UINT style = 0;
};
PreparedMessage PrepareMessage(MessageNumber number);
// The prefix rule applied to a text as it stands in the string table.
PreparedMessage PrepareTableText(std::string_view table_text);

}  // namespace zan
