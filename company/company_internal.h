// Helpers shared by the files of the company module (not for other modules).
#pragma once
#include <string>
#include <string_view>

#include "company/company.h"
#include "foundation/message_number.h"
#include "platform/win/win_types.h"

namespace zan::company_detail {

// Makes DOS path `path` the current directory, the drive it names becoming the current
// drive; on failure the current drive and directory stay as they were.
[[nodiscard]] bool EnterDirectory(std::string_view path);

// The data path as the chooser and the company operations use it (at most 63
// characters).
[[nodiscard]] std::string CompanyDataPath();

// A box of the string table's text `number` as it stands, with `caption` and `style`
// (texts shown without the prefix rule: their style is the caller's).
int ShowCompanyBox(MessageNumber number, std::string_view caption, UINT style);

// Deletes every plain file of DOS directory `directory` ("" = the current one) that
// matches `pattern`; false when any of them could not be deleted.
[[nodiscard]] bool DeleteMatchingFiles(std::string_view directory, std::string_view pattern);

// Runs the company dialog over `area`; the dialog's result (1 OK, 0 Cancel, -1 when it
// could not be shown).
int RunCompanyDialog(CompanyWorkArea* area, WORD help_context);

}  // namespace zan::company_detail
