/*
 * Turns a keyed file into lines of hex text and back, with the file's contents read and written
 * through RECMGR on a PositionBlock. Dump opens the file read-only, writes out the specification
 * that Stat fills in, then walks the records with one "first" call and repeated "next" calls until
 * end of file. Load reads standard input line by line, creates the file from the spec line,
 * inserts a record for each rec line and succeeds only if the end line's count matches. Both share
 * the hex helpers and prepare_tool, which runs before the path is converted.
 */
#include "tools/zantrel_db/dump_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/recmgr.h"
#include "tools/zantrel_db/call_paths.h"

namespace zan::db {

namespace {

// The most a 16-bit length can carry. Lengths are cast to uint16_t on their way into RECMGR, so
// 65536 would arrive there as 0.
constexpr size_t kLargestRecord = 65535;

// Appends to what out already holds, two lower-case digits a byte with the high half first: 0x3A
// becomes "3a".
void put_hex(std::string& out, const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  for (size_t i = 0; i < n; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
}

// Empty text succeeds with no bytes. After a false answer, out may still hold the bytes decoded
// before the bad digit, so callers must not use it. "3A" gives 3 * 16 + 10 = 58.
bool get_hex(std::string_view text, std::vector<uint8_t>* out) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out->clear();
  // Whole bytes need an even number of digits; this also keeps text[i + 1] in range below.
  if (text.size() % 2) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// Answers the exit code, so callers can return it directly; stderr keeps the message out of the
// dump on stdout.
int fail(const char* command, const std::string& why) {
  std::fprintf(stderr, "zantrel-db %s: %s\n", command, why.c_str());
  return 1;
}

void prepare_tool() {
  SetMessageBoxPresenter(StderrMessageBoxPresenter());
  MapDefaultDrive();
}

}  // namespace

// argv[0] is FILE here, not the program's name, because the entry point passes only the words
// after the command.
int RunDumpCommand(int argc, char** argv) {
  const char* usage = "usage: zantrel-db dump FILE [--key N | --physical]";
  if (argc < 1) return fail("dump", usage);
  // -1 stands for the physical walk. The last option given wins, so "--key 2 --physical" walks
  // physically.
  int key = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--physical") {
      key = -1;
    } else if (arg == "--key" && i + 1 < argc) {
      char* end = nullptr;
      key = static_cast<int>(std::strtol(argv[++i], &end, 10));
      // Text such as "2x" leaves end on the x and is refused. A negative number is refused too,
      // since it would be taken for the physical walk.
      if (*end != 0 || key < 0) return fail("dump", usage);
    } else {
      return fail("dump", usage);
    }
  }
  prepare_tool();
  PositionBlock block;
  if (!SetFileName(block, ToEnginePath(argv[0]))) return fail("dump", "cannot reach " + std::string(argv[0]));
  uint8_t identity[2] = {0, 0};
  uint16_t status = RECMGR(kOpOpen, block, identity, sizeof identity, kOpenReadOnly);
  if (status != kStatusSuccess) return fail("dump", "open answers status " + std::to_string(status));
  FileSpec spec{};
  status = RECMGR(kOpStat, block, spec.data(), spec.size(), 0);
  if (status != kStatusSuccess) {
    (void)RECMGR(kOpClose, block, nullptr, 0, 0);
    return fail("dump", "stat answers status " + std::to_string(status));
  }
  const bool variable = GetLe16(spec.data() + file_spec::kFileFlags) != 0;
  const uint16_t record_length = GetLe16(spec.data() + file_spec::kRecordLength);
  std::string line = "# zantrel-db dump\nspec ";
  put_hex(line, spec.data(), spec.size());
  std::fputs((line + "\n").c_str(), stdout);

  std::vector<uint8_t> buffer(kLargestRecord, 0);
  // The two walks differ only in these operations and the key number, so one loop serves both.
  const uint16_t first = key < 0 ? kOpStepFirst : kOpGetFirst;
  const uint16_t next = key < 0 ? kOpStepNext : kOpGetNext;
  const int16_t key_number = static_cast<int16_t>(key < 0 ? 0 : key);
  uint32_t count = 0;
  status = RECMGR(first, block, buffer.data(), static_cast<uint16_t>(buffer.size()), key_number);
  // Any status but success ends the loop; which one it was is judged after the file is closed.
  while (status == kStatusSuccess) {
    line = "rec ";
    // Variable-length records take their length from the block after each call, fixed ones from
    // the specification. The buffer itself stays at its full size.
    put_hex(line, buffer.data(), variable ? block.data_length : record_length);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    ++count;
    status = RECMGR(next, block, buffer.data(), static_cast<uint16_t>(buffer.size()), key_number);
  }
  (void)RECMGR(kOpClose, block, nullptr, 0, 0);
  // A failed walk returns before the end line is written, so load refuses the partial text.
  if (status != kStatusEndOfFile) return fail("dump", "reading answers status " + std::to_string(status));
  std::printf("end %u\n", count);
  // Output is buffered, so a write error such as a full disk may only show at this flush.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int RunLoadCommand(int argc, char** argv) {
  if (argc != 1) return fail("load", "usage: zantrel-db load FILE < dump");
  prepare_tool();
  const std::string path = ToEnginePath(argv[0]);
  PositionBlock block;
  if (!SetFileName(block, path)) return fail("load", "cannot reach " + std::string(argv[0]));
  std::string line;
  std::vector<uint8_t> bytes;
  size_t line_number = 0;
  bool created = false, ended = false;
  uint32_t count = 0;
  // Closes before deleting. created stays false when the create call fails, so a file that already
  // existed under this name is not deleted.
  auto give_up = [&](const std::string& why) {
    if (block.file != pf::kNoFile) (void)RECMGR(kOpClose, block, nullptr, 0, 0);
    if (created) (void)dos::Delete(path);  // a half-loaded file is ours alone: no leftovers
    return fail("load", "line " + std::to_string(line_number) + ": " + why);
  };
  while (std::getline(std::cin, line)) {
    ++line_number;
    // Accepts dumps whose lines end in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (ended) return give_up("text after the end line");
    const size_t space = line.find(' ');
    // Without a space, substr takes the whole line as the word and the value is empty. The value
    // is a view into line, valid until the next getline.
    const std::string word = line.substr(0, space);
    const std::string_view value =
        space == std::string::npos ? std::string_view() : std::string_view(line).substr(space + 1);
    if (word == "spec") {
      if (created) return give_up("a second specification");
      if (!get_hex(value, &bytes) || bytes.size() != kFileSpecSize) return give_up("a specification is 96 bytes of hex");
      std::memcpy(block.spec.data(), bytes.data(), kFileSpecSize);
      // Create gets no data buffer; the specification travels in block.spec, filled just above.
      uint16_t status = RECMGR(kOpCreate, block, nullptr, 0, 0);
      if (status != kStatusSuccess) {
        return give_up("create answers status " + std::to_string(status) +
                       (dos::FileExists(path) ? " (the file exists)" : ""));
      }
      // Set before the open, so that a failed open also removes the new file.
      created = true;
      uint8_t identity[2] = {0, 0};
      status = RECMGR(kOpOpen, block, identity, sizeof identity, kOpenExclusive);
      if (status != kStatusSuccess) return give_up("open answers status " + std::to_string(status));
    } else if (word == "rec") {
      if (!created) return give_up("a record before the specification");
      if (!get_hex(value, &bytes) || bytes.size() > kLargestRecord) return give_up("bad record hex");
      const uint16_t status = RECMGR(kOpInsert, block, bytes.data(), static_cast<uint16_t>(bytes.size()), 0);
      if (status != kStatusSuccess) return give_up("insert answers status " + std::to_string(status));
      ++count;
    } else if (word == "end") {
      if (!created) return give_up("end before the specification");
      // Compared as text, so "end 03" does not match three records.
      if (std::string(value) != std::to_string(count)) {
        return give_up("the dump names " + std::string(value) + " records, it holds " + std::to_string(count));
      }
      ended = true;
    } else {
      return give_up("unknown line: " + word);
    }
  }
  if (!ended) return give_up("the dump has no end line (cut short?)");
  const uint16_t status = RECMGR(kOpClose, block, nullptr, 0, 0);
  if (status != kStatusSuccess) return fail("load", "close answers status " + std::to_string(status));
  return 0;
}

}  // namespace zan::db
