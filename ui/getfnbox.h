// The file name box (module GETFNBOXMANAGER, dialog 25003): the user picks or types a file
// name in a directory. List 6 holds the directory's files matching the pattern, its
// subdirectories as "[name]" and the drives as "[-x-]"; item 5 shows the current path.
// Choosing a directory or drive moves there; OK or a double click on a file accepts the name
// in item 4 when it has none of "*", "?" and "\" (else 21200) and is at most 12 characters
// (else 21201).
#pragma once
#include <optional>
#include <string>

#include "platform/win/window.h"

namespace zan {

struct FileNameRequest {
  std::string directory;        // DOS path ("C:\ZAN"); empty: the current directory
  std::string pattern = "*.*";
  std::string prompt;           // item 3
  std::string proposed_name;    // item 4
  WORD help_context = 0;        // current while the box runs
};

struct FileNameChoice {
  std::string name;       // as typed or chosen, upper case
  std::string directory;  // the directory the box ended in ("C:\ZAN")
};

// Runs the box modally; nothing on Cancel (or when the dialog cannot be created).
[[nodiscard]] std::optional<FileNameChoice> GetFileName(HWND owner, const FileNameRequest& request);

constexpr int kFileNameDialog = 25003;
constexpr int kFileNamePromptItem = 3;
constexpr int kFileNameEditItem = 4;
constexpr int kFileNamePathItem = 5;
constexpr int kFileNameListItem = 6;

}  // namespace zan

BOOL GETFNBOXMANAGER(HWND, UINT, WPARAM, LPARAM);
