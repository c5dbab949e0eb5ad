// The answers of the four files a company topic serves. Each answers the value's text
// or an error's text (the caller adds the line end); lists are separated by TAB.
#pragma once
#include <string>

#include "company/general_records.h"
#include "dde/dde_internal.h"
#include "dde/item.h"

namespace zan::dde {

[[nodiscard]] std::string AnswerChart(Conversation& conversation, const ItemRequest& request);
[[nodiscard]] std::string AnswerEmployee(Conversation& conversation, const ItemRequest& request);
[[nodiscard]] std::string AnswerGeneral(Conversation& conversation, const ItemRequest& request);
[[nodiscard]] std::string AnswerCompany(Conversation& conversation, const ItemRequest& request);

// The period an item names (PER=n, else the current period of the ledger record read for
// this request); false with the range text when there is none.
[[nodiscard]] bool ResolvePeriod(const ItemRequest& request, const GeneralRecord& ledger, int* period,
                                 std::string* failure);

// An amount as reports show it, signed, without leading blanks.
[[nodiscard]] std::string AmountValue(double amount);

// The keyword texts of `numbers`, separated by TAB.
[[nodiscard]] std::string KeywordList(std::initializer_list<uint16_t> numbers);

// A field name of the request against the keyword messages `numbers`: the index of the
// one it names, or -1.
[[nodiscard]] int FieldIndex(const std::string& field, std::initializer_list<uint16_t> numbers);

}  // namespace zan::dde
