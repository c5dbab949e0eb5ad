// Journal entry fields, stored lengths, titles, transaction numbers and the non-invoice
// total.
#include "journal/journal_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/amounts.h"
#include "foundation/date_text.h"
#include "foundation/messages.h"

namespace zan {

namespace {

// A line_size of 0 marks a kind without lines; the length and offset functions test for it.
struct KindInfo {
  char party;
  int line_size;
  int first_line;
  uint16_t title;
};

// Indexed directly by the kind byte of a record, so the rows must stay in the numeric order of
// JournalKind. Sales shares the line size of the cash kinds but starts its lines at its own
// offset.
constexpr std::array<KindInfo, kJournalKindCount> kKinds = {{
    {'G', 0, 0, 311},
    {'R', journal_line::kCashLineSize, journal::kCashFirstLine, 313},
    {'P', journal_line::kCashLineSize, journal::kCashFirstLine, 310},
    {'R', journal_line::kCashLineSize, journal::kSalesFirstLine, 314},
    {'P', journal_line::kPurchaseLineSize, journal::kPurchaseFirstLine, 312},
    {'Y', journal_line::kPayrollLineSize, journal::kPayrollFirstLine, 315},
}};

constexpr char kUnusedJournalTitle[] = "<unused journal>";

// The kind byte comes straight from a record, so each lookup in kKinds has to pass this test
// first.
bool known(uint8_t kind) { return kind < kJournalKindCount; }

// The number of the digits starting at text[*at], saturated at 65535; *at moves past them.
uint16_t read_run(std::string_view text, size_t* at) {
  // The 32-bit value cannot overflow, since it is capped after every digit: 70000 ends as 65535.
  // Digits beyond the cap are still consumed, so that they are not taken for a second number.
  uint32_t value = 0;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(text[*at] - '0'), 0xFFFF);
    ++*at;
  }
  return static_cast<uint16_t>(value);
}

bool skip_to_digit(std::string_view text, size_t* at) {
  while (*at < text.size() && !(text[*at] >= '0' && text[*at] <= '9')) ++*at;
  return *at < text.size();
}

}  // namespace

// A field filled to its last byte has no terminator, so the length is bounded by the field size.
std::string JournalEntry::text(int offset, int size) const {
  const char* p = reinterpret_cast<const char*>(bytes.data() + offset);
  return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

// Clears the whole field so that no tail of a longer old text remains, then copies at most size -
// 1 bytes to keep a terminator. The size must be at least 1, and value must not point into the
// same field, which is cleared before the copy.
void JournalEntry::set_text(int offset, int size, std::string_view value) {
  std::memset(bytes.data() + offset, 0, static_cast<size_t>(size));
  std::memcpy(bytes.data() + offset, value.data(),
              std::min(value.size(), static_cast<size_t>(size - 1)));
}

double JournalEntry::amount_at(int offset) const { return LoadAmount(bytes.data() + offset); }
void JournalEntry::set_amount_at(int offset, double value) {
  StoreAmount(value, bytes.data() + offset);
}

// Copies key 0 of the entry, so it must run after the entry has its final period and sequence; a
// later change to either would leave the supplement under the old key.
void JournalSupplement::set_key(const JournalEntry& entry) {
  std::memcpy(bytes.data() + supplement::kKey, entry.bytes.data(), journal::kKeyLength);
}

std::string JournalSupplement::comment() const {
  const char* p = reinterpret_cast<const char*>(bytes.data() + supplement::kComment);
  return std::string(p, strnlen(p, supplement::kMaxCommentLength));
}

void JournalSupplement::set_comment(std::string_view text) {
  std::memset(bytes.data() + supplement::kComment, 0, supplement::kCommentSize);
  std::memcpy(bytes.data() + supplement::kComment, text.data(),
              std::min<size_t>(text.size(), supplement::kMaxCommentLength));
}

char PartyLetter(uint8_t kind) { return known(kind) ? kKinds[kind].party : 'G'; }
int JournalLineSize(uint8_t kind) { return known(kind) ? kKinds[kind].line_size : 0; }
int JournalFirstLine(uint8_t kind) { return known(kind) ? kKinds[kind].first_line : 0; }

// Lines count from 1, so index 1 gives the first line's offset. The index is not checked against
// the line count, and 0 means the kind has no lines.
int JournalLineOffset(uint8_t kind, int index) {
  if (JournalLineSize(kind) == 0) return 0;
  return JournalFirstLine(kind) + (index - 1) * JournalLineSize(kind);
}

// Sets how many bytes of the entry are written to file and kept as an undo image. Short entries
// are padded up to the minimum length, and a line count at or above kMaxJournalLines gives the
// full buffer length, so a damaged count cannot reach past it.
int StoredLength(const JournalEntry& entry) {
  const uint8_t kind = entry.kind();
  const int lines = entry.line_count();
  if (!known(kind) || JournalLineSize(kind) == 0) return kJournalMinimumLength;
  if (lines >= kMaxJournalLines) return kJournalEntryMaxLength;
  return std::max(kJournalMinimumLength, JournalFirstLine(kind) + JournalLineSize(kind) * lines);
}

std::string JournalTitle(uint8_t kind) {
  if (!known(kind)) return kUnusedJournalTitle;
  return LoadText(Msg(kKinds[kind].title));
}

// Period kFirstPeriodOfYear + 3 with sequence 42 gives "03-0042"; periods before the year show as
// 00. The widths are minimums, and even two five-digit numbers fit the buffer.
std::string TransactionNumberText(const JournalEntry& entry) {
  const unsigned period = entry.period();
  const unsigned in_year = period < kFirstPeriodOfYear ? 0 : period - kFirstPeriodOfYear;
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%04u", in_year, static_cast<unsigned>(entry.sequence()));
  return text;
}

// One number is a sequence in the period of the date; two are period and sequence. So "42" keeps
// date_period, "03-0042" gives kFirstPeriodOfYear + 3 and sequence 42, and "New" gives sequence 0.
// Any non-digits separate the numbers, and text after the second is ignored. The sequence is not
// held to kMaxSequence here; typed_sequence does that.
void ReadTransactionNumber(std::string_view text, uint16_t date_period, JournalEntry& entry) {
  size_t at = 0;
  if (!skip_to_digit(text, &at)) {
    entry.set_sequence(0);
    entry.set_period(date_period);
    return;
  }
  const uint16_t first = read_run(text, &at);
  if (!skip_to_digit(text, &at)) {
    entry.set_sequence(first);
    entry.set_period(date_period);
    return;
  }
  const uint16_t second = read_run(text, &at);
  // The sum is capped before it is narrowed, so a huge typed period stays at 65535 instead of
  // wrapping round to a small one.
  entry.set_period(static_cast<uint16_t>(std::min<uint32_t>(first + kFirstPeriodOfYear, 0xFFFF)));
  entry.set_sequence(second);
}

std::string EntryListLine(const JournalEntry& entry, const DateSettings& settings) {
  auto padded = [](std::string text, size_t width) {
    // Pads but does not cut, so a text wider than its column pushes the rest of the line to the
    // right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
  };
  std::string line = padded(TransactionNumberText(entry), 9);
  line += padded(ShortDateText(entry.date(), settings), 11);
  line += padded(entry.text(journal::kReference, journal::kReferenceSize), 8);
  AmountText(line, entry.amount_at(journal::kAmount), kAmountDigitsWidth, AmountStyle::kSigned);
  line += "  ";
  line += entry.text(journal::kDescription, journal::kDescriptionSize);
  return line;
}

// Adds up the cash lines whose invoice field is empty and returns the sum with its sign reversed:
// lines of 100 and -30 without an invoice and 50 with one give -70. Kinds other than the two cash
// ones give 0.
double NonInvoiceTotal(const JournalEntry& entry) {
  const uint8_t kind = entry.kind();
  if (kind != static_cast<uint8_t>(JournalKind::kCashReceipts) &&
      kind != static_cast<uint8_t>(JournalKind::kCashDisbursements)) {
    return 0.0;
  }
  // The count is read from the record, so it is capped to keep the loop inside the entry's line
  // area.
  const int lines = std::min<int>(entry.line_count(), kMaxJournalLines);
  double total = 0.0;
  for (int i = 1; i <= lines; ++i) {
    const int line = JournalLineOffset(kind, i);
    if (entry.bytes[static_cast<size_t>(line + journal_line::kCashInvoice)] == 0) {
      total += entry.amount_at(line + journal_line::kAmount);
    }
  }
  return -total;
}

// The offset is relative to the start of a line and must be added to JournalLineOffset. The
// general kind, which has no lines, and unknown kinds also fall to the default.
int JournalLineAmountOffset(uint8_t kind) {
  switch (static_cast<JournalKind>(kind)) {
    case JournalKind::kPurchase: return journal_line::kPurchaseAmount;
    case JournalKind::kPayroll: return journal_line::kPayrollAmount;
    default: return journal_line::kAmount;
  }
}

// The prepayment byte counts for sales and purchase entries alone; a cash entry gives false
// whatever that byte holds.
bool IsPrepaymentOpenInvoice(const JournalEntry& entry) {
  const uint8_t kind = entry.kind();
  return (kind == static_cast<uint8_t>(JournalKind::kSales) || kind == static_cast<uint8_t>(JournalKind::kPurchase)) &&
         entry.bytes[journal::kPrepayment] != 0;
}

}  // namespace zan
