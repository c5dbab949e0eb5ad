// The dialog driver (module DLGBOXOPS): runs the record maintenance dialogs. A dialog has
// an ID field, a super list box of every record, the record's fields and the buttons Save
// (1), Exit (2), Erase (3) and Help (4). The driver owns the cycle (find a record by ID or
// list selection, read it with its lock, show it, notice unsaved changes, save new or
// changed records, erase, keep the list in step); the module owning the file answers the
// numbered steps of its callback.
//
// Maintenance block: 90 bytes, zero-initialised, in the memory handle table keyed by the
// dialog (before the dialog exists, by the main window).
//   offset size field
//   0      11   tag "DlgBoxVars"
//   11     2    key width: leading characters of a list line that form the ID
//   13     1    right-align ID within the key width before searching the list
//   14     2    list control id
//   16     2    ID control id
//   18     16   current ID (at most 15 characters)
//   34     16   list key: where the callback continues the list
//   50     2    focus control: the item to focus when validate refuses
//   52     2    record count
//   54     1    closing
//   55     1    new record: the record in hand is not in the file yet
//   56     8    callback
//   64     2    template id
//   66     2    owner window
//   68     2    file handle (data-access layer)
//   70     2    list window
//   72     1    busy: the driver itself moves the focus; focus notifications are ignored
//   73     17   module data, free for the callback
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win/dialog.h"
#include "platform/win/window.h"

namespace zan {

enum class MaintenanceStep : int {
  kStart = 0, kCount = 1, kNextLine = 2, kPreviousLine = 3, kRead = 4, kListLine = 5,
  kSaveChanged = 6, kSaveNew = 7, kErase = 8, kRelease = 9, kShow = 10, kTake = 11,
  kValidate = 12, kModified = 13, kHelp = 14, kCommand = 15, kEnd = 16,
};

struct MaintenanceBlock;

// Answers true or false for `step`. Steps 2, 3 and 5 write the list line (at most 255
// characters) into the 256-byte buffer given as lParam; steps 14 and 15 get the dialog
// message's parameters; step 1 sets record_count; step 12 sets focus_control on refusal.
using MaintenanceCallback = bool (*)(MaintenanceStep step, MaintenanceBlock* block, HWND dialog,
                                     WPARAM wParam, LPARAM lParam);

#pragma pack(push, 1)
struct MaintenanceBlock {
  char tag[11];
  uint16_t key_width;
  uint8_t right_align_id;
  uint16_t list_control;
  uint16_t id_control;
  char current_id[16];
  char list_key[16];
  uint16_t focus_control;
  uint16_t record_count;
  uint8_t closing;
  uint8_t new_record;
  MaintenanceCallback callback;
  uint16_t template_id;
  uint16_t owner;
  uint16_t file_handle;
  uint16_t list_window;
  uint8_t busy;
  uint8_t module_data[17];
};
#pragma pack(pop)
static_assert(sizeof(MaintenanceBlock) == 90, "maintenance block");
static_assert(offsetof(MaintenanceBlock, callback) == 56, "maintenance block layout");
static_assert(offsetof(MaintenanceBlock, module_data) == 73, "maintenance block layout");

// What the caller of a maintenance dialog sets up; the driver copies it into the block.
struct MaintenanceSetup {
  int template_id = 0;
  WORD help_context = 0;  // current while the dialog runs (0: the current one stays)
  const DialogTemplate* dialog_template = nullptr;  // a template built by the program, if given
  HWND owner = 0;
  const char* initial_id = "";
  MaintenanceCallback callback = nullptr;
  int key_width = 0;
  bool right_align_id = false;
  int list_control = 0;
  int id_control = 0;
  WORD file_handle = 0;
  // The module's own data for the block's last 17 bytes (e.g. the address of its context).
  const void* module_data = nullptr;
  size_t module_data_size = 0;
};

// The main window, whose handle keys a maintenance block until its dialog starts, and the
// company name (at most 50 characters) that reports print as their first heading line.
void SetMainWindowAndCompany(HWND main_window, std::string_view company_name);
[[nodiscard]] const std::string& CompanyName();

// The options' switch "warn if a data record was changed but not saved yet": when off,
// leaving a changed record asks nothing and drops the changes.
enum class UnsavedChangesWarning { kAsk, kOff };
void SetUnsavedChangesWarning(UnsavedChangesWarning warning);

// Why a read failed: the last status of a file handle. The data-access layer provides it;
// until it is installed every failed read counts as "not found" (status 4).
using FileStatusReader = std::function<WORD(WORD file_handle)>;
void SetFileStatusReader(FileStatusReader reader);

constexpr WORD kStatusNotFound = 4;
constexpr WORD kStatusRecordInUse = 84;
constexpr int kOnDemandFirstLines = 20;

// For a module's command that works on the record in hand (an auxiliary dialog): an ID
// typed but not yet read (the focus went on to the list, or a button was reached by its
// mnemonic) is taken in hand first, as leaving the ID field does, so that what the user
// enters belongs to that record (a new one when it is not on file). False when the typed
// record is in use elsewhere (the reason has been shown; nothing is in hand).
[[nodiscard]] bool TakeTypedId(MaintenanceBlock* block, HWND dialog);

// A callback's list line for steps 2, 3 and 5: at most 255 characters and the NUL, into
// the driver's 256-byte buffer given as lParam.
void PutMaintenanceListLine(LPARAM buffer, std::string_view line);

// The module's own data a callback gets back: the pointer its setup handed the driver as
// module data (`module_data = &pointer`, `module_data_size = sizeof pointer`).
template <class Context>
Context* MaintenanceContext(const MaintenanceBlock* block) {
  Context* context = nullptr;
  std::memcpy(&context, block->module_data, sizeof context);
  return context;
}

// Runs a maintenance dialog; answers the dialog's result (0 after Exit, -1 when it could
// not be run).
int RunMaintenanceDialog(const MaintenanceSetup& setup);

// DialogBox with the 21105 retry: Retry compacts global memory and tries again, Cancel
// answers -1. `help_context` (unless 0) is the current help context while the dialog runs;
// the one before is restored afterwards.
int RunDialog(HINSTANCE instance, int template_id, HWND owner, DLGPROC proc, LPARAM param = 0,
              WORD help_context = 0);
int RunDialogIndirect(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                      LPARAM param = 0, WORD help_context = 0);

}  // namespace zan

BOOL DLGBOXOPS_MAINTENANCEDLGPROC(HWND, UINT, WPARAM, LPARAM);
