// A report line of fixed width in which each item is placed in a field at a fixed
// column: texts left-aligned (or centred, right-aligned) and cut to the field, amounts in
// the amount text (right-aligned, a field too narrow filled with "?"). Every line of one
// report part has one width, so that the engine draws its columns as one block.
#pragma once
#include <string>
#include <string_view>

#include "foundation/amounts.h"
#include "foundation/dates.h"
#include "report/report.h"

namespace zan::arap {

enum class Align : uint8_t { kLeft, kCentre, kRight };

class ReportLine {
 public:
  explicit ReportLine(int width) : text_(static_cast<size_t>(width), ' ') {}

  ReportLine& Text(int column, int width, std::string_view value, Align align = Align::kLeft);
  ReportLine& Text(int column, std::string_view value) {
    return Text(column, static_cast<int>(value.size()), value);
  }
  ReportLine& Amount(int column, int width, double value, AmountStyle style = AmountStyle::kSigned);
  ReportLine& ShortDate(int column, Date date);
  // Blanks over columns column..column+width-1.
  ReportLine& Clear(int column, int width);

  [[nodiscard]] const std::string& str() const { return text_; }
  [[nodiscard]] int width() const { return static_cast<int>(text_.size()); }

 private:
  std::string text_;
};

// A line of `width` copies of `c`.
[[nodiscard]] std::string RuleLine(int width, char c = '-');

// The engine calls over a whole line (its last index is its length - 1).
bool AddTextLine(ReportHandle report, const std::string& line);
bool AddHeaderText(ReportHandle report, const std::string& line);
bool AddGroupText(ReportHandle report, int level, const std::string& line);

}  // namespace zan::arap
