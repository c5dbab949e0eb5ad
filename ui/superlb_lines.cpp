// The super list box's lines: the state table, storing lines, asking the owner for lines
// the list does not hold, keys and searching.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "foundation/messages.h"
#include "platform/win/memory.h"
#include "ui/superlb_state.h"

namespace zan::superlb {
namespace {

std::unordered_map<HWND, std::unique_ptr<ListState>>& states() {
  static std::unordered_map<HWND, std::unique_ptr<ListState>> table;
  return table;
}

bool held(ListState& s, int n) { return StoredLine(s.store, n).has_value(); }

// The key of line n as far as the list knows it without asking: the held text, else the
// key index.
std::string known_key(ListState& s, int n) {
  if (n <= 0) return {};
  if (std::optional<std::string> text = StoredLine(s.store, n)) return KeyOf(s, *text);
  const auto it = s.key_index.find(n);
  return it != s.key_index.end() ? it->second : std::string();
}

// Asks the owner for line `wanted` with notification `code`, the request starting from
// `key_line`. The hourglass shows while the owner looks for it.
std::optional<std::string> request(HWND list, ListState& s, WORD code, int wanted, int key_line) {
  if (s.fetching || s.owner == 0) return std::nullopt;
  HGLOBAL block = GlobalAlloc(GHND, sizeof(LineRequest));
  auto* r = static_cast<LineRequest*>(block ? GlobalLock(block) : nullptr);
  if (r == nullptr) {
    if (block) GlobalFree(block);
    ShowMessage(Msg(20900));
    return std::nullopt;
  }
  r->wanted = static_cast<uint32_t>(wanted);
  const std::string key = known_key(s, key_line).substr(0, sizeof r->key - 1);
  std::memcpy(r->key, key.data(), key.size());
  r->key_line = static_cast<uint32_t>(key_line);
  s.request = block;
  s.request_address = r;
  s.fetching = true;
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  Notify(list, s, code);
  SetCursor(previous);
  s.fetching = false;
  s.request = 0;
  s.request_address = nullptr;
  std::string answer(r->answer, strnlen(r->answer, sizeof r->answer));
  GlobalUnlock(block);
  GlobalFree(block);
  if (answer.empty()) return std::nullopt;
  return answer;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

ListState* StateOf(HWND list) {
  const auto it = states().find(list);
  return it != states().end() ? it->second.get() : nullptr;
}

ListState& CreateState(HWND list) {
  auto& slot = states()[list];
  slot = std::make_unique<ListState>();
  return *slot;
}

void DestroyState(HWND list) {
  const auto it = states().find(list);
  if (it == states().end()) return;
  ClearStore(it->second->store);
  states().erase(it);
}

int LastLine(const ListState& s) { return s.on_demand && s.total > 0 ? s.total : s.known; }

std::string KeyOf(const ListState& s, std::string_view line) {
  if (s.key_width <= 0) return std::string(line);
  std::string key = static_cast<size_t>(s.key_first) < line.size()
                        ? std::string(line.substr(static_cast<size_t>(s.key_first), static_cast<size_t>(s.key_width)))
                        : std::string();
  key.resize(static_cast<size_t>(s.key_width), ' ');
  return key;
}

bool PutLine(HWND, ListState& s, int n, std::string_view text) {
  const int near = s.selected > 0 ? s.selected : s.top;
  if (StoreLine(s.store, n, text, near) == StoreResult::kNoMemory) {
    ShowMessage(Msg(20900));
    return false;
  }
  s.known = std::max(s.known, n);
  if ((n - 1) % kKeyIndexStep == 0) s.key_index[n] = KeyOf(s, text);
  if (s.known > kChunkLines) MarkDiscardable(s.store, s.top, s.top + s.page - 1, s.selected);
  return true;
}

std::optional<std::string> LineText(HWND list, ListState& s, int n) {
  if (n < 1) return std::nullopt;
  if (std::optional<std::string> text = StoredLine(s.store, n)) return text;
  if (s.fetching) return std::nullopt;  // the owner asked for a line while answering one
  if (n > s.known) {
    // Beyond what is known: on from the last known line until n.
    if (n > LastLine(s) && !s.on_demand) return std::nullopt;
    std::optional<std::string> text;
    for (int m = s.known + 1; m <= n; ++m) {
      text = request(list, s, SLN_NEEDNEXT, m, m - 1);
      if (!text) {
        if (s.on_demand) s.total = s.known;  // the owner has no more
        return std::nullopt;
      }
      if (!PutLine(list, s, m, *text)) return std::nullopt;
    }
    return text;
  }
  std::optional<std::string> text;
  if (held(s, n + 1)) {
    text = request(list, s, SLN_NEEDPREVIOUS, n, n + 1);
  } else if (held(s, n - 1)) {
    text = request(list, s, SLN_NEEDNEXT, n, n - 1);
  } else {
    const auto it = s.key_index.upper_bound(n);
    const int from = it == s.key_index.begin() ? 0 : std::prev(it)->first;
    text = request(list, s, SLN_NEEDSTART, n, from);
  }
  if (text) PutLine(list, s, n, *text);
  return text;
}

int FindLine(HWND list, ListState& s, int from, std::string_view text, Compare compare) {
  const std::string wanted = compare == Compare::kIgnoreCase ? upper(text) : std::string(text);
  for (int n = std::max(from, 1); n <= LastLine(s); ++n) {
    const std::optional<std::string> line = LineText(list, s, n);
    if (!line) continue;
    const std::string seen = compare == Compare::kIgnoreCase ? upper(*line) : *line;
    if (seen.find(wanted) != std::string::npos) return n;
  }
  return 0;
}

int IndexedLineFor(const ListState& s, std::string_view text) {
  int best = 0;
  for (const auto& [line, key] : s.key_index) {
    if (key.compare(0, std::string::npos, text.data(), std::min(text.size(), key.size())) > 0) break;
    best = line;
  }
  return best;
}

int FindKey(HWND list, ListState& s, std::string_view key) {
  std::string padded(key);
  if (s.key_width > 0) padded.resize(static_cast<size_t>(s.key_width), ' ');
  // Lists are in key order: start where the key index points, then try the lines before.
  // An on-demand list stops at the first key past the one wanted, so that looking for an
  // ID that is not there does not fetch the rest of a long list.
  const int start = std::max(1, IndexedLineFor(s, padded));
  for (int n = start; n <= LastLine(s); ++n) {
    const std::optional<std::string> line = LineText(list, s, n);
    if (!line) continue;
    const std::string seen = KeyOf(s, *line);
    if (seen == padded) return n;
    if (s.on_demand && seen > padded) return 0;
  }
  for (int n = 1; n < start; ++n) {
    const std::optional<std::string> line = LineText(list, s, n);
    if (line && KeyOf(s, *line) == padded) return n;
  }
  return 0;
}

}  // namespace zan::superlb
