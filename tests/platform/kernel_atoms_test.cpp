// Global atoms: case-insensitive, reference counted, integer atoms by "#n".
#include <gtest/gtest.h>

#include <string>

#include "platform/win/atoms.h"

namespace {

std::string Name(ATOM a, int size = 256) {
  char buf[256];
  UINT n = GlobalGetAtomName(a, buf, size);
  return std::string(buf, n);
}

TEST(KernelAtoms, SharedTextsAreReferenceCountedWithoutCase) {
  ATOM a = GlobalAddAtom("ZAN");
  ASSERT_GE(a, 0xC000);
  EXPECT_EQ(GlobalAddAtom("zan"), a);  // second reference
  EXPECT_EQ(GlobalFindAtom("Zan"), a);
  EXPECT_EQ(Name(a), "ZAN");  // the first spelling is kept
  EXPECT_EQ(Name(a, 3), "ZA");
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("ZAN"), a);  // one reference left
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtom("ZAN"), 0);
  EXPECT_EQ(GlobalDeleteAtom(a), a);  // no longer an atom
  EXPECT_EQ(Name(a), "");
}

TEST(KernelAtoms, DistinctTextsIntegerAtomsAndBadInput) {
  ATOM system = GlobalAddAtom("SYSTEM");
  ATOM acme = GlobalAddAtom("ACME");
  EXPECT_NE(system, acme);
  EXPECT_EQ(GlobalAddAtom("#123"), 123);
  EXPECT_EQ(GlobalFindAtom("#123"), 123);
  EXPECT_EQ(Name(123), "#123");
  EXPECT_EQ(GlobalDeleteAtom(123), 0);
  EXPECT_EQ(GlobalAddAtom(""), 0);
  EXPECT_EQ(GlobalAddAtom(nullptr), 0);
  EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
  ATOM longest = GlobalAddAtom(std::string(255, 'x').c_str());
  EXPECT_NE(longest, 0);
  EXPECT_EQ(Name(longest).size(), 255u);
  // A deleted atom's number is not handed out again at once.
  EXPECT_EQ(GlobalDeleteAtom(acme), 0);
  ATOM again = GlobalAddAtom("OTHER");
  EXPECT_NE(again, acme);
  for (ATOM a : {system, longest, again}) EXPECT_EQ(GlobalDeleteAtom(a), 0);
}

}  // namespace
