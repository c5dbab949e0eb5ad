// Long random sequences of inserts, deletes and updates against an in-memory model, with
// reopening between steps and the structural check along the way.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

#include "storage/page_check.h"
#include "storage_fixture.h"

namespace zan::test {
namespace {

using pf::IHandle;

// The keys lie at the front of the record, so for fixed shapes their lengths together must not
// exceed kFixedLength: 60 + 57 = 117 leaves 33 of the 150 bytes for other data.
struct Shape {
  const char* name;
  bool variable;
  uint16_t unique_key;     // key length of the unique index (record offset 0)
  uint16_t dup_key;        // key length of the duplicate index (after the unique key)
  int steps;
  uint16_t min_height;  // the run must reach trees at least this deep
};

// Both containers hold the same set of positions and must be changed together. The map runs by
// position, which need not be the order of insertion, so that order is kept apart in `chain`.
struct Model {
  // record position -> record
  std::map<uint32_t, std::vector<uint8_t>> records;
  std::vector<uint32_t> chain;  // insertion order
};

class RandomModelTest : public StorageTest, public ::testing::WithParamInterface<Shape> {
 protected:
  // Also serves as the reopen: the parts are created on the first call only, and later calls must
  // find them. Each call replaces the handles, so a current record does not carry over.
  void Open(pf::Access access) {
    const Shape& s = GetParam();
    pf::OpenFileReason reason;
    file_ = pf::OpenFile("C:\\MODEL.DAT", 3,
                         s.variable ? pf::RecordKind::kVariableAllowed : pf::RecordKind::kFixedOnly,
                         access, pf::Sharing::kExclusive, pf::CreateMode::kCreate, &reason);
    ASSERT_NE(file_, pf::kNoFile) << int(reason);
    pf::CreateMode create = created_ ? pf::CreateMode::kOpenExisting : pf::CreateMode::kCreate;
    // The data part comes first because both indexes are opened on its handle. Variable shapes
    // pass 0 as the record length.
    data_ = pf::OpenDataPart(file_, 1, s.variable ? 0 : kFixedLength, create);
    ASSERT_NE(data_, pf::kNilIHandle);
    unique_ = pf::OpenIndexPart(file_, 2, data_, pf::CompareBytes, FieldKey(0, s.unique_key),
                                s.unique_key, pf::Duplicates::kUnique, create);
    ASSERT_NE(unique_, pf::kNilIHandle);
    dups_ = pf::OpenIndexPart(file_, 3, data_, pf::CompareBytes, FieldKey(s.unique_key, s.dup_key),
                              s.dup_key, pf::Duplicates::kAllowed, create);
    ASSERT_NE(dups_, pf::kNilIHandle);
    created_ = true;
  }
  void Close() { pf::CloseFile(file_); }

  // Variable lengths start at the two keys plus 0 to 159 bytes, and about one record in twenty
  // gets up to 2999 more. With keys of 120 and 100 bytes that is 220 to 379, or at most 3378.
  std::vector<uint8_t> NewRecord(std::mt19937& rng) {
    const Shape& s = GetParam();
    size_t keys = size_t{s.unique_key} + s.dup_key;
    size_t length = kFixedLength;
    if (s.variable) {
      length = keys + rng() % 160;
      if (rng() % 20 == 0) length += rng() % 3000;
    }
    std::vector<uint8_t> r(length);
    // At least a quarter of the key bytes come out zero, so keys often contain zeros that must not
    // end a comparison.
    for (size_t i = 0; i < s.unique_key; ++i) r[i] = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
    // Three letters give few distinct keys: a two-byte key has only 9 values, so the duplicate
    // index collects long runs of equal keys.
    for (size_t i = s.unique_key; i < keys; ++i) r[i] = static_cast<uint8_t>('a' + rng() % 3);
    for (size_t i = keys; i < length; ++i) r[i] = static_cast<uint8_t>(rng());
    return r;
  }

  std::vector<uint8_t> UniqueKey(const std::vector<uint8_t>& r) const {
    return {r.begin(), r.begin() + GetParam().unique_key};
  }
  std::vector<uint8_t> DupKey(const std::vector<uint8_t>& r) const {
    uint16_t u = GetParam().unique_key;
    return {r.begin() + u, r.begin() + u + GetParam().dup_key};
  }
  bool KeyTaken(const std::vector<uint8_t>& key) const {
    for (auto& [p, r] : model_.records)
      if (UniqueKey(r) == key) return true;
    return false;
  }

  // Reads the whole index forwards and backwards and compares it with the model.
  void ExpectIndexOrder(IHandle index, bool unique_index) {
    // Pairs sort by key bytes and then by position as a signed number, so equal keys are expected
    // in rising position order.
    std::vector<std::pair<std::vector<uint8_t>, int32_t>> expected;
    for (auto& [p, r] : model_.records)
      expected.push_back({unique_index ? UniqueKey(r) : DupKey(r), static_cast<int32_t>(p)});
    std::sort(expected.begin(), expected.end());
    // Larger than the 65535 that a uint16_t length can report, so one buffer serves every record.
    std::vector<uint8_t> buffer(70000);
    uint16_t length = 0;
    pf::ResetPosition(index);
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(pf::GetNext(index, pf::LockFlag::kNoLock, buffer, &length)) << "entry " << i;
      // Reading through an index also moves the current record of the data part, which is where
      // the position is taken from.
      uint32_t p = pf::CurrentPosition(data_);
      ASSERT_EQ(static_cast<int32_t>(p), expected[i].second) << "entry " << i;
      const std::vector<uint8_t>& r = model_.records.at(p);
      ASSERT_EQ(length, r.size());
      ASSERT_TRUE(std::equal(r.begin(), r.end(), buffer.begin()));
    }
    EXPECT_FALSE(pf::GetNext(index, pf::LockFlag::kNoLock, buffer, &length));
    // Running off the end returns false just as a failure would; the error code tells them apart.
    EXPECT_EQ(pf::ErrorOfPart(index), pf::FileError::kNone);
    pf::ResetPosition(index);
    // After the second reset the backward read starts at the last entry. The test-then-decrement
    // form visits 2, 1, 0 for three entries and nothing for an empty model.
    for (size_t i = expected.size(); i-- > 0;) {
      ASSERT_TRUE(pf::GetPrevious(index, pf::LockFlag::kNoLock, buffer, &length)) << "entry " << i;
      ASSERT_EQ(static_cast<int32_t>(pf::CurrentPosition(data_)), expected[i].second);
    }
    EXPECT_FALSE(pf::GetPrevious(index, pf::LockFlag::kNoLock, buffer, &length));
  }

  void ExpectChainOrder() {
    Close();
    Open(pf::Access::kReadOnly);
    std::vector<uint8_t> buffer(70000);
    uint16_t length = 0;
    // `more` always speaks of the record already in the buffer, so an empty chain must give false
    // at once and the last step must give false after the loop.
    bool more = pf::StepFirst(data_, buffer, &length);
    for (uint32_t p : model_.chain) {
      ASSERT_TRUE(more);
      const std::vector<uint8_t>& r = model_.records.at(p);
      ASSERT_EQ(length, r.size());
      ASSERT_TRUE(std::equal(r.begin(), r.end(), buffer.begin()));
      more = pf::StepNext(data_, buffer, &length);
    }
    EXPECT_FALSE(more);
    // Later steps need write access again, and they run on handles opened from the file as stored.
    Close();
    Open(pf::Access::kReadWrite);
  }

  void ExpectSound() {
    // The checker reads the host file by itself, so pending changes have to be written out first.
    pf::FlushFile(file_);
    pf::CheckResult r = pf::CheckPhysicalFile(Host("MODEL.DAT"));
    ASSERT_TRUE(r.readable);
    for (const std::string& fault : r.faults) ADD_FAILURE() << fault;
    // The indexes into `parts` are the part numbers given in Open: 1 for data, 2 and 3 for the
    // indexes.
    ASSERT_EQ(r.summary.parts[1].records, model_.records.size());
    // Heights are sampled only at these checks; a tree that is taller just between two of them
    // goes unrecorded.
    max_height_ = std::max({max_height_, r.summary.parts[2].height, r.summary.parts[3].height});
    max_records_ = std::max(max_records_, model_.records.size());
  }

  // Makes `p` the current record through the unique index.
  bool MakeCurrent(uint32_t p) {
    // Deletes and updates act on the current record, so this has to succeed before either.
    // Comparing the position proves that the key led to the intended record.
    std::vector<uint8_t> buffer(70000);
    uint16_t length;
    return pf::GetByKey(unique_, UniqueKey(model_.records.at(p)), pf::GetMode::kEqual,
                        pf::LockFlag::kNoLock, buffer, &length) &&
           pf::CurrentPosition(data_) == p;
  }

  static constexpr uint16_t kFixedLength = 150;
  Model model_;
  pf::FHandle file_;
  IHandle data_, unique_, dups_;
  bool created_ = false;
  uint16_t max_height_ = 0;
  size_t max_records_ = 0;
};

// The suite runs a fixed seed and length; ZAN_RANDOM_SEED and ZAN_RANDOM_STEPS give
// longer runs by hand.
unsigned long FromEnvironment(const char* name, unsigned long fallback) {
  // A variable that is set but does not begin with a number gives 0, not the fallback.
  const char* text = std::getenv(name);
  return text ? std::strtoul(text, nullptr, 10) : fallback;
}

TEST_P(RandomModelTest, AgreesWithModelThroughInsertsDeletesUpdatesAndReopens) {
  const Shape& s = GetParam();
  std::mt19937 rng(static_cast<unsigned>(FromEnvironment("ZAN_RANDOM_SEED", 20261222)));
  const int steps = static_cast<int>(FromEnvironment("ZAN_RANDOM_STEPS", static_cast<unsigned long>(s.steps)));
  Open(pf::Access::kReadWrite);
  for (int step = 0; step < steps; ++step) {
    int action = static_cast<int>(rng() % 100);
    // Grow, then shrink, so that splits and merges both happen (long runs alternate).
    bool growing = steps <= 4000 ? step < steps / 2 : (step / 2000) % 2 == 0;
    // Growing means 55% inserts, 25% deletes and 20% updates; shrinking means 30, 50 and 20. An
    // empty model forces an insert, since the other actions need a record to pick.
    if (model_.records.empty() || action < (growing ? 55 : 30)) {
      std::vector<uint8_t> r = NewRecord(rng);
      bool taken = KeyTaken(UniqueKey(r));
      if (!taken && !model_.records.empty() && rng() % 10 == 0) {
        // Try a duplicate of an existing unique key: refused, nothing changes.
        auto it = model_.records.begin();
        std::advance(it, rng() % model_.records.size());
        std::copy_n(it->second.begin(), s.unique_key, r.begin());
        taken = true;
      }
      std::vector<uint8_t> before = taken ? FileBytes("MODEL.DAT") : std::vector<uint8_t>();
      uint32_t p = pf::InsertRecord(data_, r);
      if (taken) {
        ASSERT_EQ(p, 0u);
        ASSERT_EQ(pf::ErrorOfPart(data_), pf::FileError::kDuplicateKey);
        ASSERT_EQ(FileBytes("MODEL.DAT"), before) << "refused insert changed the file";
      } else {
        ASSERT_NE(p, 0u) << "step " << step << " error " << int(pf::ErrorOfPart(data_));
        model_.records[p] = r;
        // A new record goes to the end of the chain whatever its position.
        model_.chain.push_back(p);
      }
    } else if (action < 80) {
      auto it = model_.records.begin();
      std::advance(it, rng() % model_.records.size());
      uint32_t p = it->first;
      ASSERT_TRUE(MakeCurrent(p));
      ASSERT_TRUE(pf::DeleteRecord(data_)) << "step " << step << " error " << int(pf::ErrorOfPart(data_));
      model_.records.erase(p);
      model_.chain.erase(std::find(model_.chain.begin(), model_.chain.end(), p));
    } else {
      auto it = model_.records.begin();
      std::advance(it, rng() % model_.records.size());
      uint32_t p = it->first;
      ASSERT_TRUE(MakeCurrent(p));
      // The change is made on a copy, and the model takes it over only if the update is accepted.
      std::vector<uint8_t> r = it->second;
      size_t keys = size_t{s.unique_key} + s.dup_key;
      int variant = static_cast<int>(rng() % 10);
      pf::FileError expected = pf::FileError::kNone;
      if (variant == 0) {
        // Generated keys hold only 'a' to 'c', so this always alters the key. The index opened
        // last heads the chain and so has number 0.
        r[s.unique_key] = r[s.unique_key] == 'z' ? 'y' : 'z';  // duplicate key: head of chain
        expected = pf::KeyChangedError(0);
      } else if (variant == 1 && s.unique_key > 0) {
        // Flipping one bit guarantees a different key.
        r[0] ^= 0x40;  // unique key: second in the chain
        expected = pf::KeyChangedError(1);
      } else if (variant == 2 && s.variable) {
        r.push_back(1);
        expected = pf::FileError::kRecordSizeChanged;
      }
      // Bytes behind the keys may change freely; the remaining variants, and variant 2 on fixed
      // shapes, must succeed.
      for (size_t i = keys; i < r.size(); ++i) r[i] = static_cast<uint8_t>(rng());
      bool ok = pf::UpdateRecord(data_, r);
      ASSERT_EQ(ok, expected == pf::FileError::kNone);
      ASSERT_EQ(pf::ErrorOfPart(data_), expected);
      if (ok) it->second = r;
    }
    ASSERT_EQ(pf::RecordCount(data_), model_.records.size());
    // Small models are read in full after every step, since there the trees shrink towards empty.
    if (step % 7 == 0 || model_.records.size() < 40) {
      ASSERT_NO_FATAL_FAILURE(ExpectIndexOrder(unique_, true));
      ASSERT_NO_FATAL_FAILURE(ExpectIndexOrder(dups_, false));
    }
    // Step 0 qualifies too, so the checks also see a file with a single record.
    if (step % 97 == 0) {
      ASSERT_NO_FATAL_FAILURE(ExpectSound());
      ASSERT_NO_FATAL_FAILURE(ExpectChainOrder());
    }
  }
  // Repeated here because the last step need not fall on a multiple of 7 or 97.
  ASSERT_NO_FATAL_FAILURE(ExpectIndexOrder(unique_, true));
  ASSERT_NO_FATAL_FAILURE(ExpectIndexOrder(dups_, false));
  ASSERT_NO_FATAL_FAILURE(ExpectSound());
  ASSERT_NO_FATAL_FAILURE(ExpectChainOrder());
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  // Guards against a run that passes without deep trees; a much shortened ZAN_RANDOM_STEPS can
  // fail here.
  EXPECT_GE(max_height_, s.min_height);
  Close();
}

// The numbers are unique key length, duplicate key length, steps and least height. Wider keys
// leave fewer entries per page, so those shapes can demand taller trees.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RandomModelTest,
    ::testing::Values(Shape{"FixedShortKeys", false, 4, 2, 1500, 2},
                      Shape{"FixedWideKeys", false, 60, 57, 2000, 3},
                      Shape{"VariableMediumKeys", true, 31, 9, 1500, 2},
                      Shape{"VariableWideKeys", true, 120, 100, 3000, 4}),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zan::test
