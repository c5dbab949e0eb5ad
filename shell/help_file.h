// Reading HELP.DAT: index lines at the start ("     7 1234": the context right-aligned in
// six characters, blanks, the byte offset of the topic's text), topics as plain lines
// ending at the first empty line. CR LF, a lone CR or a lone LF ends a line; Ctrl-Z ends
// the file. Lines are read at most a given number of characters at a time, so a long
// line comes as several pieces; a piece that fills its limit also takes the line end
// that follows it, so a line of exactly the limit is one piece, not one and an empty one.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace zan {

class HelpFileReader {
 public:
  ~HelpFileReader();
  // Opens the help file at a DOS path; false when it cannot be opened.
  [[nodiscard]] bool Open(const std::string& dos_path);
  void Close();
  [[nodiscard]] bool Seek(uint32_t offset);
  // The next piece of at most `limit` characters; false at the end of the file.
  bool ReadLine(size_t limit, std::string* line);

 private:
  int next_byte();  // -1 at the end (or Ctrl-Z)
  int peek_byte();
  void consume_line_end();
  dos::DosHandle handle_ = 0;
  unsigned char buffer_[512];
  size_t length_ = 0;
  size_t position_ = 0;
  bool ended_ = false;
};

// The topic offset of `context` in the help file, found by its index line; false when
// the file cannot be opened or has no such line.
bool FindHelpTopic(const std::string& dos_path, uint16_t context, uint16_t* offset);

}  // namespace zan
