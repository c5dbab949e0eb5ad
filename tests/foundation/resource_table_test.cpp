#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/resource_data.h"

// The generated string table is sorted by id with unique ids: lookups rely on it.
TEST(ResourceTable, StringsAreSortedAndUnique) {
  ASSERT_GT(zan::resdata::kStringCount, 0u);
  for (std::size_t i = 1; i < zan::resdata::kStringCount; ++i) {
    EXPECT_LT(zan::resdata::kStrings[i - 1].id, zan::resdata::kStrings[i].id);
  }
  EXPECT_STREQ(zan::resdata::kStrings[0].text, "Zantrel");
}
