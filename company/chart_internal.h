// What the chart's own files share: the file slot, the deletion rules and the budget
// dialog's request.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/window.h"
#include "storage/data_access.h"
#include "ui/dialog_driver.h"

namespace zan::chart_detail {

// CHART.DAT in its slot, opened there (shared) when closed; 0 when it cannot be opened
// (the data-access layer has said why).
FileHandle OpenChartFile();

// The deletion rules for the account of `record`, in order: no activity in any of the 28
// slots, then no journal entry naming it (header account or a distribution line). A
// refusal is shown to `owner` as an information box captioned 2201 with the account;
// false then. Also false, without a further message, when JOURNAL.DAT cannot be read to
// the end, for an account is never deleted unchecked.
[[nodiscard]] bool AccountMayBeDeleted(HWND owner, const uint8_t* record);

// What the budget dialog (101) edits: the record in hand and the texts it heads with.
struct BudgetRequest {
  uint8_t* record = nullptr;
  std::string number;
  std::string description;
};

}  // namespace zan::chart_detail

bool CHART_CHARTCALLBACKPROC(zan::MaintenanceStep step, zan::MaintenanceBlock* block, HWND dialog, WPARAM wParam,
                             LPARAM lParam);
