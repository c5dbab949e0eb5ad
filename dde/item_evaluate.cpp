// Evaluating an item for a conversation's topic.
//
// SYSTEM answers SYSITEMS, TOPICS and FORMATS and nothing else (no data). A company topic
// answers ITEMLIST, FILELIST and FILE items; an error inside an item is answered as data,
// where the value would be. Every reply ends with CR LF.
#include "dde/company_files.h"
#include "dde/file_answers.h"
#include "foundation/amounts.h"
#include "foundation/messages.h"

namespace zan::dde {

namespace {

constexpr char kLineEnd[] = "\r\n";

bool system_item(const std::vector<Token>& tokens, std::string* reply) {
  if (tokens.size() != 1) return false;
  const Token& word = tokens.front();
  if (IsKeyword(word, kWordSysItems)) {
    *reply = KeywordList({kWordSysItems, kWordTopics, kWordFormats});
  } else if (IsKeyword(word, kWordTopics)) {
    *reply = LoadText(Msg(kWordSystem));
    for (const std::string& company : CompanyTopics()) *reply += "\t" + company;
  } else if (IsKeyword(word, kWordFormats)) {
    *reply = LoadText(Msg(kTextFormat));
  } else {
    return false;
  }
  return true;
}

std::string company_item(Conversation& c, const std::vector<Token>& tokens) {
  ItemRequest request;
  std::string error;
  const std::optional<Parsed> parsed = ParseCompanyItem(tokens, &request, &error);
  if (!parsed) return error;
  if (*parsed == Parsed::kItemList) return KeywordList({kWordItemList, kWordFile, kWordFileList});
  if (*parsed == Parsed::kFileList) return KeywordList({6030, 6031, 6032, 6033, 6034, 6035, 6036, 6037});
  switch (request.file) {
    case FileKind::kChart: return AnswerChart(c, request);
    case FileKind::kEmployee: return AnswerEmployee(c, request);
    case FileKind::kGeneral: return AnswerGeneral(c, request);
    case FileKind::kCompany: return AnswerCompany(c, request);
    case FileKind::kCustomer: return LoadText(Msg(kErrNotImplemented));
    case FileKind::kVendor: return LoadText(Msg(kErrNotImplemented + 1));
    case FileKind::kLineItem: return LoadText(Msg(kErrNotImplemented + 2));
    case FileKind::kJournal: return LoadText(Msg(kErrNotImplemented + 3));
    default: return ErrorText(kErrNotFile, request.file_word);
  }
}

}  // namespace

std::string AmountValue(double amount) { return TrimmedAmountDigits(amount, AmountStyle::kSigned); }

std::string KeywordList(std::initializer_list<uint16_t> numbers) {
  std::string list;
  for (uint16_t n : numbers) {
    if (!list.empty()) list += '\t';
    list += LoadText(Msg(n));
  }
  return list;
}

int FieldIndex(const std::string& field, std::initializer_list<uint16_t> numbers) {
  int index = 0;
  for (uint16_t n : numbers) {
    if (field == LoadText(Msg(n))) return index;
    ++index;
  }
  return -1;
}

bool ResolvePeriod(const ItemRequest& request, const GeneralRecord& ledger, int* period, std::string* failure) {
  constexpr int kLastSlot = 27;
  const int p = request.period ? *request.period
                               : static_cast<int16_t>(GetGeneralWord(ledger, ledger::kCurrentPeriod));
  if (p < 0 || p > kLastSlot) {
    *failure = ErrorText(kErrPeriodRange);
    return false;
  }
  *period = p;
  return true;
}

bool EvaluateItem(Conversation& c, std::string_view item, std::string* reply) {
  // A request never shows a box (a Retry would wait on the user inside the client's
  // request) nor ends the program on a damaged file: every failure is answered as text.
  const QuietStatuses quiet;
  std::vector<Token> tokens;
  std::string error;
  const bool system = c.topic_name == LoadText(Msg(kWordSystem));
  if (item.size() > kMaxItemLength) {
    if (system) return false;
    std::string text = LoadText(Msg(kErrTooLong));
    PutNumber(text, static_cast<long>(kMaxItemLength));
    *reply = text + kLineEnd;
    return true;
  }
  if (!SplitItem(item, &tokens, &error)) {
    if (system) return false;
    *reply = error + kLineEnd;
    return true;
  }
  if (system) {
    if (!system_item(tokens, reply)) return false;
  } else {
    *reply = company_item(c, tokens);
  }
  *reply += kLineEnd;
  return true;
}

}  // namespace zan::dde
