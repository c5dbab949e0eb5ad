// The walk over the customers or vendors of a range, by number (key 0) or by name
// (key 1), and over one party's journal entries in date order (JOURNAL.DAT key 1: party
// letter and number, then date).
//
// By name the starting and ending texts are compared with the name over the text's
// length, so that "A" to "C" takes "Carter": a name lies beyond the end when its first
// characters (as many as the ending text has) sort after it. The same rule holds for
// every report that walks by name.
#pragma once
#include <string>
#include <vector>

#include "arap/arap_params.h"
#include "arap/arap_side.h"
#include "storage/data_access.h"

namespace zan::arap {

// A data file opened for one report and closed with it.
class ReportFile {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile() { DbClose(&handle_); }
  // The data-access layer shows why an open failed.
  [[nodiscard]] bool Open(std::string_view name) { return DbOpen(&handle_, name, OpenMode::kShared); }
  [[nodiscard]] FileHandle handle() const { return handle_; }

 private:
  FileHandle handle_ = kNoFileHandle;
};

class PartyWalk {
 public:
  PartyWalk(const SideDescription& side, FileHandle file, Order order, std::string start, std::string end);
  // The first (then the next) party within the range; false at the end of the range or
  // the file.
  [[nodiscard]] bool Next();
  [[nodiscard]] const std::vector<uint8_t>& record() const { return record_; }
  [[nodiscard]] std::string number() const;
  // A read failed for another reason than the end of the file (shown by the data-access
  // layer).
  [[nodiscard]] bool failed() const { return failed_; }

 private:
  [[nodiscard]] bool within_end() const;

  FileHandle file_;
  Order order_;
  std::string start_;
  std::string end_;
  std::vector<uint8_t> record_;
  bool started_ = false;
  bool failed_ = false;
};

// The party's entries of JOURNAL.DAT in date order.
class PartyEntries {
 public:
  PartyEntries(FileHandle journal, char letter, const std::string& number);
  // The next entry of the party into `entry`; false after its last one (or on a failed
  // read, then failed() is true).
  [[nodiscard]] bool Next(JournalEntry& entry);
  [[nodiscard]] bool failed() const { return failed_; }

 private:
  FileHandle journal_;
  char letter_;
  std::string number_;
  bool started_ = false;
  bool failed_ = false;
};

// The entry is the party's invoice of this side (a sales or purchase invoice, also the
// open invoice a prepayment left).
[[nodiscard]] bool IsInvoice(const SideDescription& side, const JournalEntry& e);
[[nodiscard]] bool IsPayment(const SideDescription& side, const JournalEntry& e);
[[nodiscard]] bool IsPrepayment(const JournalEntry& e);
[[nodiscard]] bool IsPosted(const JournalEntry& e);

}  // namespace zan::arap
