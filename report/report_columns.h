// Report lines built in fixed character columns (0-based positions), the way every
// listing lays out its lines before handing them to the report engine.
#pragma once
#include <string>
#include <string_view>

#include "foundation/amounts.h"
#include "report/report.h"

namespace zan {

class ColumnLine {
 public:
  // `text` at `column`, cut to `width` characters (width < 0: as long as it is).
  ColumnLine& At(int column, std::string_view text, int width = -1);
  // `text` right-aligned so that its last character stands at `last`.
  ColumnLine& RightTo(int last, std::string_view text);
  // Amount text of `style` right-aligned in `width` characters from `column`.
  ColumnLine& Amount(int column, int width, double amount, AmountStyle style);
  // `count` copies of `c` from `column`.
  ColumnLine& Fill(int column, int count, char c);
  // The line padded with blanks (never cut) to `width` characters.
  [[nodiscard]] std::string Padded(int width) const;
  [[nodiscard]] const std::string& text() const { return text_; }

 private:
  void Place(int column, std::string_view text);
  std::string text_;
};

// Hands a whole line to the report: as a header line or a body line.
bool AddHeaderText(ReportHandle report, const std::string& line);
bool AddBodyText(ReportHandle report, const std::string& line);
bool AddGroupText(ReportHandle report, int level, const std::string& line);

}  // namespace zan
