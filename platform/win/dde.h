// DDE between windows: how each WM_DDE_* message packs its parameters, the shared blocks
// that carry data, and who releases which atom and block. Every client and server of this
// program follows this one page; nothing else decides ownership.
//
// Parameters (wParam is always the sending window; lParam packs two 16-bit values, the
// low word first, in the low 32 bits):
// | Message           | How it travels | lParam low           | lParam high        |
// |-------------------|----------------|----------------------|--------------------|
// | WM_DDE_INITIATE   | sent           | application atom (0) | topic atom (0)     |
// | WM_DDE_ACK (init) | sent           | application atom     | topic atom         |
// | WM_DDE_REQUEST    | posted         | clipboard format     | item atom          |
// | WM_DDE_ADVISE     | posted         | advise option block  | item atom          |
// | WM_DDE_UNADVISE   | posted         | clipboard format     | item atom          |
// | WM_DDE_DATA       | posted         | data block           | item atom          |
// | WM_DDE_POKE       | posted         | data block           | item atom          |
// | WM_DDE_EXECUTE    | posted         | 0                    | command block      |
// | WM_DDE_ACK        | posted         | status word          | item atom (or 0)   |
// | WM_DDE_TERMINATE  | posted         | 0                    | 0                  |
// An atom of 0 in an initiate means "any".
//
// Data block (GMEM_DDESHARE, locked only while read or written):
// | Offset | Size | Field                                                              |
// |--------|------|--------------------------------------------------------------------|
// | 0      | 2    | flags: 0x1000 response (answers a request), 0x2000 release (the   |
// |        |      | receiver frees the block), 0x8000 acknowledgement requested        |
// | 2      | 2    | clipboard format (kCfText = 1)                                    |
// | 4      | n    | the value; for kCfText a text ending in NUL                       |
// Advise option block: flags (2 bytes: 0x4000 deferred update, 0x8000 acknowledgement
// requested) and the clipboard format (2 bytes).
// Acknowledgement status word: 0x8000 accepted, 0x4000 busy, low byte the server's code;
// a negative acknowledgement has 0x8000 clear.
//
// Ownership, written once (each atom or block has exactly one owner at any time):
//  1. Initiate: the client adds both atoms, sends, and deletes them when SendMessage
//     returns. Each answering server adds its own references to the two atoms it acks
//     with; the client deletes those when it has read the ack.
//  2. Request, advise, unadvise: posting hands the item atom to the server. The server
//     passes it on in its reply (data or acknowledgement) or deletes it when it sends
//     nothing. The advise option block belongs to the server once posted: this server
//     keeps no links, so it frees the block after reading it, whatever it answers.
//  3. Data: the block and the item atom belong to the receiver, which frees the block
//     (this program always sets the release flag) and deletes the atom.
//  4. Poke and execute: this program's server accepts neither; the receiver frees the
//     block it was given (a negative acknowledgement never hands it back) and passes the
//     poke's item atom on in the acknowledgement (an execute's acknowledgement carries 0).
//  5. Acknowledgement: the receiver deletes the atom it carries.
//  6. A message that cannot be delivered (PostMessage fails: the window is gone) leaves
//     what it carried with the sender, who releases it at once.
//  7. A window that is terminating discards what still arrives, releasing atoms and
//     blocks as the receiver would.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/win_types.h"

constexpr WORD kCfText = 1;

constexpr WORD kDdeResponse = 0x1000;
constexpr WORD kDdeRelease = 0x2000;
constexpr WORD kDdeDeferUpdate = 0x4000;
constexpr WORD kDdeAckRequested = 0x8000;

constexpr WORD kDdeAckPositive = 0x8000;
constexpr WORD kDdeAckBusy = 0x4000;
constexpr WORD kDdeAckNegative = 0x0000;

constexpr int kDdeDataHeaderSize = 4;
constexpr int kDdeAdviseSize = 4;

// The two 16-bit halves of a DDE lParam.
struct DdeParams {
  WORD low = 0;
  WORD high = 0;
};
[[nodiscard]] constexpr LPARAM PackDdeParams(WORD low, WORD high) { return MAKELPARAM(low, high); }
[[nodiscard]] constexpr DdeParams UnpackDdeParams(LPARAM lParam) {
  return DdeParams{LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))};
}

// A data block read back.
struct DdeData {
  WORD flags = 0;
  WORD format = 0;
  std::string value;  // for kCfText the text before its NUL
};

// A new data block with `value` (a NUL is added); 0 when memory cannot be had.
[[nodiscard]] HGLOBAL MakeDdeDataBlock(WORD flags, WORD format, std::string_view value);
// Reads a data block (a block shorter than its header, or unlocked, answers false). The
// text is taken up to its NUL or the block's end, whichever comes first.
[[nodiscard]] bool ReadDdeDataBlock(HGLOBAL block, DdeData* data);

struct DdeAdvise {
  WORD flags = 0;
  WORD format = 0;
};
[[nodiscard]] HGLOBAL MakeDdeAdviseBlock(WORD flags, WORD format);
[[nodiscard]] bool ReadDdeAdviseBlock(HGLOBAL block, DdeAdvise* advise);

// The text of an atom ("" for 0 or an unknown atom), at most 255 characters.
[[nodiscard]] std::string DdeAtomText(ATOM atom);

// Releases what a DDE message carries, as its receiver does when it answers nothing
// (rule 7) or its sender does when it could not be delivered (rule 6).
void ReleaseDdeMessage(UINT message, LPARAM lParam);

// Posts a DDE message; when the window is gone, releases what it carried (rule 6) and
// answers false.
bool PostDdeMessage(HWND to, UINT message, HWND from, LPARAM lParam);
