// The presenter seam of MessageBox and the answers boxes give without a user.
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/win/message_box.h"
#include "platform/win/message_box_dialog.h"

namespace {

// Created on first use. An empty function means no presenter is installed, and MessageBox then
// shows the real dialog.
MessageBoxPresenter& current_presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

// The default case makes an unknown box type own no button, so a fixed answer is never accepted
// for it.
bool has_button(UINT style, int answer) {
  switch (style & MB_TYPEMASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    default: return false;
  }
}

std::vector<ShownMessageBox>& shown_boxes() {
  static std::vector<ShownMessageBox> boxes;
  return boxes;
}

}  // namespace


// Each row holds the buttons of one box type, indexed by the type's number, with 0 for no button.
// MB_YESNO with default bits 0x100 gives index 1, so IDNO; with 0x200 it finds the 0 and falls
// back to IDYES.
int DefaultMessageBoxAnswer(UINT style) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0}, {IDOK, IDCANCEL, 0}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, 0}, {IDRETRY, IDCANCEL, 0}};
  unsigned type = style & MB_TYPEMASK;
  // Keeps the row index inside the six-row table.
  if (type > MB_RETRYCANCEL) type = MB_OK;
  unsigned index = (style & MB_DEFMASK) >> 8;
  if (index > 2 || kButtons[type][index] == 0) index = 0;
  return kButtons[type][index];
}

// Hands back the previous presenter so that a caller can restore it later; passing an empty one
// brings the dialog back.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  return std::exchange(current_presenter(), std::move(presenter));
}

MessageBoxPresenter StderrMessageBoxPresenter(int answer) {
  return [answer](HWND, const std::string& text, const std::string& caption, UINT style) {
    int result = has_button(style, answer) ? answer : DefaultMessageBoxAnswer(style);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return result;
  };
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  const std::string t = text ? text : "";
  const std::string c = caption ? caption : "";
  // Recorded before anyone is asked, so a presenter can inspect its own box. Nested boxes stack
  // up, the innermost at the highest index.
  shown_boxes().push_back({t, c, style});
  int answer = current_presenter() ? current_presenter()(owner, t, c, style) : ShowMessageBoxDialog(owner, t, c, style);
  shown_boxes().pop_back();
  return answer;
}

int ShownMessageBoxCount() { return static_cast<int>(shown_boxes().size()); }

// The pointer refers into the vector, so use it before another box opens or closes.
const ShownMessageBox* ShownMessageBoxAt(int index) {
  if (index < 0 || index >= ShownMessageBoxCount()) return nullptr;
  return &shown_boxes()[static_cast<size_t>(index)];
}
