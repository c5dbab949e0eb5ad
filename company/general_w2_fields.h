// How the W-2 dialog names a payroll field: the number, a blank and a name, where field 1
// is named by the gross it stands for ("1 Fed Gross" or "11 State Gross") and any other
// field by its description in the payroll field definitions.
#pragma once
#include <string>
#include <vector>

#include "company/general_records.h"
#include "platform/win/window.h"

namespace zan::w2_fields {

constexpr int kStateGrossNumber = 11;  // field 1 taken from the state gross

// The text a payroll-field box shows for `number` (1..11); empty for 0 or an unknown one.
[[nodiscard]] std::string FieldText(const GeneralRecord& payroll, int number);
// The text of a slot's field as stored (field and gross byte).
[[nodiscard]] std::string SlotText(const GeneralRecord& payroll, const GeneralRecord& w2, int slot);
// The number at the start of `text` after blanks; 0 when it starts with no number.
[[nodiscard]] int LeadingNumber(const std::string& text);
// Stores what a box's text names into the slot: no number (or none of 1..11) field 0;
// 11 field 1 from the state gross; another number that field from the federal gross.
void StoreSlotField(GeneralRecord& w2, int slot, const std::string& text);
// The lines of the field list: every field with a description that is not empty, then
// "11 State Gross", then a line of one blank.
[[nodiscard]] std::vector<std::string> ListLines(const GeneralRecord& payroll);

// Runs the field list (dialog 192) for the payroll-field box `box`; answers the chosen
// number (0 for none or Cancel). The box shows each line the user moves to.
int RunFieldList(HWND dialog, HWND box, const GeneralRecord& payroll);

}  // namespace zan::w2_fields
