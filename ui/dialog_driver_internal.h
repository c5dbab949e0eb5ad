// The dialog driver's pieces shared by its files.
#pragma once
#include <string>

#include "ui/dialog_driver.h"

namespace zan::driver {

enum class ReadOutcome { kRead, kNewRecord, kInUse };

bool Call(MaintenanceBlock* b, HWND dialog, MaintenanceStep step, WPARAM wParam = 0, LPARAM lParam = 0);
void FillList(MaintenanceBlock* b, HWND dialog);
ReadOutcome ReadId(MaintenanceBlock* b, HWND dialog, const std::string& id);
void SelectCurrentLine(MaintenanceBlock* b);
// Moves the focus itself (busy set, so the focus notifications it causes are ignored).
void FocusQuietly(MaintenanceBlock* b, HWND dialog, int item);
std::string IdFieldText(MaintenanceBlock* b, HWND dialog);
void SetCurrentId(MaintenanceBlock* b, const std::string& id);
// Leaving the record in hand: 21104 when it was changed; answers false when the user
// chose to stay (Cancel, where offered).
enum class OfferCancel { kNo, kYes };
bool LeaveRecord(MaintenanceBlock* b, HWND dialog, OfferCancel offer);

void Save(MaintenanceBlock* b, HWND dialog);
void Erase(MaintenanceBlock* b, HWND dialog);

}  // namespace zan::driver
