// Load tax tables (System / Load tax tables..., command 96): the merge of a file of new
// tables into the company's TAXTABLE.DAT through dialog 198 "Load New Payroll Tax Tables".
//
// The named file is read whole and checked before anything is merged (see
// payroll/taxtable_file_reader.h); a refused file changes nothing and the dialog stays
// on the file name. The merge (payroll/taxtable_merge.h) runs as one transaction under
// the progress box "Updating Tax Tables": Cancel or any failure rolls it back, and a load
// cut short by a crash is rolled back at the next open of the company.
#pragma once
#include <string>

#include "payroll/taxtable_file_reader.h"
#include "platform/win/window.h"

namespace zan {

constexpr int kLoadTaxTablesDialog = 198;
constexpr int kLoadTaxTablesFileItem = 11;

void LoadTaxTables(HWND owner);

// The message that refuses a file (20012, 4951-4954), filled in; empty for a readable one.
struct RefusalMessage {
  std::string text;
  UINT style = 0;
};
[[nodiscard]] RefusalMessage TaxTableFileRefusal(const std::string& path, const TaxTableFileReading& reading);

}  // namespace zan

BOOL TAXTABLE_LOADTAXTABLEPARAMPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
