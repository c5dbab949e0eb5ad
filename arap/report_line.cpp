/*
 * Places texts, amounts and dates into a line of blanks whose length stays fixed. Amount,
 * ShortDate and Clear each make a text and pass it to Text, where the cutting, aligning and
 * blanking happen. The Add functions then hand the whole line to the report engine.
 */
#include "arap/report_line.h"

#include <algorithm>

#include "foundation/date_text.h"

namespace zan::arap {

ReportLine& ReportLine::Text(int column, int width, std::string_view value, Align align) {
  if (column < 0 || column >= this->width() || width <= 0) return *this;
  width = std::min(width, this->width() - column);
  const std::string_view cut = value.substr(0, static_cast<size_t>(width));
  const int room = width - static_cast<int>(cut.size());
  // Centred text leans left when the room is odd: "Total" in 10 columns has room 5 and lead 2.
  const int lead = align == Align::kLeft ? 0 : align == Align::kRight ? room : room / 2;
  // The whole field is blanked first, so that a shorter text leaves nothing of an earlier one
  // behind. Both replacements put in as many characters as they take out, which keeps later
  // columns in place.
  text_.replace(static_cast<size_t>(column), static_cast<size_t>(width), static_cast<size_t>(width), ' ');
  text_.replace(static_cast<size_t>(column + lead), cut.size(), cut);
  return *this;
}

ReportLine& ReportLine::Amount(int column, int width, double value, AmountStyle style) {
  std::string field;
  AmountText(field, value, width, style);
  return Text(column, width, field);
}

ReportLine& ReportLine::ShortDate(int column, Date date) {
  return Text(column, kShortDateLength, IsNoDate(date) ? std::string() : ShortDateText(date));
}

ReportLine& ReportLine::Clear(int column, int width) { return Text(column, width, ""); }

std::string RuleLine(int width, char c) { return std::string(static_cast<size_t>(width), c); }

bool AddTextLine(ReportHandle report, const std::string& line) {
  return AddLine(report, static_cast<int>(line.size()) - 1, line.c_str());
}
bool AddHeaderText(ReportHandle report, const std::string& line) {
  return AddHeaderLine(report, static_cast<int>(line.size()) - 1, line.c_str());
}
bool AddGroupText(ReportHandle report, int level, const std::string& line) {
  return AddGroupLine(report, level, static_cast<int>(line.size()) - 1, line.c_str());
}

}  // namespace zan::arap
