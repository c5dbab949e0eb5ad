// Each defaults dialog's Help button shows help for its own topic, and the main window's
// topic is current again once the dialog is closed.
#include <gtest/gtest.h>

#include "shell/help.h"
#include "shell/help_contexts.h"
#include "tests/defaults/defaults_session.h"

namespace {

using namespace defaults_test;

TEST(DefaultsHelp, EachDialogHelpsWithItsOwnTopic) {
  struct Case {
    int line;
    WORD context;
  };
  constexpr Case kCases[] = {
      {2, zan::kHelpReceivablesDefaults},
      {3, zan::kHelpPayablesDefaults},
      {4, zan::kHelpPayrollFields},
      {5, zan::kHelpW2Boxes},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Session s;
    // The steps write these variables by reference; they are compared after RunSession, when the
    // steps have run.
    WORD before = 0;
    std::string help_caption;
    WORD after = 0;
    // Button 4 opens the help window, so the next step sees its caption. The first Escape closes
    // help and the second the dialog, in separate steps because the key goes to whichever window
    // is active; then the topic is read again.
    s.steps.Do([&] { before = zan::CurrentHelpContext(); })
        .Defaults(c.line)
        .Do([&] {
          EXPECT_EQ(zan::CurrentHelpContext(), c.context);
          Click(4);
        })
        .Do([&] {
          help_caption = Caption();
          Key(VK_ESCAPE);
        })
        .Do([] { Key(VK_ESCAPE); })
        .Do([&] { after = zan::CurrentHelpContext(); });
    EXPECT_TRUE(RunSession(std::move(s)).empty());  // a missing topic would show 602
    EXPECT_EQ(help_caption, "HELP screen - Press <ESC> to exit");
    EXPECT_EQ(after, before);
  }
}

TEST(DefaultsHelp, TheDunningMessagesHaveTheirOwnTopic) {
  Session s;
  WORD dunning = 0, back = 0;
  // Button 5 opens the dunning messages on top of the receivables dialog.
  s.steps.Defaults(2)
      .Do([] { Click(5); })
      .Do([&] {
        dunning = zan::CurrentHelpContext();
        Key(VK_ESCAPE);
      })
      .Do([&] {
        // Topics nest: closing the inner dialog brings back the receivables topic, not the main
        // window's.
        back = zan::CurrentHelpContext();
        Key(VK_ESCAPE);
      });
  EXPECT_TRUE(RunSession(std::move(s)).empty());
  EXPECT_EQ(dunning, zan::kHelpDunningMessages);
  EXPECT_EQ(back, zan::kHelpReceivablesDefaults);
}

}  // namespace
