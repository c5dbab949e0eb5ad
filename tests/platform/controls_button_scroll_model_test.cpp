// Button check rules and scroll bar geometry, without windows.
#include <gtest/gtest.h>

#include "platform/win/button_state.h"
#include "platform/win/messages_def.h"
#include "platform/win/scrollbar_geometry.h"

namespace zan::controls {
namespace {

// Checks two models that work on plain values: what a button's style bits, clicks and set-check
// requests come to, and where the parts of a scroll bar lie. The button tests first turn a style
// into a ButtonKind, and the later rules take that kind instead of the style. The scroll tests
// build a ScrollBarLayout from a rectangle, an orientation, a range and a position. That layout is
// then passed to the hit test and to the conversion from a dragged thumb back to a position, so
// both must agree with the geometry that made it.
TEST(ButtonModel, KindsFromStyles) {
  EXPECT_EQ(ButtonKindOf(BS_PUSHBUTTON | WS_TABSTOP), ButtonKind::Push);
  EXPECT_EQ(ButtonKindOf(BS_DEFPUSHBUTTON), ButtonKind::DefaultPush);
  EXPECT_EQ(ButtonKindOf(BS_AUTOCHECKBOX | BS_LEFTTEXT), ButtonKind::AutoCheckBox);
  EXPECT_EQ(ButtonKindOf(BS_AUTORADIOBUTTON | WS_GROUP), ButtonKind::AutoRadio);
  EXPECT_EQ(ButtonKindOf(BS_GROUPBOX), ButtonKind::GroupBox);
  EXPECT_EQ(ButtonKindOf(BS_AUTO3STATE), ButtonKind::AutoThreeState);
}

// The auto kinds step their own check, while the manual kinds return the value they were given.
// AutoThreeState cycles 0, 1, 2 and back to 0.
TEST(ButtonModel, ClickRules) {
  struct Case {
    ButtonKind kind;
    int before, after;
  } const cases[] = {
      {ButtonKind::AutoCheckBox, 0, 1},   {ButtonKind::AutoCheckBox, 1, 0},
      {ButtonKind::CheckBox, 0, 0},       {ButtonKind::CheckBox, 1, 1},  // the owner decides
      {ButtonKind::AutoThreeState, 0, 1}, {ButtonKind::AutoThreeState, 1, 2},
      {ButtonKind::AutoThreeState, 2, 0}, {ButtonKind::ThreeState, 2, 2},
      {ButtonKind::AutoRadio, 0, 1},      {ButtonKind::AutoRadio, 1, 1},  // a click never unchecks
      {ButtonKind::Radio, 0, 0},          {ButtonKind::Push, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ButtonCheckAfterClick(c.kind, c.before), c.after) << static_cast<int>(c.kind) << " " << c.before;
  }
}

// A value the kind cannot show is clamped, not rejected: 2 on a check box becomes checked, and 7
// on a three-state button becomes indeterminate. Kinds without a check mark answer unchecked
// whatever is asked.
TEST(ButtonModel, SetCheckKeepsWhatTheKindCanShow) {
  EXPECT_EQ(ButtonClampCheck(ButtonKind::CheckBox, 2), BST_CHECKED);
  EXPECT_EQ(ButtonClampCheck(ButtonKind::ThreeState, 2), BST_INDETERMINATE);
  EXPECT_EQ(ButtonClampCheck(ButtonKind::ThreeState, 7), BST_INDETERMINATE);
  EXPECT_EQ(ButtonClampCheck(ButtonKind::Radio, 1), BST_CHECKED);
  EXPECT_EQ(ButtonClampCheck(ButtonKind::Push, 1), BST_UNCHECKED);
  EXPECT_EQ(ButtonClampCheck(ButtonKind::GroupBox, 1), BST_UNCHECKED);
}

// The state word is the check value with the pushed and focus bits ORed in. The dialog code
// depends on the kind alone, and a check box adds no bit to DLGC_BUTTON.
TEST(ButtonModel, StateAndDialogCodes) {
  ButtonState s;
  s.check = BST_CHECKED;
  s.pushed = true;
  s.focused = true;
  EXPECT_EQ(ButtonGetState(s), BST_CHECKED | BST_PUSHED | BST_FOCUS);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::Push), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::DefaultPush), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::AutoRadio), DLGC_BUTTON | DLGC_RADIOBUTTON);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::AutoCheckBox), DLGC_BUTTON);
  EXPECT_EQ(ButtonDialogCode(ButtonKind::GroupBox), DLGC_STATIC);
}

// A vertical bar 16 wide and 116 high: arrows 0..16 and 100..116, track 16..100, thumb
// 16 high travelling 68 pixels.
const RECT kBar{0, 0, 16, 116};

TEST(ScrollGeometry, ThumbFollowsThePosition) {
  const ScrollBarLayout top = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 0, 68, 0);
  ASSERT_TRUE(top.has_thumb);
  EXPECT_EQ(top.thumb.top, 16);
  EXPECT_EQ(top.thumb.bottom, 32);
  // The travel equals the range here, so one position is one pixel: 16 + 34 = 50.
  const ScrollBarLayout mid = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 0, 68, 34);
  EXPECT_EQ(mid.thumb.top, 50);
  const ScrollBarLayout end = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 0, 68, 68);
  EXPECT_EQ(end.thumb.bottom, 100);
  // A position past the maximum is held at the end of the track.
  const ScrollBarLayout past = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 0, 68, 500);
  EXPECT_EQ(past.thumb.bottom, 100);
  // The minimum is subtracted before scaling: (15 - 10) * 68 / (20 - 10) = 34, and 16 + 34 = 50.
  const ScrollBarLayout offset = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 10, 20, 15);
  EXPECT_EQ(offset.thumb.top, 50);
}

// Right and bottom edges are exclusive, so y = 116 on a bar 116 high is already outside. A miss
// maps to SB_ENDSCROLL.
TEST(ScrollGeometry, HitTestTable) {
  const ScrollBarLayout l = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 0, 68, 34);  // thumb 50..66
  const struct {
    POINT p;
    ScrollPart part;
    WPARAM code;
  } cases[] = {
      {{5, 3}, ScrollPart::LineUp, SB_LINEUP},     {{5, 110}, ScrollPart::LineDown, SB_LINEDOWN},
      {{5, 20}, ScrollPart::PageUp, SB_PAGEUP},    {{5, 80}, ScrollPart::PageDown, SB_PAGEDOWN},
      {{5, 55}, ScrollPart::Thumb, SB_THUMBTRACK}, {{20, 55}, ScrollPart::None, SB_ENDSCROLL},
      {{5, 116}, ScrollPart::None, SB_ENDSCROLL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HitScrollBar(l, c.p), c.part) << c.p.x << "," << c.p.y;
    EXPECT_EQ(ScrollCodeOf(HitScrollBar(l, c.p)), c.code);
  }
}

TEST(ScrollGeometry, EmptyRangeOrShortBarHasNoThumb) {
  // Equal minimum and maximum leave nothing to scroll, so a click on the track is no page step
  // either.
  const ScrollBarLayout empty = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 0, 0, 0);
  EXPECT_FALSE(empty.has_thumb);
  EXPECT_EQ(HitScrollBar(empty, POINT{5, 50}), ScrollPart::None);
  EXPECT_EQ(HitScrollBar(empty, POINT{5, 3}), ScrollPart::LineUp);  // arrows still answer
  // The two 16-pixel arrows leave 40 - 32 = 8 pixels of track, too short for a 16-pixel thumb.
  const ScrollBarLayout short_bar = LayOutScrollBar(RECT{0, 0, 16, 40}, ScrollOrientation::Vertical, 0, 10, 5);
  EXPECT_FALSE(short_bar.has_thumb);
  const ScrollBarLayout tiny = LayOutScrollBar(RECT{0, 0, 16, 10}, ScrollOrientation::Vertical, 0, 10, 5);
  EXPECT_EQ(tiny.line_up.bottom, 5);  // two half-size arrows share it
  EXPECT_EQ(tiny.line_down.top, 5);
}

// This is the inverse of the layout: the last argument is the thumb's top edge, and (50 - 16) * 10
// / 68 = 5. Edges outside the track clamp to the ends of the range.
TEST(ScrollGeometry, DraggingTheThumbGivesPositions) {
  const ScrollBarLayout l = LayOutScrollBar(kBar, ScrollOrientation::Vertical, 0, 10, 0);
  EXPECT_EQ(ScrollPosFromThumb(l, 0, 10, 16), 0);
  EXPECT_EQ(ScrollPosFromThumb(l, 0, 10, 16 + 34), 5);
  EXPECT_EQ(ScrollPosFromThumb(l, 0, 10, 16 + 68), 10);
  EXPECT_EQ(ScrollPosFromThumb(l, 0, 10, -40), 0);
  EXPECT_EQ(ScrollPosFromThumb(l, 0, 10, 400), 10);
}

TEST(ScrollGeometry, HorizontalBarRunsLeftToRight) {
  const ScrollBarLayout l = LayOutScrollBar(RECT{0, 0, 116, 16}, ScrollOrientation::Horizontal, 0, 68, 68);
  EXPECT_EQ(l.line_up.right, 16);
  EXPECT_EQ(l.line_down.left, 100);
  EXPECT_EQ(l.thumb.right, 100);
  // The thumb covers 84..100 at the maximum, so x = 50 lies between the left arrow and the thumb.
  EXPECT_EQ(HitScrollBar(l, POINT{50, 5}), ScrollPart::PageUp);
}

}  // namespace
}  // namespace zan::controls
