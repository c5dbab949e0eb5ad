/*
 * Reads the help file as text through a buffer and finds where a topic starts. FindHelpTopic scans
 * index lines from the top of the file for a context number and gives the offset beside it, which
 * the caller passes to Seek before reading on with ReadLine. End of file, a failed read and Ctrl-Z
 * all end the text alike, until the next Seek or Open.
 */
#include "shell/help_file.h"

#include <cstdio>

namespace zan {

namespace {
constexpr int kCtrlZ = 26;
constexpr size_t kIndexLineLimit = 80;
}  // namespace

HelpFileReader::~HelpFileReader() { Close(); }

bool HelpFileReader::Open(const std::string& dos_path) {
  Close();
  return !dos::Failed(dos::Open(dos_path, dos::kOpenRead, &handle_));
}

void HelpFileReader::Close() {
  if (handle_ != 0) (void)dos::Close(handle_);
  handle_ = 0;
  length_ = position_ = 0;
  ended_ = false;
}

bool HelpFileReader::Seek(uint32_t offset) {
  uint32_t at = 0;
  // The buffered bytes belong to the old position and are dropped.
  length_ = position_ = 0;
  ended_ = false;
  return !dos::Failed(dos::Seek(handle_, offset, dos::SeekFrom::kStart, &at));
}

int HelpFileReader::peek_byte() {
  if (ended_) return -1;
  if (position_ == length_) {
    size_t got = 0;
    if (dos::Failed(dos::Read(handle_, buffer_, sizeof buffer_, &got)) || got == 0) {
      ended_ = true;
      return -1;
    }
    length_ = got;
    position_ = 0;
  }
  if (buffer_[position_] == kCtrlZ) {
    ended_ = true;
    return -1;
  }
  return buffer_[position_];
}

int HelpFileReader::next_byte() {
  int c = peek_byte();
  if (c >= 0) ++position_;
  return c;
}

void HelpFileReader::consume_line_end() {
  int c = next_byte();
  // CR LF counts as one line end, and so does either byte alone.
  if (c == '\r' && peek_byte() == '\n') next_byte();
}

// A long line comes back in pieces: with limit 60, 130 characters give 60, 60 and 10. False means
// nothing was left to read; a last line without a line end still answers true.
bool HelpFileReader::ReadLine(size_t limit, std::string* line) {
  line->clear();
  if (peek_byte() < 0) return false;
  while (line->size() < limit) {
    int c = peek_byte();
    if (c < 0) return true;
    if (c == '\r' || c == '\n') {
      consume_line_end();
      return true;
    }
    line->push_back(static_cast<char>(next_byte()));
  }
  // The piece is full: a line end right after it belongs to it.
  int c = peek_byte();
  if (c == '\r' || c == '\n') consume_line_end();
  return true;
}

bool FindHelpTopic(const std::string& dos_path, uint16_t context, uint16_t* offset) {
  HelpFileReader reader;
  if (!reader.Open(dos_path)) return false;
  char key[8];
  // The number is right-aligned in six columns, so context 17 matches only lines starting with
  // four spaces and "17". After it, "  420" gives offset 420.
  std::snprintf(key, sizeof key, "%6u", static_cast<unsigned>(context));
  std::string line;
  while (reader.ReadLine(kIndexLineLimit, &line)) {
    if (line.compare(0, 6, key) != 0) continue;
    size_t i = 6;
    while (i < line.size() && line[i] == ' ') ++i;
    unsigned value = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && value <= 65535) value = value * 10 + (line[i++] - '0');
    *offset = static_cast<uint16_t>(value > 65535 ? 65535 : value);
    return true;
  }
  return false;
}

}  // namespace zan
