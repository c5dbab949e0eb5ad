// Menu sources (resources/menus/*.menu):
//
//   MENU ZAN
//     POPUP "&File"
//       ITEM "&Open..." 1
//       SEPARATOR
//       ITEM "E&xit" 5
//     END
//   END
//
// MENU takes a name or a number. ITEM "text" id [options]; options are GRAYED, INACTIVE,
// CHECKED, MENUBREAK, MENUBARBREAK (blank- or '|'-separated). POPUP "text" [options]
// opens a nested list closed by END. Items are kept in order, popups before their items.
// An id may appear once per menu.
#pragma once
#include <string>

#include "model.h"

namespace rescomp {

void read_menu_file(const std::string& path, Resources* out);

}  // namespace rescomp
