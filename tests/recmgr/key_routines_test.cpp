// Key extract and compare routines: the orders the indexes keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "storage/file_spec_text.h"
#include "storage/key_routines.h"

namespace zan {
namespace {

// Checks how a key is cut out of a record and how two keys are ordered. key_of takes a key
// definition from specification text, record lays texts into a zero-filled record, and
// compare_records extracts both keys before comparing them. The routines under test are therefore
// those DeriveKeys picks for the key's shape; the first test alone calls the string compare
// directly.
KeyDefinition key_of(const char* spec_text, int key = 0) {
  std::string error;
  std::optional<FileSpec> spec = ParseFileSpecText(spec_text, &error);
  EXPECT_TRUE(spec) << error;
  std::optional<KeyLayout> layout = DeriveKeys(spec.value_or(FileSpec{}), SpecCheck::kNew);
  EXPECT_TRUE(layout);
  return layout ? layout->keys[key] : KeyDefinition{};
}

// Offsets count from 0, while key positions in the specification text count from 1. A text must
// end within the record length.
std::vector<uint8_t> record(size_t length, std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::vector<uint8_t> r(length, 0);
  for (const auto& [offset, text] : fields) std::memcpy(r.data() + offset, text.data(), text.size());
  return r;
}

std::vector<uint8_t> extract(const KeyDefinition& key, const std::vector<uint8_t>& rec) {
  std::vector<uint8_t> k(key.length);
  // The record's size goes along because a variable-length record may end before the key does.
  ExtractKey(key, rec.data(), rec.size(), k.data());
  return k;
}

int compare_records(const KeyDefinition& key, const std::vector<uint8_t>& a,
                    const std::vector<uint8_t>& b) {
  // The extracted vectors are temporaries that live until the end of this statement, so the
  // pointers hold for the whole call.
  return CompareKeys(key, extract(key, a).data(), extract(key, b).data());
}

TEST(KeyRoutines, ZeroTerminatedStringsOrderByUnsignedBytesWithPrefixFirst) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // The byte E9 must sort behind Z (5A). Compared as signed chars it would be negative and come
  // first.
  const Case cases[] = {
      {"AB", "ABC", kKeySmaller},       {"ABC", "AB", kKeyGreater},
      {"", "A", kKeySmaller},           {"1000", "1000", kKeyEqual},
      {"Z", "\xE9", kKeySmaller},       {"abc", "abd", kKeySmaller},
  };
  // The widths 9, 11 and 16 are those taken straight from the record's start, and 31 is the name
  // key.
  for (size_t length : {9u, 11u, 16u, 31u}) {
    for (const Case& c : cases) {
      std::vector<uint8_t> a(length, 0), b(length, 0);
      std::memcpy(a.data(), c.a, std::strlen(c.a));
      std::memcpy(b.data(), c.b, std::strlen(c.b));
      EXPECT_EQ(CompareKeyZString(a.data(), b.data(), length), c.expected)
          << c.a << " vs " << c.b << " in " << length;
    }
  }
  // What follows the terminator does not count; a full field has none.
  const uint8_t x[4] = {'A', 0, 'x', 'y'}, y[4] = {'A', 0, 'q', 'r'};
  EXPECT_EQ(CompareKeyZString(x, y, 4), kKeyEqual);
  const uint8_t full_a[3] = {'A', 'B', 'C'}, full_b[3] = {'A', 'B', 'D'};
  EXPECT_EQ(CompareKeyZString(full_a, full_b, 3), kKeySmaller);
}

TEST(KeyRoutines, PlainKeysOf9_11_16BytesAreTheRecordsFirstBytes) {
  for (const char* text : {"reclen=40 keys=1:9:z", "reclen=40 keys=1:11:z", "reclen=40 keys=1:16:s"}) {
    const KeyDefinition key = key_of(text);
    // The text ends at offset 4, so "junk" at 5 lies inside the key but behind the terminator;
    // "other" at 20 is outside even the 16-byte key.
    const std::vector<uint8_t> r = record(40, {{0, "1000"}, {5, "junk"}, {20, "other"}});
    const std::vector<uint8_t> k = extract(key, r);
    EXPECT_TRUE(std::equal(k.begin(), k.end(), r.begin())) << text;
    // Bytes behind the terminator do not change the order.
    EXPECT_EQ(compare_records(key, r, record(40, {{0, "1000"}})), kKeyEqual) << text;
    EXPECT_EQ(compare_records(key, record(40, {{0, "100"}}), r), kKeySmaller) << text;
  }
}

TEST(KeyRoutines, NameKeyOf31BytesAtAnyPosition) {
  const KeyDefinition name = key_of("reclen=852 keys=1:9:z,10:31:z:dup:mod", 1);
  EXPECT_EQ(compare_records(name, record(852, {{9, "Acme"}}), record(852, {{9, "Acme Tools"}})),
            kKeySmaller);
  // The name starts at offset 9 and its terminator is at 13, so the x at 14 is inside the key but
  // must not count.
  EXPECT_EQ(compare_records(name, record(852, {{9, "Acme"}, {14, "x"}}), record(852, {{9, "Acme"}})),
            kKeyEqual);
  // ZZZ belongs to the other key. If the extract started at the wrong place, it would turn the
  // order round.
  EXPECT_EQ(compare_records(name, record(852, {{0, "ZZZ"}, {9, "Able"}}), record(852, {{9, "Baker"}})),
            kKeySmaller);
}

// Little-endian unsigned segments sort as numbers, segment by segment.
TEST(KeyRoutines, SegmentedKeyWithUnsignedSegmentsSortsAsNumbers) {
  const KeyDefinition key = key_of("reclen=396 keys=1:2:u+3:2:u");
  // Writes the numbers low byte first by hand, so the record does not depend on the machine's byte
  // order.
  auto rec = [](uint16_t format, uint16_t line) {
    std::vector<uint8_t> r(396, 0);
    r[0] = static_cast<uint8_t>(format);
    r[1] = static_cast<uint8_t>(format >> 8);
    r[2] = static_cast<uint8_t>(line);
    r[3] = static_cast<uint8_t>(line >> 8);
    return r;
  };
  // The extract turns the bytes round: the record holds 02 01 04 03 and the key 01 02 03 04. High
  // byte first, a plain byte compare gives the order of the numbers.
  EXPECT_EQ(extract(key, rec(0x0102, 0x0304)), (std::vector<uint8_t>{1, 2, 3, 4}));
  // Stored bytes would sort 256 (00 01) before 255 (FF 00), so this set fails if a segment is not
  // turned round.
  std::vector<std::pair<uint16_t, uint16_t>> values = {
      {1, 300}, {256, 0}, {255, 65535}, {1, 2}, {0, 256}, {2, 1}, {256, 1}};
  std::vector<std::vector<uint8_t>> records;
  for (auto [f, l] : values) records.push_back(rec(f, l));
  std::sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
    return compare_records(key, a, b) == kKeySmaller;
  });
  // Pairs sort by the first number and then the second, the same order as segment by segment.
  std::sort(values.begin(), values.end());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(records[i], rec(values[i].first, values[i].second)) << i;
  }
}

TEST(KeyRoutines, SegmentedKeyStringThenDate) {
  // party (letter and number) then a 4-byte date, as journal entries are keyed
  const KeyDefinition key = key_of("reclen=230 var=1 keys=1:6:u,7:10:z+17:4:u:dup:mod", 1);
  // The party fills offsets 6 to 15 and the date 16 to 19, low byte first, matching positions 7
  // and 17.
  auto rec = [](const char* party, uint32_t date) {
    std::vector<uint8_t> r(230, 0);
    std::memcpy(r.data() + 6, party, std::strlen(party));
    for (int i = 0; i < 4; ++i) r[16 + i] = static_cast<uint8_t>(date >> (8 * i));
    return r;
  };
  EXPECT_EQ(compare_records(key, rec("C100", 0x07D00101), rec("C100", 0x07D00201)), kKeySmaller);
  // The party decides before the date is looked at, and it sorts as text: C100 comes before C2
  // although its date is later.
  EXPECT_EQ(compare_records(key, rec("C100", 0x07D10101), rec("C2", 0x07D00101)), kKeySmaller);
  EXPECT_EQ(compare_records(key, rec("C100", 5), rec("C100", 5)), kKeyEqual);
}

TEST(KeyRoutines, NumberThenNameComparesTheWholeKey) {
  const KeyDefinition key = key_of("reclen=40 keys=1:4:u+5:31:z");
  auto rec = [](uint32_t number, const char* name) {
    std::vector<uint8_t> r(40, 0);
    for (int i = 0; i < 4; ++i) r[i] = static_cast<uint8_t>(number >> (8 * i));
    std::memcpy(r.data() + 4, name, std::strlen(name));
    return r;
  };
  // The number's leading zero bytes must not end the comparison.
  EXPECT_EQ(compare_records(key, rec(1, "Able"), rec(1, "Baker")), kKeySmaller);
  // The number outweighs the name: 2 against 1 gives greater, though Able sorts before Baker.
  EXPECT_EQ(compare_records(key, rec(2, "Able"), rec(1, "Baker")), kKeyGreater);
  EXPECT_EQ(compare_records(key, rec(1, "Ab"), rec(1, "Abc")), kKeySmaller);
}

TEST(KeyRoutines, ShortVariableRecordReadsZerosBeyondItsEnd) {
  // The key covers offsets 2 to 5 and the record ends after offset 3, so the last two key bytes
  // are filled with zeros. With var=1 a segment may lie beyond reclen.
  const KeyDefinition key = key_of("reclen=0 var=1 keys=3:4:s");
  const std::vector<uint8_t> r = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(extract(key, r), (std::vector<uint8_t>{'c', 'd', 0, 0}));
}

}  // namespace
}  // namespace zan
