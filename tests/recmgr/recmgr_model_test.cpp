// RECMGR against an in-memory model: long random sequences of inserts, updates, deletes
// and every keyed get over five keys (zero-terminated strings, a 6-byte unsigned key,
// a byte key, a binary key; unique and duplicate; modifiable and not), and over four keys
// one of which has two unsigned segments, for fixed and variable-length records,
// comparing every status and every record read.
//
// The model keeps each key's order as (key value, record position) with the positions
// the engine reports, so duplicates are checked to follow record position; it keeps each
// key's position (the entry last read) and the physical chain order for the step ops.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "tests/recmgr/recmgr_fixture.h"

namespace zan::testing {
namespace {

// Two sets of keys: five single-segment keys (key 4 unique and modifiable), and four keys
// of which key 2 has two unsigned segments (the five segment slots are full either way).
struct Layout {
  // Ends up as the second half of each instantiated test's name, so it must stay a valid
  // identifier fragment.
  const char* name;
  // Key part of the spec text; SetUp puts the record length in front of it.
  const char* keys;
  // Bounds the key loops and the random key choice, so it must match the number of comma-separated
  // keys above.
  int key_count;
  bool segmented;
};
// Offsets in these specs count from 1 while sort_key counts from 0: 41:6:u is r[40] to r[45]. A
// change here has to be carried into sort_key, kModifiable and the field table in update.
constexpr Layout kLayouts[] = {
    {"FiveKeys", "keys=1:9:z,10:31:z:dup:mod,41:6:u:dup:mod,47:11:s:dup,58:6:b:mod", 5, false},
    {"SegmentedKey", "keys=1:9:z,10:31:z:dup:mod,41:4:u+45:2:u:dup:mod,47:11:s:dup", 4, true},
};
// Must equal the reclen=80 that SetUp writes for the fixed-length runs.
constexpr size_t kFixedLength = 80;
constexpr size_t kKeyEnd = 63;  // every key lies in the first 63 bytes
// Has to hold the longest record random_record can make, 64 + 96 = 160 bytes.
constexpr size_t kBufferSize = 256;
// Indexed by key number and matched to the :mod flags in kLayouts; with four keys the last entry
// is not read.
constexpr bool kModifiable[5] = {false, true, true, false, true};

// The order of each key, written independently of the engine's routines: strings up to
// their terminator, unsigned segments most significant byte first, bytes as they stand.
std::string sort_key(const Layout& layout, int key, const std::vector<uint8_t>& r) {
  // The field may fill its whole length without a terminator; find then gives npos and substr
  // keeps all len bytes.
  auto z = [&](size_t off, size_t len) {
    std::string s(reinterpret_cast<const char*>(r.data()) + off, len);
    return s.substr(0, s.find('\0'));
  };
  auto raw = [&](size_t off, size_t len) {
    return std::string(reinterpret_cast<const char*>(r.data()) + off, len);
  };
  switch (key) {
    case 0: return z(0, 9);
    case 1: return z(9, 31);
    // The numbers are stored low byte first, so the bytes are reversed to make string order equal
    // numeric order: 255 becomes 00 00 00 FF and sorts below 256, which becomes 00 00 01 00.
    case 2: {
      std::string s;
      // With two segments the 32-bit number at 40 decides first and the 16-bit one at 44 breaks
      // ties. As one 6-byte number the bytes at 44 weigh most. So (1, 255) sorts before (256, 0)
      // here, but after it in the other branch.
      if (layout.segmented) {
        for (int i = 3; i >= 0; --i) s += static_cast<char>(r[40 + i]);
        for (int i = 1; i >= 0; --i) s += static_cast<char>(r[44 + i]);
      } else {
        for (int i = 5; i >= 0; --i) s += static_cast<char>(r[40 + i]);
      }
      return s;
    }
    case 3: return raw(46, 11);
    default: return raw(57, 6);
  }
}

struct Entry {
  std::string key;
  uint32_t position;
  std::string id;  // key 0 of the record
  // Positions differ between records, so this is a total order even among duplicates, and the
  // get-next and get-previous predictions can compare against an entry strictly.
  bool operator<(const Entry& o) const {
    return key != o.key ? key < o.key : position < o.position;
  }
};

struct KeyPosition {
  // kNone is the state after an open, where next starts at the first entry and previous at the
  // last. kUnknown follows a get that found nothing; keyed_get then makes no prediction for next
  // or previous.
  enum State { kNone, kAt, kUnknown } state = kNone;
  Entry at;
};

// Holds the expected state of the file and does no checking itself. The fixture's operations
// predict a status from it, call the engine, and change it only as the outcome requires; records,
// chain, locks and current must be changed together.
class Model {
 public:
  explicit Model(const Layout& layout) : layout(layout) {}
  std::string sort_key(int key, const std::vector<uint8_t>& r) const {
    return testing::sort_key(layout, key, r);
  }
  // Another record holds the value of a unique key other than key 0 (key 4).
  bool unique_taken(const std::vector<uint8_t>& r, const std::string& except) const {
    // In the four-key layout key 0 is the only unique key, so there is nothing further to clash
    // with.
    return layout.key_count == 5 && taken(4, r, except);
  }

  // Kept as a reference, so the layout must outlive the model; the fixture passes an element of
  // the constant kLayouts.
  const Layout& layout;
  std::map<std::string, std::pair<std::vector<uint8_t>, uint32_t>> records;  // id -> data, position
  // Ids in expected physical order: an insert appends, a delete removes, and an update that
  // rewrites the record moves its id to the end.
  std::vector<std::string> chain;
  KeyPosition positions[5];
  // Id of the record that the next update or delete applies to. It is empty after a failed get, an
  // insert refused as a duplicate, a delete or a reopen, and both operations then do nothing.
  std::optional<std::string> current;
  // Record locks: one per position, owned by the key it was first taken through; a get
  // through a key releases every lock that key owns.
  std::map<uint32_t, int> locks;

  bool locked(const std::string& id) const { return locks.count(records.at(id).second) != 0; }
  void release_locks_of_key(int key) {
    for (auto it = locks.begin(); it != locks.end();) it = it->second == key ? locks.erase(it) : std::next(it);
  }
  void release_locks_at(uint32_t position) { locks.erase(position); }

  // Sorted afresh from the records on each call, so no index has to be kept in step with inserts,
  // updates and deletes.
  std::vector<Entry> order(int key) const {
    std::vector<Entry> entries;
    for (const auto& [id, rec] : records) entries.push_back({sort_key(key, rec.first), rec.second, id});
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  // The record named by except is passed over, so that an update does not clash with its own old
  // value. An insert passes "", which matches no record because generated ids start with N.
  bool taken(int key, const std::vector<uint8_t>& r, const std::string& except) const {
    for (const auto& [id, rec] : records) {
      if (id != except && sort_key(key, rec.first) == sort_key(key, r)) return true;
    }
    return false;
  }
  void forget_positions() {
    for (KeyPosition& p : positions) p.state = KeyPosition::kNone;
    current.reset();
  }
};

// Parameters are the record kind (true for variable length) and an index into kLayouts. Each
// random step runs one operation on both engine and model, and verify_all compares the whole file
// at intervals.
class RecmgrModel : public RecmgrTest,
                    public ::testing::WithParamInterface<std::tuple<bool, int>> {
 protected:
  void SetUp() override {
    RecmgrTest::SetUp();
    variable_ = std::get<0>(GetParam());
    // For variable records 64 is the shortest length random_record makes, which still covers all
    // the key bytes.
    spec_text_ = std::string(variable_ ? "reclen=64 var=1 " : "reclen=80 ") + layout_.keys;
    block_ = &Make("C:\\MODEL.DAT", spec_text_.c_str());
  }

  // Values come from small pools so that duplicates and clashes are frequent: 60 ids, 6 names, 80
  // values of key 4. Names include an empty one and prefixes of each other ("Ab", "Able", "Able
  // Co") to exercise the string comparison.
  std::vector<uint8_t> random_record() {
    static const char* names[] = {"Able", "Baker", "Ab", "Able Co", "", "Zed"};
    static const char* kinds[] = {"north", "south", "east", "north\x01"};
    static const uint32_t highs[] = {0, 1, 255, 256, 65536, 0x01000000};
    const size_t length = variable_ ? 64 + rng_() % 97 : kFixedLength;
    std::vector<uint8_t> r(length, 0);
    const std::string id = "N" + std::to_string(rng_() % 60);
    std::memcpy(r.data(), id.data(), id.size());
    const char* name = names[rng_() % 6];
    std::memcpy(r.data() + 9, name, std::strlen(name));
    PutLe32(r.data() + 40, highs[rng_() % 6]);
    // Gives 0, 255 or 510; the last needs both bytes, so a wrong byte order would show.
    PutLe16(r.data() + 44, static_cast<uint16_t>((rng_() % 3) * 255));
    const char* kind = kinds[rng_() % 4];
    std::memcpy(r.data() + 46, kind, std::strlen(kind));
    for (int i = 0; i < 6; ++i) r[57 + i] = static_cast<uint8_t>(i == 5 ? rng_() % 80 : 0);
    for (size_t i = kKeyEnd; i < length; ++i) r[i] = static_cast<uint8_t>(rng_());
    return r;
  }

  // Compares what the engine read with the model's record `id`, then moves the model.
  void expect_read(uint16_t status, const std::vector<uint8_t>& buffer, int key,
                   const std::optional<Entry>& expected, uint16_t nothing, const char* what) {
    // After a miss only the status is compared, since there is no record to hold the buffer
    // against.
    if (!expected) {
      ASSERT_EQ(status, nothing) << what << " step " << step_;
      model_.positions[key].state = KeyPosition::kUnknown;
      model_.current.reset();
      return;
    }
    ASSERT_EQ(status, kStatusSuccess) << what << " step " << step_;
    const std::vector<uint8_t>& data = model_.records.at(expected->id).first;
    if (variable_) {
      ASSERT_EQ(block_->data_length, data.size()) << what << " step " << step_;
    }
    // Only the record's own length is compared; the buffer is larger, and what lies beyond is not
    // checked.
    ASSERT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()))
        << what << " step " << step_ << " expected " << expected->id << " got " << Text(buffer, 0, 9);
    model_.positions[key] = {KeyPosition::kAt, *expected};
    model_.current = expected->id;
  }

  uint16_t biased(uint16_t op) {
    static const uint16_t biases[] = {0, 50, 200, 250};
    const uint16_t bias = biases[rng_() % 4];
    // Remembered for keyed_get, which enters the lock in the model only once the get has found a
    // record.
    last_get_locks_ = bias >= kLockBias;
    return static_cast<uint16_t>(op + bias);
  }

  // A shared file changes only a record locked through some key (file-layer error 15).
  bool change_refused_for_lock() const { return mode_ == 0 && !model_.locked(*model_.current); }

  void keyed_get() {
    const int key = static_cast<int>(rng_() % layout_.key_count);
    // Relies on the nine keyed gets having consecutive codes from kOpGetEqual on.
    const uint16_t op = static_cast<uint16_t>(kOpGetEqual + rng_() % 9);
    std::vector<uint8_t> buffer(kBufferSize, 0);
    std::vector<uint8_t> search = random_record();
    // Half the time the search values come from an existing record, as purely random ones would
    // seldom hit an exact match on the unique keys.
    if (!model_.records.empty() && rng_() % 2) {
      auto it = model_.records.begin();
      std::advance(it, rng_() % model_.records.size());
      search = it->second.first;
    }
    std::copy(search.begin(), search.end(), buffer.begin());
    KeyPosition& pos = model_.positions[key];
    if ((op == kOpGetNext || op == kOpGetPrevious) && pos.state == KeyPosition::kUnknown) return;

    // Must be taken before the call, which overwrites the buffer with the record read.
    const std::string s = sort_key(key, buffer);
    const std::vector<Entry> order = model_.order(key);
    std::optional<Entry> expected;
    auto first_if = [&](auto pred) -> std::optional<Entry> {
      for (const Entry& e : order) if (pred(e)) return e;
      return std::nullopt;
    };
    auto last_if = [&](auto pred) -> std::optional<Entry> {
      for (auto it = order.rbegin(); it != order.rend(); ++it) if (pred(*it)) return *it;
      return std::nullopt;
    };
    auto first = [&]() { return order.empty() ? std::nullopt : std::optional<Entry>(order.front()); };
    auto last = [&]() { return order.empty() ? std::nullopt : std::optional<Entry>(order.back()); };
    uint16_t nothing = kStatusEndOfFile;
    switch (op) {
      case kOpGetEqual:
        expected = first_if([&](const Entry& e) { return e.key == s; });
        nothing = kStatusKeyNotFound;
        break;
      case kOpGetGreater:
        expected = first_if([&](const Entry& e) { return e.key > s; });
        nothing = kStatusKeyNotFound;
        break;
      case kOpGetGreaterOrEqual:
        expected = first_if([&](const Entry& e) { return e.key >= s; });
        nothing = kStatusKeyNotFound;
        break;
      case kOpGetLess:
      case kOpGetLessOrEqual: {
        // Less lands on the first duplicate of the next lower key, not the last. With Able at 1,
        // Able at 2 and Baker at 3, less than Baker expects Able at 1. A value above all keys
        // gives the very last entry, and one with nothing below it gives the first, so only an
        // empty file yields end of file.
        const std::optional<Entry> ge = first_if([&](const Entry& e) { return e.key >= s; });
        if (!ge) {
          expected = last();
        } else if (op == kOpGetLessOrEqual && ge->key == s) {
          expected = ge;
        } else {
          const std::optional<Entry> below = last_if([&](const Entry& e) { return e.key < s; });
          expected = below ? first_if([&](const Entry& e) { return e.key == below->key; }) : first();
        }
        break;
      }
      case kOpGetFirst: expected = first(); break;
      case kOpGetLast: expected = last(); break;
      case kOpGetNext:
        // Compares with the remembered entry by value, so the walk goes on correctly even if that
        // record has since been deleted.
        expected = pos.state == KeyPosition::kNone
                       ? first()
                       : first_if([&](const Entry& e) { return pos.at < e; });
        break;
      case kOpGetPrevious:
        expected = pos.state == KeyPosition::kNone
                       ? last()
                       : last_if([&](const Entry& e) { return e < pos.at; });
        break;
    }
    const uint16_t status = Call(biased(op), *block_, buffer, key);
    expect_read(status, buffer, key, expected, nothing, "get");
    // Release comes first: done after the emplace, it would drop the lock just taken. emplace
    // leaves an existing entry alone, so a position locked through another key keeps its first
    // owner.
    model_.release_locks_of_key(key);
    if (last_get_locks_ && expected) model_.locks.emplace(expected->position, key);
  }

  // Reads the record `data` by key 0 and notes its position (the engine chooses positions).
  void learn_position(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> buffer(kBufferSize, 0);
    std::copy(data.begin(), data.end(), buffer.begin());
    // A get without bias, so it takes no lock but still gives up those of key 0, as the last line
    // here mirrors.
    ASSERT_EQ(Call(kOpGetEqual, *block_, buffer, 0), kStatusSuccess) << "step " << step_;
    const std::string id = sort_key(0, data);
    model_.records[id] = {data, pf::CurrentPosition(block_->record_data)};
    ASSERT_TRUE(std::equal(data.begin(), data.end(), buffer.begin())) << "step " << step_;
    model_.positions[0] = {KeyPosition::kAt, {id, model_.records[id].second, id}};
    model_.current = id;
    model_.release_locks_of_key(0);
  }

  void insert() {
    std::vector<uint8_t> r = random_record();
    const std::string id = sort_key(0, r);
    const bool duplicate = model_.records.count(id) || model_.unique_taken(r, "");
    const uint16_t status = Call(kOpInsert, *block_, r);
    // Holds for a refused insert too; after a successful one learn_position sets current again.
    model_.current.reset();
    if (duplicate) {
      ASSERT_EQ(status, kStatusDuplicateKey) << "insert step " << step_;
      return;
    }
    ASSERT_EQ(status, kStatusSuccess) << "insert step " << step_;
    model_.chain.push_back(id);
    learn_position(r);
  }

  void erase() {
    if (!model_.current) return;
    std::vector<uint8_t> buffer(kBufferSize, 0);
    if (change_refused_for_lock()) {
      ASSERT_EQ(Call(kOpDelete, *block_, buffer), kStatusFileLayerFailure) << "delete step " << step_;
      return;
    }
    ASSERT_EQ(Call(kOpDelete, *block_, buffer), kStatusSuccess) << "delete step " << step_;
    // The position is looked up through the record, so its lock must go before the record does,
    // and current is cleared last because each line here uses it. Key positions stay, so a
    // following next continues from the deleted entry.
    model_.release_locks_at(model_.records.at(*model_.current).second);
    model_.records.erase(*model_.current);
    model_.chain.erase(std::find(model_.chain.begin(), model_.chain.end(), *model_.current));
    model_.current.reset();
  }

  void update() {
    if (!model_.current) return;
    const std::string id = *model_.current;
    const std::vector<uint8_t> old = model_.records.at(id).first;
    std::vector<uint8_t> r = old;
    const std::vector<uint8_t> other = random_record();
    // Take some fields from another random record.
    const std::pair<size_t, size_t> fields[] = {{0, 9}, {9, 31}, {40, 6}, {46, 11}, {57, 6}, {63, 1}};
    // Each field is replaced with a chance of one in four. The last, byte 63, belongs to no key,
    // so changing it alone leads to the in-place case.
    for (auto [off, len] : fields) {
      if (rng_() % 4 == 0) std::copy(other.begin() + off, other.begin() + off + len, r.begin() + off);
    }
    // Longer records gain zero bytes and shorter ones lose their tail, never key bytes, since
    // lengths start at 64.
    if (variable_ && rng_() % 4 == 0) r.resize(other.size());
    // These two flags choose the outcome: a changed unmodifiable key is refused, another changed
    // key or length rewrites the record, and anything else is updated in place.
    bool fixed_changed = false, any_changed = r.size() != old.size();
    for (int k = 0; k < layout_.key_count; ++k) {
      if (sort_key(k, r) != sort_key(k, old)) {
        any_changed = true;
        fixed_changed |= !kModifiable[k];
      }
    }
    // A copy goes to the engine so that r still holds the intended record for the later
    // comparison.
    std::vector<uint8_t> passed = r;
    const uint16_t status = Call(kOpUpdate, *block_, passed);
    // Tested ahead of the key rules: an unlocked record in a shared file expects the file-layer
    // error even when an unmodifiable key changed too.
    if (change_refused_for_lock()) {
      ASSERT_EQ(status, kStatusFileLayerFailure) << "update step " << step_;
      model_.locks.clear();  // every refused update releases the file's record locks
      return;
    }
    if (fixed_changed) {
      ASSERT_EQ(status, kStatusKeyModified) << "update step " << step_;
      model_.locks.clear();  // a refused or in-place update releases the file's locks
      return;
    }
    if (!any_changed) {
      ASSERT_EQ(status, kStatusSuccess) << "update step " << step_;
      // Position, chain place and key positions are unchanged, so only the bytes are replaced.
      model_.records[id].first = r;
      model_.locks.clear();
      return;
    }
    // Must run before learn_position, which overwrites the stored position.
    model_.release_locks_at(model_.records.at(id).second);  // deleted with its lock
    // Deleted and inserted again in one operation: the record goes to the end of the
    // chain; a refused insert leaves the old record where it was.
    const bool refused = model_.unique_taken(r, id);
    ASSERT_EQ(status, refused ? kStatusDuplicateKey : kStatusSuccess) << "update step " << step_;
    if (!refused) {
      model_.chain.erase(std::find(model_.chain.begin(), model_.chain.end(), id));
      model_.chain.push_back(id);
    }
    // Reads back whichever version should now exist. Key 0 cannot have changed at this point, so
    // both have the same id.
    learn_position(refused ? old : r);
  }

  void stat() {
    std::vector<uint8_t> spec(kFileSpecSize);
    ASSERT_EQ(Call(kOpStat, *block_, spec), kStatusSuccess);
    // The four bytes at offset 6 of the returned spec are the record count, low byte first.
    ASSERT_EQ(GetLe32(spec.data() + 6), model_.records.size()) << "stat step " << step_;
  }

  void reopen(int mode) {
    ASSERT_EQ(RECMGR(kOpClose, *block_, nullptr, 0, 0), kStatusSuccess);
    ASSERT_EQ(Open(*block_, mode), kStatusSuccess);
    mode_ = mode;
    model_.forget_positions();
    model_.locks.clear();
  }

  // Every key walked both ways, then the physical chain through the step ops.
  void verify_all() {
    // These walks move the engine's positions without telling the model; the reopens further down
    // reset both sides.
    for (int key = 0; key < layout_.key_count; ++key) {
      const std::vector<Entry> order = model_.order(key);
      std::vector<uint8_t> buffer(kBufferSize, 0);
      uint16_t status = Call(kOpGetFirst, *block_, buffer, key);
      for (const Entry& e : order) {
        ASSERT_EQ(status, kStatusSuccess) << "walk of key " << key;
        ASSERT_EQ(sort_key(0, buffer), e.id) << "walk of key " << key;
        status = Call(kOpGetNext, *block_, buffer, key);
      }
      // One get past the last expected entry shows that the index holds no extra ones; for an
      // empty file this is the status of the get-first itself.
      ASSERT_EQ(status, kStatusEndOfFile) << "end of key " << key;
      status = Call(kOpGetLast, *block_, buffer, key);
      for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ASSERT_EQ(status, kStatusSuccess) << "backward walk of key " << key;
        ASSERT_EQ(sort_key(0, buffer), it->id) << "backward walk of key " << key;
        status = Call(kOpGetPrevious, *block_, buffer, key);
      }
      ASSERT_EQ(status, kStatusEndOfFile);
    }
    // reopen overwrites mode_, so the mode to return to is saved. Read-only is needed because the
    // step operations are refused otherwise, as run checks.
    const int mode_before = mode_;
    reopen(kOpenReadOnly);
    std::vector<uint8_t> buffer(kBufferSize, 0);
    uint16_t status = Call(kOpStepFirst, *block_, buffer);
    for (const std::string& id : model_.chain) {
      ASSERT_EQ(status, kStatusSuccess);
      ASSERT_EQ(sort_key(0, buffer), id) << "chain";
      const std::vector<uint8_t>& data = model_.records.at(id).first;
      ASSERT_TRUE(std::equal(data.begin(), data.end(), buffer.begin()));
      status = Call(kOpStepNext, *block_, buffer);
    }
    ASSERT_EQ(status, kStatusEndOfFile);
    status = Call(kOpStepLast, *block_, buffer);
    for (auto it = model_.chain.rbegin(); it != model_.chain.rend(); ++it) {
      ASSERT_EQ(status, kStatusSuccess);
      ASSERT_EQ(sort_key(0, buffer), *it) << "chain backwards";
      status = Call(kOpStepPrevious, *block_, buffer);
    }
    ASSERT_EQ(status, kStatusEndOfFile);
    reopen(mode_before);
  }

  void run(int steps) {
    for (step_ = 0; step_ < steps; ++step_) {
      const unsigned pick = rng_() % 100;
      if (pick < 25) {
        // A failed ASSERT leaves only the function it stands in; this wrapper ends the run too,
        // before a model out of step causes misleading failures.
        ASSERT_NO_FATAL_FAILURE(insert());
      } else if (pick < 40) {
        ASSERT_NO_FATAL_FAILURE(update());
      } else if (pick < 50) {
        ASSERT_NO_FATAL_FAILURE(erase());
      } else if (pick < 96) {
        ASSERT_NO_FATAL_FAILURE(keyed_get());
      } else if (pick < 98) {
        ASSERT_NO_FATAL_FAILURE(stat());
      } else if (pick < 99) {
        std::vector<uint8_t> buffer(kBufferSize, 0);
        ASSERT_EQ(Call(kOpStepNext, *block_, buffer), kStatusFileLayerFailure);  // not read-only
      } else {
        ASSERT_NO_FATAL_FAILURE(reopen(rng_() % 2 ? 0 : kOpenExclusive));
      }
      // Fires after steps 1499, 2999 and so on, 13 times in 20000 steps; the call after the loop
      // covers the remainder.
      if (step_ % 1500 == 1499) {
        ASSERT_NO_FATAL_FAILURE(verify_all());
      }
    }
    ASSERT_NO_FATAL_FAILURE(verify_all());
  }

  std::string sort_key(int key, const std::vector<uint8_t>& r) const { return model_.sort_key(key, r); }

  // Must stay declared before model_, which is initialised from it.
  const Layout& layout_ = kLayouts[std::get<1>(GetParam())];
  bool variable_ = false;
  // 0 is shared mode, the one in which changes need a lock; reopen keeps it current.
  int mode_ = 0;
  bool last_get_locks_ = false;
  std::string spec_text_;
  PositionBlock* block_ = nullptr;
  Model model_{layout_};
  // The fixed seed makes a failing step number reproducible. Adding or removing a single draw
  // anywhere changes the whole sequence after it.
  std::mt19937 rng_{20261222};
  int step_ = 0;
};

TEST_P(RecmgrModel, RandomSequencesAgreeWithTheModel) {
  run(20000);
  // Guards against a run that agrees only because the file stayed almost empty.
  EXPECT_GT(model_.records.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(RecordKindsAndKeys, RecmgrModel,
                         ::testing::Combine(::testing::Values(false, true), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           // Gives names such as VariableLengthSegmentedKey for the four
                           // combinations.
                           return std::string(std::get<0>(info.param) ? "VariableLength" : "FixedLength") +
                                  kLayouts[std::get<1>(info.param)].name;
                         });

}  // namespace
}  // namespace zan::testing
