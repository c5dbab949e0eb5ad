/*
 * Builds, reads and releases what DDE messages carry. Both block makers share one builder, and
 * both readers check the size before locking, then copy the fields out so that the result outlives
 * the lock. Posting takes an lParam that is already packed and, on failure, passes it to the
 * release function, which chooses what to free by message number.
 */
#include "platform/win/dde.h"

#include <cstring>

#include "platform/win/atoms.h"
#include "platform/win/memory.h"
#include "platform/win/window.h"

namespace {

// Low byte first whatever the host's byte order: 0x1000 is stored as 00 10.
void put_word(uint8_t* at, WORD value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

WORD get_word(const uint8_t* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

// A shared block of `size` bytes: flags and format, then `value` (the rest zero).
HGLOBAL make_block(WORD flags, WORD format, DWORD size, std::string_view value) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, size);
  if (block == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) {
    GlobalFree(block);
    return 0;
  }
  put_word(bytes, flags);
  put_word(bytes + 2, format);
  // Copies no NUL: the zeroed allocation supplies it. `size` must already cover header and value,
  // as nothing here checks it.
  if (!value.empty()) std::memcpy(bytes + kDdeDataHeaderSize, value.data(), value.size());
  GlobalUnlock(block);
  return block;
}

}  // namespace

HGLOBAL MakeDdeDataBlock(WORD flags, WORD format, std::string_view value) {
  // "ABC" takes 4 + 3 + 1 = 8 bytes.
  return make_block(flags, format, static_cast<DWORD>(kDdeDataHeaderSize + value.size() + 1), value);
}

bool ReadDdeDataBlock(HGLOBAL block, DdeData* data) {
  const DWORD size = GlobalSize(block);
  if (size < kDdeDataHeaderSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) return false;
  data->flags = get_word(bytes);
  data->format = get_word(bytes + 2);
  const char* text = reinterpret_cast<const char*>(bytes + kDdeDataHeaderSize);
  const size_t room = size - kDdeDataHeaderSize;
  // A block of exactly 4 bytes leaves no room and gives an empty value.
  data->value.assign(text, strnlen(text, room));
  GlobalUnlock(block);
  return true;
}

HGLOBAL MakeDdeAdviseBlock(WORD flags, WORD format) { return make_block(flags, format, kDdeAdviseSize, {}); }

bool ReadDdeAdviseBlock(HGLOBAL block, DdeAdvise* advise) {
  if (GlobalSize(block) < kDdeAdviseSize) return false;
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) return false;
  advise->flags = get_word(bytes);
  advise->format = get_word(bytes + 2);
  GlobalUnlock(block);
  return true;
}

std::string DdeAtomText(ATOM atom) {
  if (atom == 0) return {};
  char text[256] = {};
  if (GlobalGetAtomName(atom, text, sizeof text) == 0) return {};
  return text;
}

void ReleaseDdeMessage(UINT message, LPARAM lParam) {
  const DdeParams p = UnpackDdeParams(lParam);
  switch (message) {
    case WM_DDE_REQUEST:
    case WM_DDE_UNADVISE:
    case WM_DDE_ACK:
      // The low half is a plain number here (format or status), so only the atom is released.
      if (p.high != 0) GlobalDeleteAtom(p.high);
      return;
    case WM_DDE_ADVISE:
    case WM_DDE_DATA:
    case WM_DDE_POKE:
      if (p.low != 0) GlobalFree(p.low);
      if (p.high != 0) GlobalDeleteAtom(p.high);
      return;
    case WM_DDE_EXECUTE:
      if (p.high != 0) GlobalFree(p.high);
      return;
    default:
      return;
  }
}

bool PostDdeMessage(HWND to, UINT message, HWND from, LPARAM lParam) {
  // Either way the caller no longer owns the contents and must not release them again.
  if (to != 0 && PostMessage(to, message, from, lParam)) return true;
  ReleaseDdeMessage(message, lParam);
  return false;
}
