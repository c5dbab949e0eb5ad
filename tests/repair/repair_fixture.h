// A company made by the test in drive C:'s root (the current directory): every data file
// made by its creator, records put in by the test, and readers for what a repair or an
// update left behind.
#pragma once
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "company/chart_records.h"
#include "company/company.h"
#include "company/general_records.h"
#include "company/line_item_records.h"
#include "company/party_records.h"
#include "journal/journal_records.h"
#include "payroll/prfiler.h"
#include "payroll/taxtable.h"
#include "statements/glrptgen.h"
#include "tests/support/company_files.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {

using Bytes = std::vector<uint8_t>;

class CompanyFilesTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    ASSERT_TRUE(MakeCompanyDataFiles("Acme Tools"));
  }

  // A record of `size` zero bytes with `text` at `offset`.
  static Bytes Record(size_t size, size_t offset, const std::string& text) {
    Bytes record(size, 0);
    std::memcpy(record.data() + offset, text.data(), text.size());
    return record;
  }

  void Insert(const char* file, const Bytes& record) {
    FileHandle handle = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&handle, file, OpenMode::kShared)) << file;
    EXPECT_TRUE(DbInsert(handle, record)) << file;
    DbClose(&handle);
  }

  void InsertEntry(const JournalEntry& entry) {
    FileHandle handle = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&handle, kJournalFileName, OpenMode::kShared));
    JournalEntry copy = entry;
    EXPECT_TRUE(InsertJournalEntry(handle, copy));
    DbClose(&handle);
  }

  // Every record of `file` in the order of key `key`, each as many bytes as read into a
  // buffer of `size` bytes (zero-filled first).
  std::vector<Bytes> Records(const char* file, size_t size, int key = 0) {
    std::vector<Bytes> records;
    FileHandle handle = kNoFileHandle;
    if (!DbOpen(&handle, file, OpenMode::kShared)) return records;
    Bytes buffer(size, 0);
    bool more = DbGet(handle, GetOp::kFirst, kNoLock, key, buffer);
    while (more) {
      records.push_back(buffer);
      std::fill(buffer.begin(), buffer.end(), uint8_t{0});
      more = DbGet(handle, GetOp::kNext, kNoLock, key, buffer);
    }
    DbClose(&handle);
    return records;
  }

  std::vector<JournalEntry> Entries() {
    std::vector<JournalEntry> entries;
    for (const Bytes& record : Records(kJournalFileName, kJournalEntryMaxLength)) {
      JournalEntry entry;
      std::copy(record.begin(), record.end(), entry.bytes.begin());
      entries.push_back(entry);
    }
    return entries;
  }

  // The general-ledger record with 12 periods of one month from 1 January 1990 and the
  // data version `version`.
  void SetLedger(const char* version) {
    GeneralRecord record{};
    ASSERT_TRUE(ReadModuleDefaultsForChange(record, static_cast<uint16_t>(GeneralModule::kLedger)));
    PutGeneralText(record, ledger::kVersion, ledger::kVersionSize, version);
    PutGeneralWord(record, ledger::kPeriodCount, 12);
    for (int month = 1; month <= 12; ++month) {
      PutGeneralDate(record, ledger::PeriodStart(14 + month), MakeDate(month, 1, 1990));
      PutGeneralDate(record, ledger::PeriodEnd(14 + month),
                     EndOfMonth(MakeDate(month, 1, 1990)));
      PutGeneralDate(record, ledger::PeriodStart(month), MakeDate(month, 1, 1989));
      PutGeneralDate(record, ledger::PeriodEnd(month), EndOfMonth(MakeDate(month, 1, 1989)));
    }
    EXPECT_TRUE(WriteModuleDefaultsBack(record, RecordChanged::kChanged));
  }

  std::string LedgerVersion() {
    GeneralRecord record{};
    if (!ReadModuleDefaults(record, static_cast<uint16_t>(GeneralModule::kLedger))) return "?";
    return GetGeneralText(record, ledger::kVersion, ledger::kVersionSize);
  }

  bool Exists(const char* name) const { return std::filesystem::exists(HostPath(name)); }

  Bytes FileBytes(const char* name) const {
    std::ifstream in(HostPath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
};

// A journal entry of `kind` for party `party` (empty for none) with the reference and
// date given, stored under (sequence, period) as given.
inline JournalEntry MakeEntry(JournalKind kind, const std::string& party,
                              const std::string& reference, Date date, uint16_t sequence = 1,
                              uint16_t period = 15) {
  JournalEntry entry;
  entry.set_kind(kind);
  entry.set_sequence(sequence);
  entry.set_period(period);
  entry.bytes[journal::kPartyLetter] = static_cast<uint8_t>(PartyLetter(static_cast<uint8_t>(kind)));
  entry.set_text(journal::kPartyNumber, journal::kPartyNumberSize, party);
  entry.set_date(date);
  entry.set_text(journal::kReference, journal::kReferenceSize, reference);
  return entry;
}

}  // namespace zan::testing
