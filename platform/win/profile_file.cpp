/*
 * Turns INI text into a list of classified lines, answers lookups from that list and turns it back
 * into text. Parse decides once what each line is; lookups then use its kind, name and value,
 * while Serialize writes only raw, so an edit must keep both sides in step. Lookups and edits
 * first find a section header and then work on the lines up to the next one. These positions are
 * plain indexes into lines_, so inserting or erasing lines shifts the ones behind.
 */
#include "platform/win/profile_file.h"

#include <cctype>

namespace zan::profile {

namespace {

// The result is a view into the caller's text and lives no longer than that text. A CR counts as
// blank, so a stray one at the end of a line stays out of names and values.
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts are needed because toupper is undefined for negative values, which a plain char
    // above 127 can have.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // A line end closes a line and does not open another: "a=1" and "a=1\n" both give one line.
    // Serialize ends both with a line end.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // The first line decides the line ends of the whole file; in a CR LF file one CR
    // before each LF is the line end, anywhere else a CR is part of the line.
    if (first) doc.crlf_ = !raw.empty() && raw.back() == '\r';
    first = false;
    if (doc.crlf_ && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line;
    line.raw = std::string(raw);
    std::string_view t = Trim(raw);
    // Headers are tested before keys, and text after the first ']' does not count: "[Fonts] x=1"
    // is the section "Fonts". Without a ']' the line can still be a key line.
    if (t.size() >= 2 && t.front() == '[' && t.find(']') != std::string_view::npos) {
      line.kind = Kind::kSection;
      line.name = std::string(Trim(t.substr(1, t.find(']') - 1)));
    } else if (!t.empty() && t.front() != ';' && t.front() != '#' && t.find('=') != std::string_view::npos &&
               !Trim(t.substr(0, t.find('='))).empty()) {
      line.kind = Kind::kKey;
      line.name = std::string(Trim(t.substr(0, t.find('='))));
      // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
      line.value = std::string(Trim(t.substr(t.find('=') + 1)));
    }
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

std::string IniDocument::Serialize() const {
  std::string out;
  const char* eol = crlf_ ? "\r\n" : "\n";
  for (const auto& l : lines_) {
    out += l.raw;
    out += eol;
  }
  return out;
}

long IniDocument::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::kSection && SameNoCase(lines_[i].name, section)) return static_cast<long>(i);
  }
  return -1;
}

// For the last section this is the number of lines, so the result can be used directly as the end
// of a loop or an erase.
long IniDocument::SectionEnd(long start) const {
  long i = start + 1;
  while (i < static_cast<long>(lines_.size()) && lines_[i].kind != Kind::kSection) ++i;
  return i;
}

long IniDocument::FindKey(long start, std::string_view key) const {
  for (long i = start + 1, end = SectionEnd(start); i < end; ++i) {
    if (lines_[i].kind == Kind::kKey && SameNoCase(lines_[i].name, key)) return i;
  }
  return -1;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  long s = FindSection(section);
  if (s < 0) return std::nullopt;
  long k = FindKey(s, key);
  if (k < 0) return std::nullopt;
  return lines_[k].value;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  long s = FindSection(section);
  if (s < 0) return keys;
  for (long i = s + 1, end = SectionEnd(s); i < end; ++i) {
    if (lines_[i].kind != Kind::kKey) continue;
    bool seen = false;
    // A repeated key is listed once, in its first spelling, which is also the line Get reads.
    for (const auto& k : keys) seen = seen || SameNoCase(k, lines_[i].name);
    if (!seen) keys.push_back(lines_[i].name);
  }
  return keys;
}

// Changes the key's first line, or adds the key, and if need be the section. Nothing is checked
// here: a line break or a '=' in the key would read back differently, and WriteProfileString
// refuses these beforehand.
void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  Line line;
  line.kind = Kind::kKey;
  line.name = std::string(key);
  line.value = std::string(value);
  line.raw = line.name + "=" + line.value;
  long s = FindSection(section);
  if (s < 0) {
    // Puts one blank line before a new section, unless the text is empty or already ends with one.
    if (!lines_.empty() && !Trim(lines_.back().raw).empty()) lines_.push_back(Line{});
    Line header;
    header.kind = Kind::kSection;
    header.name = std::string(section);
    header.raw = "[" + header.name + "]";
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(line));
    return;
  }
  long k = FindKey(s, key);
  if (k >= 0) {
    // Keep the spelling of the key as the file has it.
    line.name = lines_[k].name;
    line.raw = line.name + "=" + line.value;
    lines_[k] = std::move(line);
    return;
  }
  // After the section's last key line, so that comments and blank lines that lead into
  // the next section stay with it.
  long at = s + 1;
  // With the header at 3, keys at 4 and 5 and a blank line at 6, the new line goes in at 6. A
  // section without keys gets it right after its header.
  for (long i = s + 1, end = SectionEnd(s); i < end; ++i) {
    if (lines_[i].kind == Kind::kKey) at = i + 1;
  }
  lines_.insert(lines_.begin() + at, std::move(line));
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  long s = FindSection(section);
  if (s < 0) return false;
  bool removed = false;
  // Removes repeats too, or the next one would become the value Get finds. The key is searched
  // again after each erase because the lines behind it move up; s stays valid, as the header lies
  // before them.
  for (long k = FindKey(s, key); k >= 0; k = FindKey(s, key)) {
    lines_.erase(lines_.begin() + k);
    removed = true;
  }
  return removed;
}

// Removes each section of this name with its comments and blank lines, since a later one left
// behind would become the first and be found again.
bool IniDocument::RemoveSection(std::string_view section) {
  bool removed = false;
  for (long s = FindSection(section); s >= 0; s = FindSection(section)) {
    lines_.erase(lines_.begin() + s, lines_.begin() + SectionEnd(s));
    removed = true;
  }
  return removed;
}

}  // namespace zan::profile
