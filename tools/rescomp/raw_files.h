// Raw resources: FORM programs and ASSET files, and the list of window classes that
// dialog sources may name.
//
// FORM (resources/forms/*.form): the file is the program text. Its resource name is the
// file's base name in upper case ("Invoice-plain_paper.form" is INVOICE-PLAIN_PAPER);
// there is no header line, because every line of a form program is a row of the printed
// picture. Lines are stored ended by CR LF whatever the checkout uses (a lone LF becomes
// CR LF; CR LF stays), since the interpreter counts rows by line feeds and columns from
// the carriage return.
//
// ASSET listings (resources/assets/*.asset), one asset a line:
//   ASSET "index.html" ../../web/index.html
// The name is the asset's name (found without regard to case, may contain '/'); the path
// is relative to the listing's folder (quote it if it holds blanks), or starts with
// ${BUILD}/ for a file made by the build (HELP.DAT), under the folder given to the
// compiler as --build. The file's bytes are embedded exactly as they are.
//
// Classes (resources/classes.txt): one window class name a line, '#' comments. The
// standard classes BUTTON EDIT STATIC LISTBOX COMBOBOX SCROLLBAR are always known.
#pragma once
#include <string>

#include "model.h"

namespace rescomp {

void read_form_file(const std::string& path, Resources* out);
void read_asset_listing(const std::string& path, Resources* out);
void read_class_list(const std::string& path, Resources* out);

}  // namespace rescomp
