// Structural check of a physical file from its bytes (see page_check.h).
//
// Invariants checked:
//   1. header: size H for its highest part, page size 1024, constant 128, end of space
//      inside the file, free page head none or a page inside the space;
//   2. descriptors: kind 0, 1 or 2; own position 512 + 186k; part 0 the free-space
//      index (key length 2, duplicates);
//   3. each index: capacity from the key length, fill 1..M in every node (M/2..M below
//      the root), children none in leaves and real pages in inner nodes, every leaf at
//      depth = height, keys ascending (equal keys only with duplicates, then ascending
//      record positions), no page reached twice;
//   4. each index over a data part: as many entries as records, each naming a record
//      of that part;
//   5. each data chain: links agree both ways, first and last match, the count matches,
//      no record reached twice;
//   6. free pages and free blocks lie inside the space and overlap nothing in use; free
//      blocks of variable-length files carry their size at both ends;
//   7. every byte of the space belongs to something (no space lost).
#include "storage/page_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "storage/page_format.h"

namespace zan::pf {
namespace {

using namespace format;

// A stretch of the file claimed by one owner. CheckOverlaps sorts these by start, and `what` is
// the owner's name as it appears in an overlap fault.
struct Range {
  uint64_t start;
  uint64_t length;
  std::string what;
};

// Works for one run only: the passes share the bytes and leave record positions, free blocks and
// claimed ranges for the passes after them, and Run moves the fault list out at the end.
class Checker {
 public:
  Checker(std::vector<uint8_t> bytes, CompareProvider compare)
      : bytes_(std::move(bytes)), compare_(std::move(compare)) {}

  // With `full` false only the header and descriptor faults are reported. A false answer from
  // ReadHeader leaves `readable` false and skips every later pass.
  CheckResult Run(bool full) {
    CheckResult r;
    if (!ReadHeader(r)) {
      r.faults = std::move(faults_);  // what made the header unreadable
      return r;
    }
    r.readable = true;
    if (full) {
      // Chains go before indexes because CheckChain fills records_, where Visit looks up each
      // entry's position. In the other order sound entries would be reported as naming no record.
      for (const PartSummary& p : r.summary.parts) {
        if (p.kind == kDataKind) CheckChain(p);
      }
      for (const PartSummary& p : r.summary.parts) {
        if (p.kind == kIndexKind) CheckIndex(p, r.summary);
      }
      CheckFreePages();
      // Needs the walk of part 0 above, which collects the free blocks. CheckOverlaps comes last
      // because every other pass adds ranges to it.
      CheckFreeBlocks(r.summary);
      CheckOverlaps();
    }
    r.faults = std::move(faults_);
    return r;
  }

 private:
  template <typename... Args>
  void Fault(Args&&... args) {
    std::ostringstream s;
    (s << ... << args);
    // Keeps a badly damaged file from growing the list without bound; from the 1001st fault on,
    // the text is dropped.
    if (faults_.size() < 1000) faults_.push_back(s.str());
  }

  // The sum is made in 64 bits, so a damaged position such as 0xFFFFFFFF plus 1024 fails the test
  // instead of wrapping to a small number.
  bool Has(uint64_t position, uint64_t length) const {
    return position + length <= bytes_.size();
  }
  bool InSpace(uint64_t position, uint64_t length) const {
    return position >= header_size_ && position + length <= end_;
  }
  // Neither reader tests bounds. The caller must first have shown with Has or InSpace that the
  // bytes exist.
  uint16_t U16(uint64_t at) const { return Get16(bytes_.data() + at); }
  uint32_t U32(uint64_t at) const { return Get32(bytes_.data() + at); }

  // Answers false only when the header's extent cannot be relied on. Other faults are recorded and
  // reading goes on, so one bad field does not hide the rest.
  bool ReadHeader(CheckResult& r) {
    FileSummary& s = r.summary;
    s.file_size = static_cast<uint32_t>(std::min<size_t>(bytes_.size(), 0xFFFFFFFF));
    if (!Has(0, 512)) {
      Fault("header: file of ", bytes_.size(), " bytes is shorter than a header");
      return false;
    }
    s.header_size = U16(kHdrSize);
    s.highest_part = U16(kHdrHighestPart);
    s.variable = bytes_[kHdrVariable] != 0;
    s.end_of_space = U32(kHdrEndOfSpace);
    s.free_page_head = U32(kHdrFreePageHead);
    header_size_ = s.header_size;
    variable_ = s.variable;
    if (s.highest_part > 340 || HeaderSize(s.highest_part) != s.header_size) {
      Fault("header: size ", s.header_size, " does not fit highest part ", s.highest_part);
      return false;
    }
    if (!Has(0, s.header_size)) {
      Fault("header: file shorter than its header of ", s.header_size, " bytes");
      return false;
    }
    if (U16(kHdrPageSize) != kPageSize) Fault("header: page size ", U16(kHdrPageSize), " is not 1024");
    if (U16(kHdrConstant) != kFormatConstant) Fault("header: constant ", U16(kHdrConstant), " is not 128");
    if (bytes_[kHdrVariable] > 1) Fault("header: variable-length flag ", int(bytes_[kHdrVariable]));
    end_ = s.end_of_space;
    if (end_ < header_size_ || end_ > bytes_.size()) {
      Fault("header: end of space ", end_, " outside the file of ", bytes_.size(), " bytes");
      // Later passes use the clamped value, so whatever passes InSpace can also be read from
      // bytes_. In a file of 5000 bytes an end of 9000 becomes 5000, while the summary keeps 9000.
      // The length test above guarantees that the lower limit does not exceed the upper one.
      end_ = std::clamp<uint64_t>(end_, header_size_, bytes_.size());
    }
    for (uint16_t k = 0; k <= s.highest_part; ++k) {
      uint64_t d = DescriptorOffset(k);
      PartSummary p;
      p.number = k;
      p.kind = bytes_[d + kDescKind];
      if (p.kind > kFreeKind) {
        Fault("part ", k, ": kind ", int(p.kind), " unknown");
        // Treated as free, the part is skipped by the chain and index passes, which could not
        // interpret its fields.
        p.kind = kFreeKind;
      }
      if (p.kind != kFreeKind && U32(d + kDescOwnPosition) != d)
        Fault("part ", k, ": descriptor position ", U32(d + kDescOwnPosition), " is not ", d);
      if (p.kind == kDataKind) {
        p.record_length = U16(d + kDataRecordLength);
        p.first = U32(d + kDataFirst);
        p.last = U32(d + kDataLast);
        p.records = U32(d + kDataCount);
        if (p.record_length == 0 && !s.variable)
          Fault("part ", k, ": variable-length part in a file of fixed records");
      } else if (p.kind == kIndexKind) {
        p.root = U32(d + kIdxRoot);
        p.height = U16(d + kIdxHeight);
        p.key_length = U16(d + kIdxKeyLength);
        p.capacity = U16(d + kIdxCapacity);
        p.duplicates = bytes_[d + kIdxDuplicates] != 0;
        if (p.key_length == 0 || p.key_length > kMaxKey || NodeCapacity(p.key_length) != p.capacity)
          Fault("part ", k, ": capacity ", p.capacity, " does not fit key length ", p.key_length);
        if (U16(d + kIdxHalf) != p.capacity / 2)
          Fault("part ", k, ": half capacity ", U16(d + kIdxHalf), " is not ", p.capacity / 2);
        // An index belongs to the nearest data part below it: with data in part 1 and indexes in
        // parts 2 and 3, both get 1. Lower parts are already in s.parts because k ascends. Part 0,
        // or an index with no data part below, keeps 0xFFFF and its entries are not matched with
        // records.
        for (int below = k - 1; below >= 1; --below) {
          if (s.parts[below].kind == kDataKind) {
            p.over_data_part = static_cast<uint16_t>(below);
            break;
          }
        }
      }
      s.parts.push_back(p);
    }
    const PartSummary& space = s.parts[0];
    if (space.kind != kIndexKind || space.key_length != 2 || !space.duplicates)
      Fault("part 0: not the free-space index");
    parts_ = s.parts;
    return true;
  }

  // Claims bytes for one owner without testing them; callers pass only stretches that InSpace has
  // accepted.
  void Use(uint64_t start, uint64_t length, std::string what) {
    ranges_.push_back(Range{start, length, std::move(what)});
  }

  // Follows the next links from the first record, expecting each back link to name the record just
  // left, and 0 at the first. An empty part must therefore have first, last and count all 0.
  void CheckChain(const PartSummary& p) {
    std::set<uint32_t>& records = records_[p.number];
    uint32_t previous = 0;
    uint32_t at = p.first;
    uint64_t steps = 0;
    while (at != 0) {
      // A failed insert means the chain has come back on itself: 900, 1100, 900 stops at the third
      // step.
      if (!records.insert(at).second) {
        Fault("part ", p.number, ": chain reaches record ", at, " twice");
        break;
      }
      uint64_t length = p.record_length;
      uint64_t block = at;
      // A variable-length record's position points just past its two-byte length. For a record at
      // 1002 the length is read at 1000, where the block also starts. Testing `at < 2` first keeps
      // the unsigned subtraction from wrapping.
      if (p.record_length == 0) {
        if (at < 2 || !InSpace(at - 2, 2)) {
          Fault("part ", p.number, ": record ", at, " outside the space");
          break;
        }
        length = U16(at - 2);
        block = at - 2;
      }
      uint64_t block_size = length + (p.record_length == 0 ? kVariableOverhead : kFixedOverhead);
      // The links are read only after the whole block is known to lie in the space.
      if (!InSpace(block, block_size)) {
        Fault("part ", p.number, ": record ", at, " outside the space");
        break;
      }
      Use(block, block_size, "record " + std::to_string(at) + " of part " + std::to_string(p.number));
      if (U32(at + kRecPrevious) != previous)
        Fault("part ", p.number, ": record ", at, " links back to ", U32(at + kRecPrevious),
              " instead of ", previous);
      previous = at;
      at = U32(at + kRecNext);
      if (++steps > bytes_.size()) break;
    }
    // These run even after the walk broke off, so a single bad link can also bring a wrong last
    // record and a wrong count.
    if (previous != p.last) Fault("part ", p.number, ": last record ", p.last, " but the chain ends at ", previous);
    if (records.size() != p.records)
      Fault("part ", p.number, ": count ", p.records, " but the chain holds ", records.size());
  }

  // Part 0 ignores the provider, and an empty answer from the provider falls back to the byte
  // compare. An index sorted by another rule needs its own routine here, or its keys may be
  // reported as out of order.
  KeyCompare CompareFor(const PartSummary& p) {
    if (p.number == 0) return CompareUint16;
    if (compare_) {
      KeyCompare c = compare_(p.number, p);
      if (c) return c;
    }
    return CompareBytes;
  }

  // State carried through the whole recursion of one index. Since the last key outlives a page,
  // order is also checked between a child's entries and those of its parent. Only part 0 sets
  // `collect`.
  struct Walk {
    const PartSummary* part;
    KeyCompare compare;
    bool have_last = false;
    std::vector<uint8_t> last_key;
    uint32_t last_position = 0;
    uint64_t entries = 0;
    std::vector<std::pair<std::vector<uint8_t>, uint32_t>>* collect = nullptr;
  };

  // Walks in key order: child 0, entry 0, child 1, entry 1, up to the last child. A page that
  // fails an early test is left with its whole subtree, so the entry count may then disagree too.
  void Visit(Walk& w, uint32_t page, uint16_t depth) {
    const PartSummary& p = *w.part;
    if (!InSpace(page, kPageSize)) {
      Fault("part ", p.number, ": page ", page, " outside the space");
      return;
    }
    // The set is shared by all indexes, so it catches a page used by two trees as well as a cycle
    // within one.
    if (!pages_.insert(page).second) {
      Fault("part ", p.number, ": page ", page, " reached twice");
      return;
    }
    Use(page, kPageSize, "page " + std::to_string(page) + " of part " + std::to_string(p.number));
    uint16_t n = U16(page);
    uint16_t L = p.key_length;
    // Stops here because a count above the capacity would lead the loop to read entries that do
    // not belong to the page.
    if (n > p.capacity) {
      Fault("part ", p.number, ": page ", page, " holds ", n, " entries, more than ", p.capacity);
      return;
    }
    bool root = depth == 1;
    if (!root && n < p.capacity / 2)
      Fault("part ", p.number, ": page ", page, " holds ", n, " entries, fewer than ", p.capacity / 2);
    // An empty root is valid only at height 1, where it is the whole of an empty index.
    if (root && n == 0 && p.height > 1) Fault("part ", p.number, ": empty root above a leaf");
    bool leaf = depth == p.height;
    // A page of n entries has n + 1 child fields, so the last round reads only a child and then
    // leaves the loop.
    for (uint32_t i = 0; i <= n; ++i) {
      uint32_t child = U32(page + ChildOffset(i, L));
      if (leaf && child != kNone) Fault("part ", p.number, ": leaf ", page, " has a child");
      // Pages at the depth equal to the height are never descended from, so the recursion stays
      // within the height that CheckIndex has limited to kMaxHeight.
      if (!leaf) {
        if (child == kNone) Fault("part ", p.number, ": inner page ", page, " lacks child ", i);
        else Visit(w, child, static_cast<uint16_t>(depth + 1));
      }
      if (i == n) break;
      const uint8_t* key = bytes_.data() + page + KeyOffset(i, L);
      uint32_t position = U32(page + RecordOffset(i, L));
      if (w.have_last) {
        int c = w.compare(w.last_key.data(), key, L);
        if (c == kKeyGreater)
          Fault("part ", p.number, ": keys out of order at page ", page, " entry ", i);
        else if (c == kKeyEqual && !p.duplicates)
          Fault("part ", p.number, ": duplicate key in a unique index at page ", page, " entry ", i);
        else if (c == kKeyEqual && static_cast<int32_t>(w.last_position) >= static_cast<int32_t>(position))
          Fault("part ", p.number, ": equal keys not in position order at page ", page, " entry ", i);
      }
      w.have_last = true;
      w.last_key.assign(key, key + L);
      w.last_position = position;
      ++w.entries;
      // Part 0 entries are kept for CheckFreeBlocks; others must name a record its chain reached.
      // Where a chain broke off early, entries for the records beyond the break are reported here
      // as well.
      if (w.collect) w.collect->push_back({w.last_key, position});
      else if (p.over_data_part != 0xFFFF && p.number != 0 &&
               !records_[p.over_data_part].count(position))
        Fault("part ", p.number, ": entry at page ", page, " names ", position,
              ", not a record of part ", p.over_data_part);
    }
  }

  void CheckIndex(const PartSummary& p, const FileSummary& s) {
    if (p.height == 0 || p.height > kMaxHeight) {
      Fault("part ", p.number, ": height ", p.height);
      return;
    }
    // Returns without a new fault because ReadHeader has already reported the mismatch. Entry
    // offsets derive from the key length, so a walk would read meaningless fields.
    if (p.key_length == 0 || p.key_length > kMaxKey || p.capacity == 0 ||
        NodeCapacity(p.key_length) != p.capacity)
      return;
    Walk w;
    w.part = &p;
    w.compare = CompareFor(p);
    if (p.number == 0) w.collect = &free_blocks_;
    Visit(w, p.root, 1);
    if (p.number != 0 && p.over_data_part != 0xFFFF &&
        w.entries != s.parts[p.over_data_part].records && faults_.size() < 1000)
      Fault("part ", p.number, ": ", w.entries, " entries for ", s.parts[p.over_data_part].records,
            " records of part ", p.over_data_part);
  }

  // The first four bytes of a free page hold the position of the next one, and kNone ends the
  // list. A page that is both free and in a tree is not noticed here but by CheckOverlaps, as two
  // ranges with the same start.
  void CheckFreePages() {
    std::set<uint32_t> seen;
    for (uint32_t page = Get32(bytes_.data() + kHdrFreePageHead); page != kNone;) {
      if (!InSpace(page, kPageSize)) {
        Fault("free page ", page, " outside the space");
        return;
      }
      if (!seen.insert(page).second) {
        Fault("free page list loops at ", page);
        return;
      }
      Use(page, kPageSize, "free page " + std::to_string(page));
      page = U32(page);
    }
  }

  // Each entry of part 0 has the block size as its two-byte key and the block's start as its
  // position. In a variable-length file a block of 40 bytes at 3000 must hold 40 at 3000 and at
  // 3038.
  void CheckFreeBlocks(const FileSummary&) {
    for (const auto& [key, position] : free_blocks_) {
      uint32_t size = Get16(key.data());
      if (!InSpace(position, size) || size < kMinFreeBlock) {
        Fault("free block ", position, " of ", size, " bytes outside the space");
        continue;
      }
      if (variable_ && (U16(position) != size || U16(position + size - 2) != size))
        Fault("free block ", position, " does not carry its size ", size, " at both ends");
      Use(position, size, "free block " + std::to_string(position));
    }
  }

  void CheckOverlaps() {
    // Once sorted, comparing neighbours is enough to reveal that an overlap exists: a range
    // reaching into a later one also reaches into its direct successor.
    std::sort(ranges_.begin(), ranges_.end(),
              [](const Range& a, const Range& b) { return a.start < b.start; });
    // Every byte of the allocated space belongs to a page, a record, a free page or a
    // free block; anything else is space lost to the file.
    uint64_t covered = header_size_;
    // `covered` is the end of the bytes accounted for so far. With a header of 1000 bytes, a page
    // at 1000 and a block of 50 at 2100, 76 bytes at 2024 are lost; if the space ends at 2200, so
    // are the 50 at 2150.
    for (size_t i = 0; i < ranges_.size(); ++i) {
      const Range& b = ranges_[i];
      if (i > 0) {
        const Range& a = ranges_[i - 1];
        if (a.start + a.length > b.start) Fault(a.what, " overlaps ", b.what);
      }
      if (b.start > covered) Fault(b.start - covered, " bytes at ", covered, " belong to nothing");
      // The maximum keeps a range nested in an earlier one from pulling the mark back and creating
      // a false gap.
      covered = std::max(covered, b.start + b.length);
    }
    if (end_ > covered) Fault(end_ - covered, " bytes at ", covered, " belong to nothing");
  }

  std::vector<uint8_t> bytes_;
  CompareProvider compare_;
  uint64_t header_size_ = 0;
  uint64_t end_ = 0;
  bool variable_ = false;
  std::vector<PartSummary> parts_;
  std::vector<std::string> faults_;
  std::vector<Range> ranges_;
  std::set<uint32_t> pages_;
  std::map<uint16_t, std::set<uint32_t>> records_;
  std::vector<std::pair<std::vector<uint8_t>, uint32_t>> free_blocks_;
};

// Loads the whole file into memory before checking. A file that cannot be opened gives one fault
// and `readable` false.
CheckResult Run(const std::string& host_path, CompareProvider compare, bool full) {
  std::ifstream in(host_path, std::ios::binary);
  if (!in) {
    CheckResult r;
    r.faults.push_back("cannot read " + host_path);
    return r;
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Checker(std::move(bytes), std::move(compare)).Run(full);
}

}  // namespace

CheckResult CheckPhysicalFile(const std::string& host_path, CompareProvider compare) {
  return Run(host_path, std::move(compare), true);
}

// The empty compare is never consulted, since no index is walked; the file is still read in full.
CheckResult ReadSummary(const std::string& host_path) { return Run(host_path, {}, false); }

}  // namespace zan::pf
