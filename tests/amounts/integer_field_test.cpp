/*
 * Checks which texts CheckIntegerField accepts for a range, and that a refusal shows one message
 * box and returns no value. The fixture swaps in a presenter that records text and style in
 * shown_, and restores the old one afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/amounts.h"
#include "platform/win/message_box.h"

namespace zan {
namespace {

struct ShownBox {
  std::string text;
  UINT style;
};

// Records every message box and answers Retry, as a user correcting the field would.
class IntegerFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetMessageBoxPresenter(
        [this](HWND, const std::string& text, const std::string&, UINT style) {
          shown_.push_back({text, style});
          return IDRETRY;
        });
  }
  void TearDown() override { SetMessageBoxPresenter(previous_); }

  std::vector<ShownBox> shown_;
  MessageBoxPresenter previous_;
};

TEST_F(IntegerFieldTest, ValuesWithinTheRangePassSilently) {
  struct Case {
    const char* text;
    long low, high, value;
  };
  // Both ends of the range belong to it, even when they are equal as in 0 to 0. Blanks around the
  // number and leading zeros are accepted.
  const Case cases[] = {
      {"1", 1, 13, 1}, {"13", 1, 13, 13}, {" 7 ", 1, 13, 7}, {"007", 1, 13, 7},
      {"0", 0, 0, 0},  {"1989", 1980, 2099, 1989},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckIntegerField(c.text, c.low, c.high), std::optional<long>(c.value)) << c.text;
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(IntegerFieldTest, AnythingElseShowsTheRangeMessage) {
  // "+5" is refused although 5 is in range. The long row of nines must not wrap round into a value
  // that fits.
  for (const char* text : {"", "   ", "0", "14", "-1", "+5", "1.5", "12a", "a12", "1 2",
                           "99999999999999999999999"}) {
    shown_.clear();
    EXPECT_EQ(CheckIntegerField(text, 1, 13), std::nullopt) << '"' << text << '"';
    ASSERT_EQ(shown_.size(), 1u) << '"' << text << '"';
    EXPECT_EQ(shown_[0].text, "Number must be between 1 and 13.");
    EXPECT_EQ(shown_[0].style, MB_RETRYCANCEL | MB_ICONEXCLAMATION);
  }
}

}  // namespace
}  // namespace zan
