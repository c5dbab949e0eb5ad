// Salvage of a damaged keyed file from its bytes (see record_salvage.h).
//
// Every read below is bounded by the file's size first; a position or length taken from
// the file is a claim to be checked, never an offset to be used as it stands.
#include "storage/record_salvage.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/dos.h"
#include "storage/key_routines.h"
#include "storage/page_format.h"

namespace zan {

namespace {

using namespace pf::format;

// The parts of a keyed file (the record manager's layout).
constexpr uint16_t kHighestPart = 8;
constexpr uint16_t kSpecDataPart = 1;
constexpr uint16_t kRecordDataPart = 3;
constexpr uint16_t kFirstKeyPart = 4;
constexpr uint32_t kHeader = HeaderSize(kHighestPart);
// Where the specification's block is looked for when its descriptor is damaged: it is
// made right after the first pages, so it lies near the start of the space.
constexpr uint32_t kSpecSearchSpan = 16 * kPageSize;
constexpr uint32_t kLargestVariableRecord = kMaxBlock - kVariableOverhead;

// A block that has the shape of a record block at `position`.
struct Block {
  uint32_t next = 0;
  uint32_t previous = 0;
  uint32_t length = 0;   // the data's length (the length word of a variable block)
  bool shaped = false;   // links plausible (0 or inside the space)
};

class Salvager {
 public:
  Salvager(std::span<const uint8_t> file, const FileSpec* fallback)
      : bytes_(file), fallback_(fallback) {}

  SalvageResult Run() {
    SalvageResult result;
    if (!FindSpec(result)) return result;
    const std::optional<KeyLayout> layout = DeriveKeys(result.spec, SpecCheck::kStored);
    if (!layout) return result;
    layout_ = *layout;
    variable_ = layout_.variable_length;
    ReadDataDescriptor(result);
    CollectIndexedPositions();
    FindLinkedBlocks();
    ConfirmBlocks();
    DropOverlaps();
    Order(result);
    return result;
  }

 private:
  bool Has(uint64_t at, uint64_t length) const { return at + length <= bytes_.size(); }
  uint16_t U16(uint64_t at) const { return Get16(bytes_.data() + at); }
  uint32_t U32(uint64_t at) const { return Get32(bytes_.data() + at); }

  // A link a block may carry: none (0) or a position inside the file's space.
  bool LinkShape(uint32_t link) const {
    return link == 0 || (link >= kHeader && link < bytes_.size());
  }

  // The descriptor of `part` when it is sound in kind and own position.
  std::optional<uint64_t> Descriptor(uint16_t part, Kind kind) const {
    const uint64_t at = DescriptorOffset(part);
    if (!Has(at, kDescriptorSize)) return std::nullopt;
    if (bytes_[at + kDescKind] != kind || U32(at + kDescOwnPosition) != at) return std::nullopt;
    return at;
  }

  static bool SpecFits(const FileSpec& spec, SpecCheck check) {
    const std::optional<KeyLayout> layout = DeriveKeys(spec, check);
    return layout && layout->key_count >= 1 &&
           (layout->variable_length || layout->record_length > 0);
  }

  bool TakeSpecAt(uint64_t record_position, SalvageResult& result) {
    if (!Has(record_position + kRecData, kFileSpecSize)) return false;
    FileSpec spec{};
    std::copy_n(bytes_.data() + record_position + kRecData, kFileSpecSize, spec.begin());
    if (!SpecFits(spec, SpecCheck::kStored)) return false;
    spec_position_ = static_cast<uint32_t>(record_position);
    result.spec = spec;
    result.have_spec = result.spec_from_file = true;
    return true;
  }

  bool FindSpec(SalvageResult& result) {
    if (const auto d = Descriptor(kSpecDataPart, kDataKind);
        d && U16(*d + kDataRecordLength) == kFileSpecSize) {
      const uint32_t first = U32(*d + kDataFirst);
      if (first >= kHeader && TakeSpecAt(first, result)) return true;
    }
    // The only record of its chain, so both links are 0; a new file's rules must hold.
    const uint64_t end = std::min<uint64_t>(bytes_.size(), kHeader + kSpecSearchSpan);
    for (uint64_t p = kHeader; p + kRecData + kFileSpecSize <= end; ++p) {
      if (U32(p + kRecNext) != 0 || U32(p + kRecPrevious) != 0) continue;
      FileSpec spec{};
      std::copy_n(bytes_.data() + p + kRecData, kFileSpecSize, spec.begin());
      if (SpecFits(spec, SpecCheck::kNew) && TakeSpecAt(p, result)) return true;
    }
    if (fallback_ == nullptr || !SpecFits(*fallback_, SpecCheck::kStored)) return false;
    result.spec = *fallback_;
    result.have_spec = true;
    return true;
  }

  void ReadDataDescriptor(SalvageResult& result) {
    const auto d = Descriptor(kRecordDataPart, kDataKind);
    if (!d) return;
    const uint16_t stored_length = U16(*d + kDataRecordLength);
    if (stored_length != (variable_ ? 0 : layout_.record_length)) return;
    first_ = U32(*d + kDataFirst);
    last_ = U32(*d + kDataLast);
    // A count the file's size cannot hold is damage too, not a count.
    const uint64_t smallest = layout_.record_length + (variable_ ? kVariableOverhead : kFixedOverhead);
    const uint32_t count = U32(*d + kDataCount);
    if (count <= bytes_.size() / smallest) result.stated_count = count;
  }

  // Every record position named by an entry of a key index whose descriptor is sound,
  // with the entry's key. The walk is bounded: pages inside the file, depth at most the
  // height, each page once.
  void CollectIndexedPositions() {
    for (int k = 0; k < layout_.key_count; ++k) {
      extract_[k] = MakeKeyExtract(layout_.keys[k]);
      const auto d = Descriptor(static_cast<uint16_t>(kFirstKeyPart + k), kIndexKind);
      if (!d) continue;
      const uint16_t key_length = U16(*d + kIdxKeyLength);
      const uint16_t height = U16(*d + kIdxHeight);
      if (key_length != layout_.keys[k].length || key_length == 0 || key_length > kMaxKey ||
          height == 0 || height > kMaxHeight) {
        continue;
      }
      std::unordered_set<uint32_t> seen;
      WalkIndex(k, U32(*d + kIdxRoot), 1, height, key_length, NodeCapacity(key_length), seen);
    }
  }

  void WalkIndex(int key, uint32_t page, uint16_t depth, uint16_t height, uint16_t key_length,
                 uint16_t capacity, std::unordered_set<uint32_t>& seen) {
    if (page < kHeader || !Has(page, kPageSize) || !seen.insert(page).second) return;
    const uint16_t n = U16(page);
    if (n > capacity) return;
    for (uint32_t e = 0; e < n; ++e) {
      const uint8_t* entry_key = bytes_.data() + page + KeyOffset(e, key_length);
      indexed_.emplace(U32(page + RecordOffset(e, key_length)),
                       IndexedKey{key, std::vector<uint8_t>(entry_key, entry_key + key_length)});
    }
    if (depth >= height) return;
    for (uint32_t i = 0; i <= n; ++i) {
      WalkIndex(key, U32(page + ChildOffset(i, key_length)), static_cast<uint16_t>(depth + 1),
                height, key_length, capacity, seen);
    }
  }

  // Whether an index entry names the block at `p` under the key its data gives: a
  // position alone could be a damaged entry pointing anywhere.
  bool IndexVouches(uint32_t p, const Block& b) const {
    const auto [begin, end] = indexed_.equal_range(p);
    for (auto it = begin; it != end; ++it) {
      const KeyDefinition& key = layout_.keys[it->second.key];
      bool inside = true;
      for (int s = 0; s < key.segment_count; ++s) {
        inside = inside && key.segments[s].position >= 1 &&
                 key.segments[s].position - 1u + key.segments[s].length <= b.length;
      }
      if (!inside) continue;
      std::vector<uint8_t> built(key.length);
      extract_[it->second.key](bytes_.data() + p + kRecData, static_cast<uint16_t>(b.length), built.data());
      if (built == it->second.bytes) return true;
    }
    return false;
  }

  // The block at record position `p`, when one fits inside the file there.
  std::optional<Block> BlockAt(uint64_t p) const {
    Block b;
    if (variable_) {
      if (p < kHeader + 2 || !Has(p - 2, 2)) return std::nullopt;
      b.length = U16(p - 2);
      if (b.length > kLargestVariableRecord) return std::nullopt;
    } else {
      b.length = layout_.record_length;
    }
    if (p < kHeader || !Has(p + kRecData, b.length)) return std::nullopt;
    b.next = U32(p + kRecNext);
    b.previous = U32(p + kRecPrevious);
    b.shaped = LinkShape(b.next) && LinkShape(b.previous) && (b.next != 0 || b.previous != 0) &&
               b.next != p && b.previous != p;
    return b;
  }

  // Every position with the shape of a block that links somewhere.
  void FindLinkedBlocks() {
    for (uint64_t p = kHeader; p + kRecData <= bytes_.size(); ++p) {
      if (p == spec_position_) continue;
      const std::optional<Block> b = BlockAt(p);
      if (b && b->shaped) shaped_.emplace(static_cast<uint32_t>(p), *b);
    }
  }

  bool LinksBack(uint32_t p, const Block& b) const {
    if (b.next != 0) {
      const auto n = shaped_.find(b.next);
      if (n != shaped_.end() && n->second.previous == p) return true;
    }
    if (b.previous != 0) {
      const auto q = shaped_.find(b.previous);
      if (q != shaped_.end() && q->second.next == p) return true;
    }
    return false;
  }

  void Confirm(uint32_t p, const Block& b) { confirmed_.emplace(p, b); }

  void ConfirmBlocks() {
    for (const auto& [p, b] : shaped_) {
      if (LinksBack(p, b)) Confirm(p, b);
    }
    // Named by the descriptor or an index: the links themselves may be the damage.
    auto named = [this](uint32_t p, bool by_index) {
      if (p == spec_position_ || confirmed_.count(p)) return;
      const std::optional<Block> b = BlockAt(p);
      if (!b) return;
      if ((by_index && IndexVouches(p, *b)) || (p == first_ && b->previous == 0) ||
          (p == last_ && b->next == 0)) {
        Confirm(p, *b);
      }
    };
    if (first_ != 0) named(first_, false);
    if (last_ != 0) named(last_, false);
    for (const auto& entry : indexed_) named(entry.first, true);
  }

  uint64_t BlockStart(uint32_t p) const { return variable_ ? p - 2 : p; }
  uint64_t BlockEnd(uint32_t p, const Block& b) const { return uint64_t{p} + kRecData + b.length; }

  // Real blocks never overlap. Where two claimed ones do, the one with the more vouched
  // links stays (the earlier on a tie): the other lies inside it or across its edge.
  void DropOverlaps() {
    std::vector<uint32_t> positions;
    positions.reserve(confirmed_.size());
    for (const auto& entry : confirmed_) positions.push_back(entry.first);
    std::sort(positions.begin(), positions.end());
    auto strength = [this](uint32_t p) {
      const Block& b = confirmed_.at(p);
      int s = LinksBack(p, b) ? 2 : 0;
      if (IndexVouches(p, b)) ++s;
      return s;
    };
    std::vector<uint32_t> kept;
    for (uint32_t p : positions) {
      if (!kept.empty()) {
        const uint32_t q = kept.back();
        if (BlockEnd(q, confirmed_.at(q)) > BlockStart(p)) {
          if (strength(p) > strength(q)) kept.back() = p;
          continue;
        }
      }
      kept.push_back(p);
    }
    std::unordered_map<uint32_t, Block> survivors;
    for (uint32_t p : kept) survivors.emplace(p, confirmed_.at(p));
    confirmed_ = std::move(survivors);
  }

  // Chain order where the chain holds: each run starts at a block whose previous does not
  // lead to it and follows next links while they are answered; runs by position, the
  // descriptor's first record's run first.
  void Order(SalvageResult& result) {
    auto follows = [this](uint32_t from, uint32_t to) {
      const auto t = confirmed_.find(to);
      return t != confirmed_.end() && t->second.previous == from;
    };
    std::vector<uint32_t> heads;
    for (const auto& [p, b] : confirmed_) {
      const auto q = confirmed_.find(b.previous);
      if (b.previous == 0 || q == confirmed_.end() || q->second.next != p) heads.push_back(p);
    }
    std::sort(heads.begin(), heads.end(), [this](uint32_t a, uint32_t b) {
      if ((a == first_) != (b == first_)) return a == first_;
      return a < b;
    });
    std::unordered_set<uint32_t> placed;
    auto run_from = [&](uint32_t p) {
      while (p != 0 && placed.insert(p).second) {
        Emit(p, result);
        const uint32_t next = confirmed_.at(p).next;
        if (!follows(p, next)) break;
        p = next;
      }
    };
    for (uint32_t head : heads) run_from(head);
    // Blocks in a ring of links have no head; they come last, by position.
    std::vector<uint32_t> rest;
    for (const auto& entry : confirmed_) {
      if (!placed.count(entry.first)) rest.push_back(entry.first);
    }
    std::sort(rest.begin(), rest.end());
    for (uint32_t p : rest) run_from(p);
  }

  void Emit(uint32_t p, SalvageResult& result) const {
    const Block& b = confirmed_.at(p);
    SalvagedRecord r;
    r.position = p;
    r.data = bytes_.subspan(uint64_t{p} + kRecData, b.length);
    r.plausible = PlausibleRecord(r.data, layout_);
    result.records.push_back(r);
  }

  std::span<const uint8_t> bytes_;
  const FileSpec* fallback_;
  KeyLayout layout_;
  bool variable_ = false;
  uint32_t spec_position_ = 0;
  uint32_t first_ = 0;
  uint32_t last_ = 0;
  struct IndexedKey {
    int key;
    std::vector<uint8_t> bytes;
  };
  std::array<pf::KeyExtract, kMaxKeys> extract_{};
  std::unordered_multimap<uint32_t, IndexedKey> indexed_;
  std::unordered_map<uint32_t, Block> shaped_;
  std::unordered_map<uint32_t, Block> confirmed_;
};

}  // namespace

long SalvageResult::plausible_count() const {
  return static_cast<long>(
      std::count_if(records.begin(), records.end(), [](const SalvagedRecord& r) { return r.plausible; }));
}

bool PlausibleRecord(std::span<const uint8_t> record, const KeyLayout& layout) {
  if (layout.variable_length) {
    if (record.size() < layout.record_length || record.size() > kLargestVariableRecord) return false;
  } else if (record.size() != layout.record_length) {
    return false;
  }
  if (std::all_of(record.begin(), record.end(), [](uint8_t c) { return c == 0; })) return false;
  for (int k = 0; k < layout.key_count; ++k) {
    const KeyDefinition& key = layout.keys[k];
    for (int s = 0; s < key.segment_count; ++s) {
      const KeySegment& segment = key.segments[s];
      const size_t begin = segment.position - 1u;
      if (segment.position == 0 || begin + segment.length > record.size()) return false;
      const bool zstring = (segment.flags & kSegmentExtendedType) != 0 &&
                           segment.extended_type == kExtendedTypeZString;
      if (!zstring) continue;
      for (size_t i = begin; i < begin + segment.length && record[i] != 0; ++i) {
        if (record[i] < 0x20 || record[i] == 0x7F) return false;
      }
    }
  }
  return true;
}

SalvageResult SalvageRecords(std::span<const uint8_t> file, const FileSpec* fallback) {
  return Salvager(file, fallback).Run();
}

bool ReadWholeFile(std::string_view dos_path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  dos::DosHandle handle = 0;
  if (dos::Failed(dos::Open(dos_path, dos::kOpenRead, &handle))) return false;
  uint32_t size = 0;
  bool read = !dos::Failed(dos::FileSize(handle, &size));
  if (read) {
    bytes->resize(size);
    size_t got = 0;
    read = !dos::Failed(dos::ReadAt(handle, 0, bytes->data(), size, &got));
    bytes->resize(read ? got : 0);  // a file that shrank meanwhile is read as it stands
  }
  (void)dos::Close(handle);
  return read;
}

}  // namespace zan
