// Dialog template sources (resources/dialogs/*.dlg), in dialog units:
//
//   DIALOG 20 "About" 0 0 180 90 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION|WS_SYSMENU
//     ICON "ZAN" -1 12 12 20 20
//     LTEXT "Zantrel" -1 44 12 120 10
//     DEFPUSHBUTTON "&Ok" 1 65 66 50 14 WS_TABSTOP
//     CONTROL "TOV_Edit" "" 10 50 30 60 12 WS_TABSTOP|WS_BORDER
//   END
//
// Header: DIALOG number-or-name "caption" x y cx cy, then optional STYLE styles,
// CLASS "window class" and MENU menu-name. Controls, one a line:
//   LTEXT CTEXT RTEXT ICON PUSHBUTTON DEFPUSHBUTTON CHECKBOX AUTOCHECKBOX RADIOBUTTON
//   AUTORADIOBUTTON GROUPBOX            "text" id x y cx cy [styles] [SHAREDID]
//   EDITTEXT LISTBOX COMBOBOX SCROLLBAR         id x y cx cy [styles] [SHAREDID]
//   CONTROL "class" "text"                      id x y cx cy [styles] [SHAREDID]
// The keyword gives the class and its type style (LTEXT = STATIC SS_LEFT, ICON = STATIC
// SS_ICON with the icon's name as text, DEFPUSHBUTTON = BUTTON BS_DEFPUSHBUTTON, ...);
// nothing else is implied: tab stops, groups and borders are written where wanted.
// Styles are names of the style constants joined by '|' (blanks around '|' allowed) and
// may include numbers (0x10). SHAREDID lets an id repeat within its dialog; -1 always may.
#pragma once
#include <string>

#include "model.h"

namespace rescomp {

void read_dialog_file(const std::string& path, Resources* out);

// Parses "A|B|0x10" (the words already joined); reports unknown names at origin.
bool parse_styles(const std::string& expression, const Origin& origin, uint32_t* value);

}  // namespace rescomp
