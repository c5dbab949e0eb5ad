// The window tree as the page's accessibility layer mirrors it: one JSON text built on the
// message-loop thread after changes, sent to the page as it is.
//
//   {"type":"tree", "focus":"w12",
//    "windows":[ NODE... ],          top-level windows, bottom-most first
//    "menus":[ MENU... ]}            the main window's menu bar, then the open popups
//   NODE: {"id":"w12","role":"dialog","name":"About Zantrel","rect":[x,y,w,h],
//          "value":"...","description":"...","checked":true,"disabled":true,
//          "multiline":true,"options":[{"name":"...","rect":[...],"selected":true}],"children":[NODE...]}
//   MENU: {"id":"m3","role":"menubar"|"menu","rect":[...],
//          "items":[{"name":"File","rect":[...],"disabled":true,"checked":true,
//                    "selected":true,"popup":true,"shortcut":"F1"}]}
//
// Rectangles are desktop pixels. Names are the controls' texts without the '&' of the
// mnemonic; an edit, list or combo box is named by the static text just before it in the
// dialog (its label). Texts are UTF-8. Optional members appear only when they hold.
#pragma once
#include <string>

namespace zan::web {

std::string DescribeWindowTree();

// A text for people: the '&' marking a mnemonic removed ("&&" is one '&'), UTF-8.
std::string AccessibleName(const std::string& cp1252_text);

}  // namespace zan::web
