// The item grammar of company topics, parsed into a request before any file is touched.
//
// The item is read as words (runs of letters and digits, upper-cased), "=", "," and
// double-quoted values (taken as written, for keys and field names that hold other
// characters or lower case: KEY="1000-01", FIELD="STATE TAX"). Any other character
// separates words. A keyword is matched against the string table. Where the grammar shows
// "=" or "," it is required; a word the grammar does not expect is an error, never
// skipped, so that KEY=1000-01 can never answer account 1000.
//
//   ITEMLIST | FILELIST
//   FILE = file , [selector ,] (FIELD = name {modifier} | FIELDLIST)
//   selector: FIRST | LAST | NEXT | PREVIOUS | SAME | TOTAL | KEY = v | NAME = v
//             | RANGE = v , v
//   modifier: PTD | YTD | BAL | ALLTIME | PER = n | CURRENT
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dde/dde_internal.h"

namespace zan::dde {

enum class TokenKind : uint8_t { kWord, kQuoted, kEquals, kComma };
struct Token {
  TokenKind kind = TokenKind::kWord;
  std::string text;  // a word upper-cased; a quoted value as written
};

// The tokens of `item`; false with the error's text when a quote is not closed.
[[nodiscard]] bool SplitItem(std::string_view item, std::vector<Token>* tokens, std::string* error);
// True when `token` is the word of keyword message `number`.
[[nodiscard]] bool IsKeyword(const Token& token, uint16_t number);

// Keyword messages.
constexpr uint16_t kWordSysItems = 6020;
constexpr uint16_t kWordTopics = 6021;
constexpr uint16_t kWordFormats = 6022;
constexpr uint16_t kWordSystem = 6023;
constexpr uint16_t kWordItemList = 6024;
constexpr uint16_t kWordFile = 6025;
constexpr uint16_t kWordFileList = 6026;
constexpr uint16_t kWordField = 6027;
constexpr uint16_t kWordFieldList = 6028;
constexpr uint16_t kTextFormat = 6029;
constexpr uint16_t kWordChart = 6030;  // 6030..6037 in the order of kFileWords
constexpr uint16_t kWordFirst = 6040;
constexpr uint16_t kWordLast = 6041;
constexpr uint16_t kWordKey = 6042;
constexpr uint16_t kWordName = 6043;
constexpr uint16_t kWordNext = 6044;
constexpr uint16_t kWordPrevious = 6045;
constexpr uint16_t kWordSame = 6046;
constexpr uint16_t kWordTotal = 6047;
constexpr uint16_t kWordRange = 6048;
constexpr uint16_t kWordPtd = 6050;
constexpr uint16_t kWordYtd = 6051;
constexpr uint16_t kWordBal = 6052;
constexpr uint16_t kWordAllTime = 6053;
constexpr uint16_t kWordPer = 6054;
constexpr uint16_t kWordCurrent = 6055;

// Error texts answered as data.
constexpr uint16_t kErrNotItem = 6130;
constexpr uint16_t kErrNotFile = 6131;
constexpr uint16_t kErrMustBeFollowed = 6132;
constexpr uint16_t kErrFieldRequired = 6133;
constexpr uint16_t kErrNotField = 6134;
constexpr uint16_t kErrKeyNotSet = 6135;
constexpr uint16_t kErrNoNameKey = 6136;
constexpr uint16_t kErrPeriodRange = 6137;
constexpr uint16_t kErrNotImplemented = 6140;  // 6140..6143 customer, vendor, line item, journal
constexpr uint16_t kErrBusy = 6145;
constexpr uint16_t kErrNotFound = 6146;
constexpr uint16_t kErrInvalidFile = 6147;
constexpr uint16_t kErrKeyMissing = 6150;
constexpr uint16_t kErrNoneAfter = 6151;
constexpr uint16_t kErrNoneBefore = 6152;
constexpr uint16_t kErrEmptyFile = 6153;
constexpr uint16_t kErrOutsidePayrollYear = 6154;
constexpr uint16_t kErrUnexpected = 6155;
constexpr uint16_t kErrOpenQuote = 6156;
constexpr uint16_t kErrTooLong = 6157;

// A message text with its "$$$" filled in turn.
[[nodiscard]] std::string ErrorText(uint16_t number, std::string_view first = {}, std::string_view second = {});

enum class Selector : uint8_t { kSame, kFirst, kLast, kKey, kName, kNext, kPrevious, kTotal, kRange };
enum class Modifier : uint8_t { kPtd, kYtd, kBal, kAllTime };

struct ItemRequest {
  FileKind file = FileKind::kNone;
  std::string file_word;  // as the item named it
  Selector selector = Selector::kSame;
  bool selector_given = false;
  std::string value;       // KEY / NAME value, RANGE first key
  std::string last_value;  // RANGE last key
  bool field_list = false;
  std::string field;       // upper-cased
  Modifier modifier = Modifier::kPtd;
  std::optional<int> period;  // nullopt: the current period
};

enum class Parsed : uint8_t { kRequest, kItemList, kFileList };

// Parses a company topic's item. On a grammar error answers nullopt with its text.
[[nodiscard]] std::optional<Parsed> ParseCompanyItem(const std::vector<Token>& tokens, ItemRequest* request,
                                                     std::string* error);

}  // namespace zan::dde
