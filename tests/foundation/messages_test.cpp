// Message texts and boxes: the prefix decides buttons and icon, the placeholders are
// filled once, an unknown number says so.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "platform/win/message_box.h"

namespace {

// Checks how message texts become boxes by putting a presenter in place of the real one, which
// records text, caption and style and answers at once. Tests either prepare a text and look at the
// result directly, or show it and read the record. The caption and the presenter are shared by the
// whole program, so the fixture sets both before each test and puts the presenter back after it.
struct Shown {
  std::string text;
  std::string caption;
  UINT style;
};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zan::SetMessageCaption("Zantrel");
    previous_ = SetMessageBoxPresenter([this](HWND, const std::string& text, const std::string& caption, UINT style) {
      shown_.push_back({text, caption, style});
      // An answer_ of 0 means none was chosen, and the style's default button is taken.
      return answer_ ? answer_ : DefaultMessageBoxAnswer(style);
    });
  }
  void TearDown() override { SetMessageBoxPresenter(previous_); }

  std::vector<Shown> shown_;
  int answer_ = 0;
  MessageBoxPresenter previous_;
};

TEST_F(MessagesTest, PrefixChoosesStyleAndIsRemoved) {
  struct Case {
    const char* table_text;
    UINT style;
    const char* shown;
  };
  // The styles are sums of Windows flags. 291 is Yes/No/Cancel (3), question icon (32) and second
  // button as default (256); 53 is Retry/Cancel (5) with the exclamation icon (48). A text without
  // a prefix, even an empty one, gets 53.
  const Case cases[] = {
      {"@Not enough Memory to run.", 16, "Not enough Memory to run."},
      {"!Do you really want to QUIT $$$?", 49, "Do you really want to QUIT $$$?"},
      {"*No more help.", 64, "No more help."},
      {"?'Share' has not been loaded.", 291, "'Share' has not been loaded."},
      {"File '$$$' is currently in use.", 53, "File '$$$' is currently in use."},
      {"", 53, ""},
  };
  for (const Case& c : cases) {
    zan::PreparedMessage m = zan::PrepareTableText(c.table_text);
    EXPECT_EQ(m.style, c.style) << c.table_text;
    EXPECT_EQ(m.text, c.shown);
  }
  EXPECT_EQ(zan::PrepareMessage(zan::Msg(601)).style, 64);
  EXPECT_EQ(zan::PrepareMessage(zan::Msg(601)).text, "You are already at the first help screen for this topic.");
}

TEST_F(MessagesTest, QuestionDefaultsToNoAndRetryBoxAnswersRetry) {
  EXPECT_EQ(zan::ShowMessage("?Go on?", 291), IDNO);
  answer_ = IDRETRY;
  EXPECT_EQ(zan::ShowMessage("In use.", 53), IDRETRY);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].caption, "Zantrel");
  EXPECT_EQ(shown_[1].style, 53);
}

TEST_F(MessagesTest, QuitQuestionTakesTheTitle) {
  zan::ShowMessageText(zan::Msg(200), "Zantrel: ACME");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "Do you really want to QUIT Zantrel: ACME?");
  EXPECT_EQ(shown_[0].style, 49);
}

TEST_F(MessagesTest, UnknownNumberShowsItselfWithRetryCancel) {
  zan::ShowMessage(zan::MessageNumber{65000});
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "<unknown message 65000>");
  EXPECT_EQ(shown_[0].style, 53);
}

TEST_F(MessagesTest, OnlyTheFirstPlaceholderIsFilled) {
  // "###" takes a number and "$$$" a text.
  zan::ShowMessageNumber("### of ### done", 3, MB_OK);
  zan::ShowMessageText("$$$ and $$$", "one", MB_OK);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].text, "3 of ### done");
  EXPECT_EQ(shown_[0].style, MB_OK);
  EXPECT_EQ(shown_[1].text, "one and $$$");
}

TEST_F(MessagesTest, LoadTextClearsTheBufferAndCutsAtItsSize) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // The size leaves out the terminator: 4 characters are copied and a zero follows at index 4, so
  // the buffer needs one byte more. The x's make a missing zero show.
  EXPECT_EQ(zan::LoadText(zan::Msg(0), buffer, 4), 4);
  EXPECT_STREQ(buffer, "Zant");
  EXPECT_EQ(zan::LoadText(zan::MessageNumber{276}, buffer, 7), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(MessagesTest, FilledTextIsCutAt255) {
  std::string text(250, 'a');
  text += "$$$";
  // 250 letters plus 20 would make 270, so only 5 of the b's remain.
  zan::PutText(text, std::string(20, 'b'));
  EXPECT_EQ(text.size(), 255u);
}

}  // namespace
