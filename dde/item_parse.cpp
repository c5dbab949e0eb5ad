// The grammar of a company topic's item (the forms are in dde/item.h).
#include <array>
#include <cctype>

#include "dde/item.h"

namespace zan::dde {

namespace {

// The number is that of a message whose loaded text is the keyword; IsKeyword compares a token
// with that text.
struct FileWord {
  uint16_t word;
  FileKind kind;
};
// company_item answers FILELIST from its own list of the numbers 6030 to 6037, so a file added
// here must be added there too.
constexpr std::array<FileWord, 8> kFileWords{{
    {6030, FileKind::kChart},
    {6031, FileKind::kCustomer},
    {6032, FileKind::kVendor},
    {6033, FileKind::kLineItem},
    {6034, FileKind::kEmployee},
    {6035, FileKind::kGeneral},
    {6036, FileKind::kJournal},
    {6037, FileKind::kCompany},
}};

struct SelectorWord {
  uint16_t word;
  Selector selector;
};
constexpr std::array<SelectorWord, 9> kSelectorWords{{
    {kWordFirst, Selector::kFirst},
    {kWordLast, Selector::kLast},
    {kWordKey, Selector::kKey},
    {kWordName, Selector::kName},
    {kWordNext, Selector::kNext},
    {kWordPrevious, Selector::kPrevious},
    {kWordSame, Selector::kSame},
    {kWordTotal, Selector::kTotal},
    {kWordRange, Selector::kRange},
}};

struct ModifierWord {
  uint16_t word;
  Modifier modifier;
};
// PER and CURRENT are not in this table because they set the period, not the modifier;
// parse_modifiers tests them on their own.
constexpr std::array<ModifierWord, 4> kModifierWords{{
    {kWordPtd, Modifier::kPtd},
    {kWordYtd, Modifier::kYtd},
    {kWordBal, Modifier::kBal},
    {kWordAllTime, Modifier::kAllTime},
}};

// ResolvePeriod holds the same limit for the period it finally uses, so the two must change
// together.
constexpr int kLastSlot = 27;

// A cursor over the tokens of one item. It keeps a reference to the caller's tokens and the
// caller's error pointer, so both must outlive it. The failing helpers fill the error and return
// false, which lets a caller return their result directly.
class Reader {
 public:
  Reader(const std::vector<Token>& tokens, std::string* error) : tokens_(tokens), error_(error) {}

  [[nodiscard]] bool at_end() const { return next_ == tokens_.size(); }
  [[nodiscard]] const Token* peek() const { return at_end() ? nullptr : &tokens_[next_]; }
  // Has no end check: call it only after peek() or at_end() has shown that a token is left.
  const Token& take() { return tokens_[next_++]; }

  // The sign `kind` must come next; otherwise "WORD must be followed by a SIGN".
  [[nodiscard]] bool expect(TokenKind kind, std::string_view after) {
    if (const Token* t = peek(); t != nullptr && t->kind == kind) {
      ++next_;
      return true;
    }
    return fail(ErrorText(kErrMustBeFollowed, after, kind == TokenKind::kEquals ? "=" : ","));
  }
  // A value after "=": a word or a quoted value.
  [[nodiscard]] bool value(std::string_view after, std::string* out) {
    if (const Token* t = peek(); t != nullptr && (t->kind == TokenKind::kWord || t->kind == TokenKind::kQuoted)) {
      *out = take().text;
      return true;
    }
    return fail(ErrorText(kErrMustBeFollowed, after, "="));
  }
  // Reads the next token's text without a null check, so a token must be left.
  bool unexpected() { return fail(ErrorText(kErrUnexpected, peek()->text)); }
  bool fail(std::string text) {
    *error_ = std::move(text);
    return false;
  }

 private:
  const std::vector<Token>& tokens_;
  size_t next_ = 0;
  std::string* error_;
};

// Reads the optional selector and the comma after it. Without a selector nothing is consumed and
// the result is still true, so the caller goes on with the same token as the field part.
bool parse_selector(Reader& in, ItemRequest* request) {
  const Token* t = in.peek();
  for (const SelectorWord& s : kSelectorWords) {
    if (t == nullptr || !IsKeyword(*t, s.word)) continue;
    const std::string word = in.take().text;
    request->selector = s.selector;
    request->selector_given = true;
    if (s.selector == Selector::kKey || s.selector == Selector::kName || s.selector == Selector::kRange) {
      if (!in.expect(TokenKind::kEquals, word) || !in.value(word, &request->value)) return false;
    }
    // RANGE=100,200,FIELD=... gives value 100 and last_value 200; the comma between them is taken
    // here, the one before FIELD below.
    if (s.selector == Selector::kRange) {
      if (!in.expect(TokenKind::kComma, request->value) || !in.value(word, &request->last_value)) return false;
    }
    // A field part follows the selector after its ",".
    if (in.at_end()) return in.fail(ErrorText(kErrFieldRequired));
    // The error names the text just before the missing comma: the last key for RANGE, the value
    // for KEY, or the selector word itself when there is no value, as with FIRST or an empty
    // quoted key.
    return in.expect(TokenKind::kComma, request->selector == Selector::kRange ? request->last_value
                                        : request->value.empty()              ? word
                                                                              : request->value);
  }
  return true;
}

bool parse_period(Reader& in, ItemRequest* request, const std::string& word) {
  if (!in.expect(TokenKind::kEquals, word)) return false;
  const Token* t = in.peek();
  // Only a missing value or a sign is reported this way; a word that is no number, as in PER=ABC,
  // gets the period range error below.
  if (t == nullptr || t->kind == TokenKind::kComma || t->kind == TokenKind::kEquals) {
    return in.fail(ErrorText(kErrMustBeFollowed, word, "="));
  }
  const std::string number = in.take().text;
  int period = 0;
  // Two characters at most keep the sum below 100, so it cannot overflow: 07 reads as 7 and 27 is
  // accepted, while 28 and 007 are refused.
  bool digits = !number.empty() && number.size() <= 2;
  for (char c : number) {
    if (c < '0' || c > '9') digits = false;
    else period = period * 10 + (c - '0');
  }
  if (!digits || period > kLastSlot) return in.fail(ErrorText(kErrPeriodRange));
  request->period = period;
  return true;
}

// Modifiers may come in any order, and commas between them are optional. A later one replaces an
// earlier one of its sort: PTD,YTD leaves YTD.
bool parse_modifiers(Reader& in, ItemRequest* request) {
  while (!in.at_end()) {
    const Token* t = in.peek();
    if (t->kind == TokenKind::kComma) {
      in.take();
      continue;
    }
    bool known = false;
    for (const ModifierWord& m : kModifierWords) {
      if (IsKeyword(*t, m.word)) {
        request->modifier = m.modifier;
        known = true;
      }
    }
    if (known) {
      in.take();
      continue;
    }
    if (IsKeyword(*t, kWordCurrent)) {
      in.take();
      // An empty period makes ResolvePeriod take the ledger's current one, so PER=3,CURRENT drops
      // the 3, while CURRENT,PER=3 keeps it.
      request->period.reset();
      continue;
    }
    if (IsKeyword(*t, kWordPer)) {
      const std::string word = in.take().text;
      if (!parse_period(in, request, word)) return false;
      continue;
    }
    return in.unexpected();
  }
  return true;
}

}  // namespace

// The request must come in with file set to kNone, which is how an unknown file word is noticed
// below. After an empty result it may be partly filled, and only the error counts.
std::optional<Parsed> ParseCompanyItem(const std::vector<Token>& tokens, ItemRequest* request, std::string* error) {
  Reader in(tokens, error);
  const Token* first = in.peek();
  // SplitItem drops blanks and signs other than = and comma, so an item made only of those arrives
  // here with no tokens.
  if (first == nullptr) {
    in.fail(ErrorText(kErrNotItem, ""));
    return std::nullopt;
  }
  for (uint16_t list : {kWordItemList, kWordFileList}) {
    if (!IsKeyword(*first, list)) continue;
    in.take();
    if (!in.at_end()) {
      in.unexpected();
      return std::nullopt;
    }
    return list == kWordItemList ? Parsed::kItemList : Parsed::kFileList;
  }
  if (!IsKeyword(*first, kWordFile)) {
    in.fail(ErrorText(kErrNotItem, first->text));
    return std::nullopt;
  }
  const std::string file_word = in.take().text;
  if (!in.expect(TokenKind::kEquals, file_word)) return std::nullopt;
  const Token* file = in.peek();
  if (file == nullptr) {
    in.fail(ErrorText(kErrMustBeFollowed, file_word, "="));
    return std::nullopt;
  }
  for (const FileWord& f : kFileWords) {
    if (IsKeyword(*file, f.word)) request->file = f.kind;
  }
  if (request->file == FileKind::kNone) {
    in.fail(ErrorText(kErrNotFile, file->text));
    return std::nullopt;
  }
  request->file_word = in.take().text;
  // Files not served yet answer so whatever follows.
  switch (request->file) {
    case FileKind::kCustomer:
    case FileKind::kVendor:
    case FileKind::kLineItem:
    case FileKind::kJournal:
      return Parsed::kRequest;
    default:
      break;
  }
  // Tested before the comma, so that an item ending after the file word is told a field is
  // required, not that a comma is missing.
  if (in.at_end()) {
    in.fail(ErrorText(kErrFieldRequired));
    return std::nullopt;
  }
  if (!in.expect(TokenKind::kComma, request->file_word)) return std::nullopt;
  if (!parse_selector(in, request)) return std::nullopt;

  const Token* field = in.peek();
  if (field == nullptr) {
    in.fail(ErrorText(kErrFieldRequired));
    return std::nullopt;
  }
  if (IsKeyword(*field, kWordFieldList)) {
    in.take();
    request->field_list = true;
    if (!in.at_end()) {
      in.unexpected();
      return std::nullopt;
    }
    return Parsed::kRequest;
  }
  if (!IsKeyword(*field, kWordField)) {
    if (field->kind == TokenKind::kWord || field->kind == TokenKind::kQuoted) in.unexpected();
    else in.fail(ErrorText(kErrFieldRequired));
    return std::nullopt;
  }
  const std::string field_word = in.take().text;
  if (!in.expect(TokenKind::kEquals, field_word) || !in.value(field_word, &request->field)) return std::nullopt;
  // Words are already in upper case from SplitItem, but quoted values keep their case and trailing
  // blanks, and FieldIndex compares exactly.
  request->field = UpperName(request->field);
  if (!parse_modifiers(in, request)) return std::nullopt;
  return Parsed::kRequest;
}

}  // namespace zan::dde
