// zantrel-db call [--answer OK|Cancel|Yes|No|Retry]
//
// Reads commands from standard input, one a line ('#' starts a comment; blank lines are
// skipped), and prints exactly one line for each, whose first word is the status:
//
//   open ALIAS PATH normal|readonly|exclusive   Open (op 0) with mode 0, 254 or 252
//   close ALIAS                                 Close (op 1)
//   create ALIAS PATH SPEC                      Create (op 14); SPEC is hex:<96 bytes> or
//                                               the short form of storage/file_spec_text.h
//   stat ALIAS                                  Stat (op 15): status and the 96 bytes
//   call ALIAS OP KEY [DATA...]                 any op (with its bias) and key number
//   begin | end | abort                         ops 19, 20, 21
//   recover                                     recovery of an interrupted transaction
//                                               in the current directory: 0 when it was
//                                               rolled back (a new one may begin), else 1
//
// DATA is pieces placed in a record-sized buffer that is otherwise zero: text:WORD,
// text:"quoted text" (escapes \" \\ \n \t \xHH), hex:HEXDIGITS, and text@OFFSET:... or
// hex@OFFSET:... at a 0-based offset. For a file of variable-length records the data up
// to the end of its last piece is the record. When an op fills the buffer and succeeds,
// the record follows the status as hex (the whole record; a variable-length record in
// its stored length). A line the tool cannot read answers 999 and a reason.
//
// Message boxes of the engine are written to standard error and answered with their
// default button, or with the --answer button where the box has it. At the end of the
// input an open transaction is aborted and every file still open is closed.
#include "tools/zantrel_db/call_command.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "storage/file_spec_text.h"
#include "storage/recmgr.h"
#include "storage/transaction_recovery.h"
#include "tools/zantrel_db/call_paths.h"

namespace zan::db {

namespace {

constexpr int kToolError = 999;
constexpr size_t kVariableBufferSize = 65535;

struct Piece {
  size_t offset = 0;
  std::vector<uint8_t> bytes;
};

std::string to_hex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool from_hex(std::string_view text, std::vector<uint8_t>* out) {
  if (text.size() % 2) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = hex_digit(text[i]), lo = hex_digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// Splits a line into words; a double-quoted stretch (with backslash escapes kept for the
// piece parser) belongs to its word.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, in_word = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    if (!quoted && c == '#' && !in_word) break;
    in_word = true;
    word += c;
    if (c == '\\' && quoted && i + 1 < line.size()) {
      word += line[++i];
    } else if (c == '"') {
      quoted = !quoted;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

bool unquote(std::string_view text, std::vector<uint8_t>* out) {
  if (text.empty() || text.front() != '"') {
    out->assign(text.begin(), text.end());
    return true;
  }
  if (text.size() < 2 || text.back() != '"') return false;
  text = text.substr(1, text.size() - 2);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(static_cast<uint8_t>(text[i]));
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case 'n': out->push_back('\n'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        if (i + 2 >= text.size()) return false;
        std::vector<uint8_t> byte;
        if (!from_hex(text.substr(i + 1, 2), &byte)) return false;
        out->push_back(byte[0]);
        i += 2;
        break;
      }
      default: out->push_back(static_cast<uint8_t>(text[i])); break;
    }
  }
  return true;
}

// text:..., hex:..., text@N:..., hex@N:...
bool parse_piece(std::string_view word, Piece* piece, std::string* error) {
  const size_t colon = word.find(':');
  if (colon == std::string_view::npos) {
    *error = "data piece without ':' : " + std::string(word);
    return false;
  }
  std::string_view kind = word.substr(0, colon);
  const std::string_view value = word.substr(colon + 1);
  const size_t at = kind.find('@');
  if (at != std::string_view::npos) {
    const std::string_view offset = kind.substr(at + 1);
    auto [ptr, ec] = std::from_chars(offset.data(), offset.data() + offset.size(), piece->offset);
    if (ec != std::errc() || ptr != offset.data() + offset.size() || offset.empty() ||
        piece->offset >= kVariableBufferSize) {
      *error = "bad offset: " + std::string(offset);
      return false;
    }
    kind = kind.substr(0, at);
  }
  bool ok = false;
  if (kind == "text") ok = unquote(value, &piece->bytes);
  if (kind == "hex") ok = from_hex(value, &piece->bytes);
  if (!ok) *error = "bad data piece: " + std::string(word);
  return ok;
}

bool parse_number(std::string_view text, long min, long max, long* value) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && ptr == text.data() + text.size() && *value >= min && *value <= max;
}

class CallSession {
 public:
  std::string run_line(const std::vector<std::string>& w);
  void finish();

 private:
  PositionBlock* find(const std::string& alias) {
    auto it = files_.find(alias);
    return it == files_.end() ? nullptr : it->second.get();
  }
  PositionBlock& named(const std::string& alias, const std::string& path, std::string* error);
  std::string open(const std::vector<std::string>& w);
  std::string create(const std::vector<std::string>& w);
  std::string call(const std::vector<std::string>& w);
  std::string stat(const std::vector<std::string>& w);
  std::string transaction(uint16_t op);

  std::map<std::string, std::unique_ptr<PositionBlock>> files_;
  uint16_t next_identity_ = 1;
};

std::string status_line(uint16_t status) { return std::to_string(status); }
std::string tool_error(const std::string& why) { return std::to_string(kToolError) + " " + why; }

PositionBlock& CallSession::named(const std::string& alias, const std::string& path,
                                  std::string* error) {
  std::unique_ptr<PositionBlock>& block = files_[alias];
  if (!block) block = std::make_unique<PositionBlock>();
  const std::string engine_path = ToEnginePath(path);
  if (engine_path.empty()) *error = "cannot reach " + path;
  else if (!SetFileName(*block, engine_path)) *error = "path too long: " + engine_path;
  return *block;
}

std::string CallSession::open(const std::vector<std::string>& w) {
  if (w.size() != 4) return tool_error("usage: open ALIAS PATH normal|readonly|exclusive");
  int16_t mode = 0;
  if (w[3] == "readonly") mode = kOpenReadOnly;
  else if (w[3] == "exclusive") mode = kOpenExclusive;
  else if (w[3] != "normal") return tool_error("unknown open mode: " + w[3]);
  PositionBlock* existing = find(w[1]);
  if (existing && existing->file != pf::kNoFile) return tool_error(w[1] + " is open");
  std::string error;
  PositionBlock& block = named(w[1], w[2], &error);
  if (!error.empty()) return tool_error(error);
  uint8_t identity[2];
  PutLe16(identity, next_identity_++);
  return status_line(RECMGR(kOpOpen, block, identity, sizeof identity, mode));
}

std::string CallSession::create(const std::vector<std::string>& w) {
  if (w.size() < 4) return tool_error("usage: create ALIAS PATH hex:SPEC|reclen=... keys=...");
  FileSpec spec{};
  if (w[3].rfind("hex:", 0) == 0) {
    std::vector<uint8_t> bytes;
    if (w.size() != 4 || !from_hex(std::string_view(w[3]).substr(4), &bytes) ||
        bytes.size() != spec.size()) {
      return tool_error("a specification is 96 bytes of hex");
    }
    std::memcpy(spec.data(), bytes.data(), spec.size());
  } else {
    std::string text, error;
    for (size_t i = 3; i < w.size(); ++i) text += w[i] + " ";
    std::optional<FileSpec> parsed = ParseFileSpecText(text, &error);
    if (!parsed) return tool_error(error);
    spec = *parsed;
  }
  PositionBlock* existing = find(w[1]);
  if (existing && existing->file != pf::kNoFile) return tool_error(w[1] + " is open");
  std::string error;
  PositionBlock& block = named(w[1], w[2], &error);
  if (!error.empty()) return tool_error(error);
  block.spec = spec;
  return status_line(RECMGR(kOpCreate, block, nullptr, 0, 0));
}

std::string CallSession::stat(const std::vector<std::string>& w) {
  if (w.size() != 2) return tool_error("usage: stat ALIAS");
  PositionBlock* block = find(w[1]);
  if (!block) return status_line(kStatusFileNotOpen);
  FileSpec spec{};
  const uint16_t status = RECMGR(kOpStat, *block, spec.data(), spec.size(), 0);
  if (status != kStatusSuccess) return status_line(status);
  return status_line(status) + " " + to_hex(spec.data(), spec.size());
}

std::string CallSession::call(const std::vector<std::string>& w) {
  if (w.size() < 4) return tool_error("usage: call ALIAS OP KEY [DATA...]");
  long op = 0, key = 0;
  if (!parse_number(w[2], 0, 0xFFFF, &op)) return tool_error("bad op: " + w[2]);
  if (!parse_number(w[3], -32768, 32767, &key)) return tool_error("bad key number: " + w[3]);
  PositionBlock* found = find(w[1]);
  PositionBlock scratch;
  PositionBlock& block = found ? *found : scratch;  // an unknown alias is a closed file

  std::vector<Piece> pieces;
  size_t data_end = 0;
  for (size_t i = 4; i < w.size(); ++i) {
    Piece piece;
    std::string error;
    if (!parse_piece(w[i], &piece, &error)) return tool_error(error);
    data_end = std::max(data_end, piece.offset + piece.bytes.size());
    pieces.push_back(std::move(piece));
  }
  if (data_end > kVariableBufferSize) return tool_error("data beyond 65535 bytes");
  const bool variable = GetLe16(block.spec.data() + file_spec::kFileFlags) != 0;
  const uint16_t record_length = GetLe16(block.spec.data() + file_spec::kRecordLength);
  const DecodedOp decoded = DecodeOp(static_cast<uint16_t>(op));
  const bool reads = IsKeyedGet(decoded.op) || IsStepOp(decoded.op) || decoded.op == kOpStat;
  size_t size = variable ? data_end : std::max<size_t>(record_length, data_end);
  if (decoded.op == kOpStat) size = std::max<size_t>(size, kFileSpecSize);
  std::vector<uint8_t> buffer(variable ? kVariableBufferSize : std::max<size_t>(size, 1), 0);
  for (const Piece& piece : pieces) {
    std::memcpy(buffer.data() + piece.offset, piece.bytes.data(), piece.bytes.size());
  }
  // A read gets room for the longest record; a write passes exactly the record.
  const size_t passed = reads && variable ? kVariableBufferSize : size;
  const uint16_t status = RECMGR(static_cast<uint16_t>(op), block, buffer.data(),
                                 static_cast<uint16_t>(passed), static_cast<int16_t>(key));
  if (status != kStatusSuccess || !reads) return status_line(status);
  size_t shown = decoded.op == kOpStat ? kFileSpecSize : variable ? block.data_length : record_length;
  return status_line(status) + " " + to_hex(buffer.data(), std::min(shown, buffer.size()));
}

std::string CallSession::transaction(uint16_t op) {
  PositionBlock scratch;
  uint8_t data[2] = {0, 0};
  return status_line(RECMGR(op, scratch, data, sizeof data, 0));
}

std::string CallSession::run_line(const std::vector<std::string>& w) {
  const std::string& command = w[0];
  if (command == "open") return open(w);
  if (command == "create") return create(w);
  if (command == "stat") return stat(w);
  if (command == "call") return call(w);
  if (command == "close") {
    if (w.size() != 2) return tool_error("usage: close ALIAS");
    PositionBlock* block = find(w[1]);
    if (!block) return status_line(kStatusFileNotOpen);
    return status_line(RECMGR(kOpClose, *block, nullptr, 0, 0));
  }
  if (w.size() == 1 && command == "begin") return transaction(kOpBeginTransaction);
  if (w.size() == 1 && command == "end") return transaction(kOpEndTransaction);
  if (w.size() == 1 && command == "abort") return transaction(kOpAbortTransaction);
  if (w.size() == 1 && command == "recover") return RecoverInterruptedTransaction() ? "0" : "1";
  return tool_error("unknown command: " + command);
}

void CallSession::finish() {
  PositionBlock scratch;
  (void)RECMGR(kOpAbortTransaction, scratch, nullptr, 0, 0);
  for (auto& [alias, block] : files_) {
    if (block->file != pf::kNoFile) (void)RECMGR(kOpClose, *block, nullptr, 0, 0);
  }
}

int answer_of(std::string_view name) {
  if (name == "OK") return IDOK;
  if (name == "Cancel") return IDCANCEL;
  if (name == "Yes") return IDYES;
  if (name == "No") return IDNO;
  if (name == "Retry") return IDRETRY;
  return -1;
}

}  // namespace

int RunCallCommand(int argc, char** argv) {
  int answer = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--answer" && i + 1 < argc) {
      answer = answer_of(argv[++i]);
    } else if (arg.rfind("--answer=", 0) == 0) {
      answer = answer_of(arg.substr(9));
    } else {
      answer = -1;
    }
    if (answer < 0) {
      std::fprintf(stderr, "usage: zantrel-db call [--answer OK|Cancel|Yes|No|Retry] < script\n");
      return 2;
    }
  }
  SetMessageBoxPresenter(StderrMessageBoxPresenter(answer));
  MapDefaultDrive();
  CallSession session;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = words_of(line);
    if (words.empty()) continue;
    const std::string answer_line = session.run_line(words);
    std::fwrite(answer_line.data(), 1, answer_line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  session.finish();
  return 0;
}

}  // namespace zan::db
