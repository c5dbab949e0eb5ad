// The deletion rule of employees: an employee whose history or journal entries still
// carry money or work stays on file.
#include <string>

#include "company/party_maintenance.h"
#include "foundation/messages.h"
#include "journal/journal_records.h"
#include "payroll/employee_maintenance.h"
#include "platform/win/message_box.h"

namespace zan {

namespace {

void refuse(const std::string& id, MessageNumber reason) {
  std::string caption = LoadText(Msg(4901));
  PutText(caption, id);
  MessageBox(GetFocus(), LoadText(reason).c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

bool CanDeleteEmployee(const Employee& employee) {
  const std::string id = employee.id();
  if (employee.has_history_amount()) {
    refuse(id, Msg(4902));
    return false;
  }
  if (JournalNamesParty(PartyLetter(static_cast<uint8_t>(JournalKind::kPayroll)), id)) {
    refuse(id, Msg(4905));
    return false;
  }
  return true;
}

}  // namespace zan
