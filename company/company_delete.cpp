// Deleting a company: its data files, VERSION.TXT and the transaction's pre-images, then
// its directory. Anything else in the directory (a .OLD copy kept by a repair or a
// purge) keeps the directory, and the user is told which files they are.
#include <cstring>

#include "company/company.h"
#include "company/company_internal.h"
#include "foundation/messages.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "shell/app_state.h"
#include "shell/help.h"
#include "shell/help_contexts.h"

namespace zan {

namespace company_detail {

bool DeleteMatchingFiles(std::string_view directory, std::string_view pattern) {
  std::string prefix(directory);
  if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
  // The names are listed first: deleting while searching would skip entries.
  std::vector<std::string> names;
  dos::FindData find;
  for (dos::DosError e = dos::FindFirst(prefix + std::string(pattern), 0, &find); !dos::Failed(e);
       e = dos::FindNext(&find))
    names.push_back(find.name);
  bool deleted = true;
  for (const std::string& name : names) {
    if (dos::Failed(dos::Delete(prefix + name))) deleted = false;
  }
  return deleted;
}

}  // namespace company_detail

namespace {

// The plain files left in the current directory after the deletions: ", "-separated.
std::string files_left() {
  std::string names;
  dos::FindData find;
  for (dos::DosError e = dos::FindFirst("*.*", 0, &find); !dos::Failed(e); e = dos::FindNext(&find)) {
    if (!names.empty()) names += ", ";
    names += find.name;
  }
  return names;
}

// "Unable to delete company" (1818); when files the command does not delete (copies a
// repair kept) are what keeps the directory, 5134 names them, so that the user can
// judge them before moving them away.
void report_not_deleted(const std::string& left) {
  if (left.empty()) {
    (void)company_detail::ShowCompanyBox(Msg(1818), MessageCaption(), MB_OK);
    return;
  }
  std::string text = LoadText(Msg(5134));
  PutText(text, left);
  (void)MessageBox(App().main_window, text.c_str(), MessageCaption().c_str(), MB_OK);
}

}  // namespace

void DeleteCompany() {
  AppState& app = App();
  if (app.company_open && !CloseCompany(AskFirst::kYes)) return;

  std::string title = LoadText(Msg(1802));
  if (ChooseCompany(title, kHelpDeleteCompany)) {
    const std::string name = app.short_name;
    const int answer = company_detail::ShowCompanyBox(Msg(1817), name,
                                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (answer == IDYES) {
      // Each pattern is tried even after a failure, so that what can go does.
      bool deleted = company_detail::DeleteMatchingFiles("", "*.dat");
      deleted = company_detail::DeleteMatchingFiles("", "*.txt") && deleted;
      deleted = company_detail::DeleteMatchingFiles("", "*.PRE") && deleted;
      const std::string left = files_left();
      bool removed = !dos::Failed(dos::ChangeDirectory("..")) && !dos::Failed(dos::RemoveDirectory(name));
      if (!deleted || !removed) report_not_deleted(left);
    }
  }
  MakeDataPathCurrent();
}

}  // namespace zan
