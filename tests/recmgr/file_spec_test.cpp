// The file specification's bytes and the keys and routines derived from them.
#include <gtest/gtest.h>

#include <string>

#include "storage/file_spec.h"
#include "storage/file_spec_text.h"
#include "storage/key_routines.h"

namespace zan {
namespace {

// Pins the bytes of a file specification and the key layouts that DeriveKeys reads out of them.
// The tests start from the text form, which spec_of parses; hex then shows chosen byte ranges, and
// DeriveKeys supplies lengths, flags and the extract and compare routines. The bytes are a 16-byte
// header followed by 16-byte segment entries, with numbers stored low byte first. Some tests
// change single bytes after parsing to get specifications that contradict themselves.
std::string hex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

// Text that does not parse fails the test and yields a zero-filled specification, so the caller
// goes on without touching an empty optional.
FileSpec spec_of(const char* text) {
  std::string error;
  std::optional<FileSpec> spec = ParseFileSpecText(text, &error);
  EXPECT_TRUE(spec.has_value()) << text << ": " << error;
  return spec.value_or(FileSpec{});
}

TEST(FileSpec, BytesOfACustomerFileSpecification) {
  const FileSpec spec = spec_of("reclen=852 var=0 keys=1:9:z,10:31:z:dup:mod");
  // record length 852, page 1024, 2 keys, count 0, flags 0, reserved 0
  EXPECT_EQ(hex(spec.data(), 16), "5403000402000000000000000000" "0000");
  // key 0: position 1, length 9, flags 0x100, extended type 11
  EXPECT_EQ(hex(spec.data() + 16, 16), "010009000001000000000b0000000000");
  // key 1: position 10, length 31, flags 0x103 (dup, mod, extended type), type 11
  EXPECT_EQ(hex(spec.data() + 32, 16), "0a001f000301000000000b0000000000");
  // The three entries behind the two keys stay zero.
  EXPECT_EQ(hex(spec.data() + 48, 48), std::string(96, '0'));
}

TEST(FileSpec, SegmentedKeyMarksAllButItsLastSegment) {
  const FileSpec spec = spec_of("reclen=230 var=1 page=512 keys=1:6:u,7:10:z+17:4:u:dup:mod");
  // The header counts keys, not segments: it says 2 although three entries follow. 230 is 0xE6,
  // page 512 is 0x0200, and var=1 sets flag 1.
  EXPECT_EQ(hex(spec.data(), 16), "e60000020200000000000100" "00000000");
  EXPECT_EQ(hex(spec.data() + 16, 6), "010006000400");  // unsigned
  // The flags are 0x0113: 0x10 for continued, 1 and 2 for dup and mod, 0x100 for the extended
  // type. The text names dup and mod once, at the end, yet both segments carry them.
  EXPECT_EQ(hex(spec.data() + 32, 6), "07000a001301");  // continued, dup, mod, ext type
  EXPECT_EQ(hex(spec.data() + 48, 6), "110004000700");  // last: unsigned, dup, mod
  std::optional<KeyLayout> layout = DeriveKeys(spec, SpecCheck::kNew);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->variable_length);
  ASSERT_EQ(layout->key_count, 2);
  EXPECT_EQ(layout->keys[1].segment_count, 2);
  // The key length is the sum of its segments, 10 + 4.
  EXPECT_EQ(layout->keys[1].length, 14);
  EXPECT_TRUE(layout->keys[1].duplicates);
  EXPECT_TRUE(layout->keys[1].modifiable);
  EXPECT_FALSE(layout->keys[0].duplicates);
}

struct RoutineCase {
  const char* spec;
  int key;
  KeyExtractKind extract;
  KeyCompareKind compare;
};

TEST(FileSpec, RoutineChosenPerKeyShape) {
  // In these rows the leading-bytes extract goes with a single string segment at position 1 that
  // is 9, 11 or 16 bytes long; a length of 10 or a start at 2 falls back to segments. A 31-byte
  // string keeps the string compare at any position, and after a number it gets the combined one.
  const RoutineCase cases[] = {
      {"reclen=40 keys=1:9:z", 0, KeyExtractKind::kLeadingBytes, KeyCompareKind::kZString},
      {"reclen=40 keys=1:11:s", 0, KeyExtractKind::kLeadingBytes, KeyCompareKind::kZString},
      {"reclen=40 keys=1:16:z", 0, KeyExtractKind::kLeadingBytes, KeyCompareKind::kZString},
      {"reclen=40 keys=1:10:z", 0, KeyExtractKind::kSegments, KeyCompareKind::kBytes},
      {"reclen=40 keys=2:9:z", 0, KeyExtractKind::kSegments, KeyCompareKind::kBytes},
      {"reclen=40 keys=1:9:u", 0, KeyExtractKind::kSegments, KeyCompareKind::kBytes},
      {"reclen=40 keys=1:9:b", 0, KeyExtractKind::kSegments, KeyCompareKind::kBytes},
      {"reclen=40 keys=1:9:z,10:31:z", 1, KeyExtractKind::kSegments, KeyCompareKind::kZString},
      {"reclen=40 keys=1:31:s", 0, KeyExtractKind::kSegments, KeyCompareKind::kZString},
      {"reclen=40 keys=1:31:u", 0, KeyExtractKind::kSegments, KeyCompareKind::kBytes},
      {"reclen=40 keys=1:4:u+5:31:z", 0, KeyExtractKind::kSegments,
       KeyCompareKind::kBytesThenName},
      {"reclen=40 keys=1:9:z+10:2:u", 0, KeyExtractKind::kSegments, KeyCompareKind::kBytes},
  };
  for (const RoutineCase& c : cases) {
    std::optional<KeyLayout> layout = DeriveKeys(spec_of(c.spec), SpecCheck::kNew);
    ASSERT_TRUE(layout) << c.spec;
    EXPECT_EQ(layout->keys[c.key].extract, c.extract) << c.spec;
    EXPECT_EQ(layout->keys[c.key].compare, c.compare) << c.spec;
  }
}

TEST(FileSpec, SpecificationsThatDescribeNoKeyedFile) {
  // These texts parse without error; it is DeriveKeys that turns them down. In the last one, 4
  // bytes from position 38 reach position 41 of a 40-byte record.
  const char* refused[] = {
      "reclen=200 keys=1:100:s+101:29:s",      // key of 129 bytes
      "reclen=40 keys=0:4:u",                  // position counts from 1
      "reclen=40 keys=1:0:u",                  // empty segment
      "reclen=40 keys=38:4:u",                 // beyond a fixed-length record
  };
  for (const char* text : refused) {
    EXPECT_FALSE(DeriveKeys(spec_of(text), SpecCheck::kNew)) << text;
  }
  // A stored specification is read as far as its keys can be built.
  EXPECT_TRUE(DeriveKeys(spec_of("reclen=40 keys=38:4:u"), SpecCheck::kStored));
  // More keys announced than the segments hold.
  FileSpec six = spec_of("reclen=40 keys=1:4:u");
  // The count is patched in the bytes because the parser derives it from the keys it read. Six is
  // more than the five entries a specification has room for.
  six[file_spec::kKeyCount] = 6;
  EXPECT_FALSE(DeriveKeys(six, SpecCheck::kStored));
  FileSpec open_ended = spec_of("reclen=40 keys=1:4:u");
  // The continued bit, 0x10, lies in the low byte of the flags, so changing one byte is enough.
  open_ended[file_spec::kSegments + segment_spec::kFlags] |= kSegmentContinued;
  EXPECT_FALSE(DeriveKeys(open_ended, SpecCheck::kStored));  // runs into an empty segment
}

TEST(FileSpecText, RejectsWhatItCannotRead) {
  // In order: no record length, a length that is no number, a key without a type, an unknown type,
  // an unknown attribute, an unknown word, and dup on a segment that is not the key's last.
  const char* bad[] = {"keys=1:9:z", "reclen=x", "reclen=10 keys=1:9", "reclen=10 keys=1:9:q",
                       "reclen=10 keys=1:9:z:unique", "reclen=10 colour=red",
                       "reclen=10 keys=1:2:u:dup+3:2:u"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseFileSpecText(text, &error)) << text;
    // A refusal must also come with a message for the user.
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace zan
