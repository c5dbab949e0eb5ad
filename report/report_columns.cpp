/*
 * Builds a report line in a string that grows with blanks as needed, then hands it to the engine
 * with its highest index. The placing methods all go through Place and return the line, so calls
 * chain and a later one overwrites what it overlaps.
 */
#include "report/report_columns.h"

#include <algorithm>

namespace zan {

void ColumnLine::Place(int column, std::string_view text) {
  // Text starting left of the line loses its front: RightTo(2, "12345") asks for column -2, so
  // "345" lands at columns 0 to 2.
  if (column < 0) {
    text.remove_prefix(std::min<size_t>(text.size(), static_cast<size_t>(-column)));
    column = 0;
  }
  const size_t end = static_cast<size_t>(column) + text.size();
  if (text_.size() < end) text_.resize(end, ' ');
  text_.replace(static_cast<size_t>(column), text.size(), text);
}

ColumnLine& ColumnLine::At(int column, std::string_view text, int width) {
  if (width >= 0 && static_cast<int>(text.size()) > width) text = text.substr(0, static_cast<size_t>(width));
  Place(column, text);
  return *this;
}

ColumnLine& ColumnLine::RightTo(int last, std::string_view text) {
  Place(last + 1 - static_cast<int>(text.size()), text);
  return *this;
}

ColumnLine& ColumnLine::Amount(int column, int width, double amount, AmountStyle style) {
  std::string field;
  AmountText(field, amount, width, style);
  Place(column, field);
  return *this;
}

ColumnLine& ColumnLine::Fill(int column, int count, char c) {
  // A count of zero or less draws nothing, yet Place still extends a shorter line with blanks up
  // to the column.
  Place(column, std::string(static_cast<size_t>(std::max(count, 0)), c));
  return *this;
}

std::string ColumnLine::Padded(int width) const {
  std::string line = text_;
  if (static_cast<int>(line.size()) < width) line.resize(static_cast<size_t>(width), ' ');
  return line;
}

namespace {
// A line of 300 characters gives 238, the engine's limit; an empty one gives -1.
int LastIndex(const std::string& line) {
  return std::min(static_cast<int>(line.size()), kMaxLineIndex + 1) - 1;
}
}  // namespace

bool AddHeaderText(ReportHandle report, const std::string& line) {
  return AddHeaderLine(report, LastIndex(line), line.c_str());
}

bool AddBodyText(ReportHandle report, const std::string& line) {
  return AddLine(report, LastIndex(line), line.c_str());
}

bool AddGroupText(ReportHandle report, int level, const std::string& line) {
  return AddGroupLine(report, level, LastIndex(line), line.c_str());
}

}  // namespace zan
