// MessageBox: a modal box with the documented styles and answers (IDOK ... IDNO).
//
// The windowing layer shows it as a dialog of ours. Programs without a screen (the data
// tool, unit tests of lower layers) install a presenter instead, which sees the owner,
// text, caption and style and answers a button.
#pragma once
#include <functional>
#include <string>

#include "platform/win/win_types.h"

using MessageBoxPresenter = std::function<int(HWND owner, const std::string& text,
                                              const std::string& caption, UINT style)>;

int MessageBox(HWND owner, const char* text, const char* caption, UINT style);

// Replaces how message boxes are shown; answers the presenter it replaced. An empty
// presenter restores the windowing layer's own box.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

// The button a box of `style` answers when the user just presses Enter.
int DefaultMessageBoxAnswer(UINT style);

// A presenter that writes "caption: text" to standard error and answers `answer` when
// the box has that button, otherwise the box's default (for command-line tools).
MessageBoxPresenter StderrMessageBoxPresenter(int answer = 0);

// The message boxes showing now, innermost last (for the robot and the accessibility
// layer): the text, caption and style each was asked with.
struct ShownMessageBox {
  std::string text;
  std::string caption;
  UINT style = 0;
};
int ShownMessageBoxCount();
const ShownMessageBox* ShownMessageBoxAt(int index);  // 0 = outermost
