// Reading and changing the fields of a tax table record, the checks a record from outside
// must pass, and finding a table by Tax ID. The byte layout is the table of
// payroll/taxtable.h; nothing here knows another.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "payroll/taxtable.h"
#include "storage/data_access.h"

namespace zan {

// One bracket of a withholding table: yearly lower bound, fixed amount, percent of the
// excess over the bound.
struct TaxBracket {
  double floor = 0;
  double withhold = 0;
  double percent = 0;
};

// One tax table as stored. Texts are NUL-terminated within their fields; a setter cuts the
// text to the field, drops trailing blanks and zeroes the rest of the field (the Tax ID
// keeps inner blanks: "FIT S").
struct TaxTable {
  TaxTableRecord bytes{};

  [[nodiscard]] std::string tax_id() const;
  void set_tax_id(std::string_view value);
  [[nodiscard]] std::string name() const;
  void set_name(std::string_view value);
  [[nodiscard]] uint8_t which_gross() const { return bytes[tax_table_record::kWhichGross]; }
  void set_which_gross(uint8_t value) { bytes[tax_table_record::kWhichGross] = value; }
  [[nodiscard]] uint16_t type() const;
  void set_type(uint16_t value);

  // Type 10 (Other).
  [[nodiscard]] double gross_percent() const;
  void set_gross_percent(double value);
  [[nodiscard]] double limit() const;
  void set_limit(double value);
  // The subtract flag of payroll field f (2..10; false for any other field).
  [[nodiscard]] bool subtract(int field) const;
  void set_subtract(int field, bool value);

  // Type 12 (Withholding).
  [[nodiscard]] uint8_t filing_status() const { return bytes[tax_table_record::kFilingStatus]; }
  void set_filing_status(uint8_t value) { bytes[tax_table_record::kFilingStatus] = value; }
  [[nodiscard]] double allowance_deduction() const;
  void set_allowance_deduction(double value);
  // Bracket b (0..6; an empty bracket for any other b).
  [[nodiscard]] TaxBracket bracket(int b) const;
  void set_bracket(int b, const TaxBracket& value);
  [[nodiscard]] double minimum_taxable() const;
  void set_minimum_taxable(double value);
  [[nodiscard]] double standard_deduction() const;
  void set_standard_deduction(double value);
  [[nodiscard]] double allowance_credit() const;
  void set_allowance_credit(double value);

  // Zeroes the bytes the record's type does not use: 68..343 for type 10, 244..343 for
  // type 12 (a record of another type is left alone).
  void zero_unused();
};

// Why a record cannot be a tax table (kNone: it is well-formed).
enum class TaxTableFault : uint8_t {
  kNone,
  kType,            // the type is neither 10 nor 12
  kTaxId,           // the Tax ID is empty or has no NUL within 9 bytes
  kName,            // the Name has no NUL within 31 bytes
  kFilingStatus,    // a withholding table's status is above 2
  kAmount,          // an amount of its type is not finite
  kSubtractFlag,    // a subtract flag is neither 0 nor 1
};
[[nodiscard]] TaxTableFault CheckTaxTable(const TaxTable& table);

// The search forms of a Name: `full` with leading and trailing blanks removed, and the
// family, `full` without its trailing decimal digits, trimmed again ("FIT 90" -> "FIT").
[[nodiscard]] std::string TaxTableFullName(const TaxTable& table);
[[nodiscard]] std::string TaxTableFamily(std::string_view full_name);

// Reads the table `tax_id` (trailing blanks ignored, inner blanks kept) from an open
// TAXTABLE.DAT with the lock bias `bias`. False when it is not on file (quietly) or cannot
// be read (the data-access layer has shown why); DbLastStatus(file) tells which.
[[nodiscard]] bool GetTaxTable(FileHandle file, std::string_view tax_id, uint16_t bias, TaxTable* table);

// Reads the table through the TAXTABLE.DAT slot of the open company, opening the file
// (and closing it again) when the slot is closed. Quiet when the Tax ID is not on file.
[[nodiscard]] bool ReadTaxTable(std::string_view tax_id, TaxTable* table);

}  // namespace zan
