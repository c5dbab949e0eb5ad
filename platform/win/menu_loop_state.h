// The menu loop's state and the operations its input handlers share (internal to
// platform/win/menu_loop*.cpp).
//
// levels[0] is the owner's bar in bar mode, else the root popup; every further level is a
// popup window opened from the highlighted item of the level below it.
#pragma once
#include <vector>

#include "platform/win/menu_draw.h"
#include "platform/win/menu_loop.h"

namespace zan::menus {

struct Level {
  HMENU menu = 0;
  int highlighted = -1;
  HWND window = 0;      // the popup's window; the owner for the bar
  bool system = false;  // part of the system menu
  PopupLayout layout;   // popups: item rectangles in the window
  RECT screen{};        // the bar's or popup's screen rectangle
  std::vector<RECT> bar_items;  // the bar: item rectangles relative to `screen`
};

struct Loop {
  bool active = false;
  bool bar_mode = false;
  HWND owner = 0;
  std::vector<Level> levels;
  bool done = false;
  bool chosen = false;
  UINT chosen_id = 0;
  bool chosen_system = false;
  bool alt_down = false;  // Alt went down alone inside the loop: its release closes the menu
};

Loop& loop();
MenuObject* LevelMenu(const Level& level);
bool IsBarLevel(size_t k);

// Levels (menu_loop_levels.cpp).
void Highlight(size_t k, int index);  // sends WM_MENUSELECT and repaints
void CloseAbove(size_t k);            // destroys the popups above level k
int FirstItem(const MenuObject& menu);
int StepItem(const MenuObject& menu, int from, int dir);  // wraps, skips separators
// Shows `popup` as a new level next to `anchor` (screen), below it when `below`.
bool PushPopup(HMENU popup, const RECT& anchor, bool below, bool system, int index_in_parent, bool select_first);
bool OpenHighlighted(size_t k, bool select_first);  // the popup of level k's highlighted item
void Activate(size_t k, int index, bool select_first);  // Enter on, or a click released over, an item
void Choose(const Level& level, const MenuItem& item);  // ends the loop with `item` chosen
Level BarLevel(HWND owner, HMENU bar);

struct Hit {
  int level = -1;
  int item = -1;
};
Hit HitTest(POINT screen);

// Input (menu_loop_input.cpp).
void OnKeyDown(WPARAM vk, bool alt);  // `alt`: the key came with Alt held
enum class MnemonicScope { Popup, PopupThenBar };
// A letter chooses, or opens, the item of the innermost level with that mnemonic.
void OnMnemonic(char ch, MnemonicScope scope);
enum class MouseAction { Down, Up, Move };
void OnMouse(MouseAction action, POINT screen);
// The action and screen point of a mouse message; false for other messages.
bool MousePoint(const MSG& msg, MouseAction* action, POINT* screen);

}  // namespace zan::menus
