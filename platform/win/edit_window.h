// The EDIT window's state and its view: layout, wrapping, scrolling, hit testing and
// painting over EditState. Shared by edit_control.cpp (messages) and edit_view.cpp.
#pragma once
#include <cstddef>

#include "platform/gdi/gdi.h"
#include "platform/win/edit_state.h"
#include "platform/win/window.h"

namespace zan::controls {

constexpr int kMarginX = 2;  // pixels between the client edge and the text
constexpr int kMarginY = 1;

struct EditWindow {
  EditState model;
  HFONT font = 0;        // WM_SETFONT, 0 = the control default
  int line_height = 0;   // of the font, 0 until measured
  int scroll_x = 0;      // pixels of the text scrolled out at the left
  size_t first_line = 0; // multi-line: the top visible line
  bool focused = false;
  bool selecting = false;       // the left button is down in the text
  bool scroll_to_caret = true;  // horizontal scroll is fixed at the next paint
  // Between WM_NCCREATE and the end of WM_CREATE the parent hears nothing: a dialog
  // must not see EN_CHANGE for a field before its WM_INITDIALOG.
  bool creating = false;
};

bool IsMulti(const EditWindow& w);
HFONT FontOf(HWND hwnd, const EditWindow& w);
int LineHeightOf(HWND hwnd, EditWindow& w);
size_t VisibleLines(HWND hwnd, EditWindow& w);
RECT ClientRect(HWND hwnd);
// Re-wraps a multi-line edit without ES_AUTOHSCROLL at its width (else removes the wrap).
void Rewrap(HWND hwnd, EditWindow& w);
void UpdateScrollBar(HWND hwnd, const EditWindow& w);
void ScrollLines(HWND hwnd, EditWindow& w, long delta);
void KeepCaretLineVisible(HWND hwnd, EditWindow& w);
// The character index nearest to a client point.
size_t IndexFromPoint(HWND hwnd, EditWindow& w, int x, int y);
// WM_PAINT.
void PaintEdit(HWND hwnd, EditWindow& w);

}  // namespace zan::controls
