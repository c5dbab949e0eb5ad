// COMPANY: the company directories under the data path and the company record.
//
// A company is a directory of the data path named by its short name (1 to 12
// characters, stored upper-case, no blank, "?", "*" or "\"). While a company is open the
// current DOS directory is the company's directory and every data file is opened by its
// bare name; with no company open the data path is the current directory.
//
// VERSION.TXT: "02.00" CR LF, written when a company is made. Opening checks only that
// its first line (at most 9 characters read) is not empty.
//
// COMPANY.DAT: fixed records of 301 bytes, page size 512, one key: 4 bytes at offset 0,
// unsigned binary, unique, not modifiable. The file holds one record, key 0.
//
// Company record (301 bytes)
// | Offset | Size | Field                                                    |
// |--------|------|----------------------------------------------------------|
// | 0      | 4    | key, unsigned binary, always 0                           |
// | 4      | 40   | company name, NUL-terminated                             |
// | 44     | 40   | address line 1                                           |
// | 84     | 40   | address line 2                                           |
// | 124    | 40   | address line 3                                           |
// | 164    | 12   | reserved, zero                                           |
// | 176    | 12   | federal employer identification number (text)            |
// | 188    | 12   | state employer identification number (text)              |
// | 200    | 101  | reserved, zero                                           |
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/win_types.h"
#include "shell/app_state.h"
#include "storage/file_spec.h"

namespace zan {

namespace company_record {
constexpr int kKey = 0;
constexpr int kKeySize = 4;
constexpr int kName = 4;
constexpr int kAddress1 = 44;
constexpr int kAddress2 = 84;
constexpr int kAddress3 = 124;
constexpr int kTextSize = 40;        // name and each address line
constexpr int kReserved1 = 164;
constexpr int kFederalEin = 176;
constexpr int kStateEin = 188;
constexpr int kEinSize = 12;
constexpr int kReserved2 = 200;
constexpr int kSize = 301;
static_assert(kName == kKey + kKeySize);
static_assert(kAddress1 == kName + kTextSize && kAddress2 == kAddress1 + kTextSize);
static_assert(kAddress3 == kAddress2 + kTextSize && kReserved1 == kAddress3 + kTextSize);
static_assert(kFederalEin == kReserved1 + 12 && kStateEin == kFederalEin + kEinSize);
static_assert(kReserved2 == kStateEin + kEinSize && kSize == kReserved2 + 101);
}  // namespace company_record

constexpr uint16_t kCompanyPageSize = 512;
using CompanyRecord = std::array<uint8_t, company_record::kSize>;

// The data version written into VERSION.TXT and named by message 1810.
constexpr char kDataVersion[] = "02.00";

// Field numbers of ReadCompanyField.
enum CompanyField : int {
  kCompanyName = 0,
  kCompanyFederalEin = 1,
  kCompanyStateEin = 2,
  kCompanyAddress1 = 3,
  kCompanyAddress2 = 4,
  kCompanyAddress3 = 5,
};

// The work area of one company operation: zero-filled when made, dropped when the
// operation ends. first_focus names the company dialog's control to focus first;
// kDisableShortName disables the short name and focuses the company name.
constexpr int kWorkTitleSize = 31;
constexpr int16_t kDisableShortName = -1;
struct CompanyWorkArea {
  CompanyRecord record{};
  char title[kWorkTitleSize] = {};
  int16_t first_focus = 0;
  char short_name[kShortNameSize] = {};
};

// Text fields of the record: the characters up to the first NUL within the field; a put
// stores at most size - 1 characters and zero-fills the rest.
[[nodiscard]] std::string GetCompanyText(const CompanyRecord& record, int offset, int size);
void PutCompanyText(CompanyRecord& record, int offset, int size, std::string_view text);

// ---- COMPANY.DAT --------------------------------------------------------------------

[[nodiscard]] FileSpec CompanyFileSpec();
// Creates COMPANY.DAT in the current directory and inserts `record` as its one record
// (key 0), leaving the file closed. A failed create shows "Unable to create CompanyFile";
// a failed open or insert has been reported by the data-access layer.
[[nodiscard]] bool CreateCompanyFile(const CompanyRecord& record);

// Clears `destination` (of `capacity` bytes, the NUL included), then, with a company
// open, copies field `field` of the company record into it: at most 40 characters of
// the name and address lines, 12 of the two numbers, never more than capacity - 1.
// COMPANY.DAT is opened for the read and closed again. False when no company is open,
// the field number is unknown or the record cannot be read.
[[nodiscard]] bool ReadCompanyField(int field, char* destination, size_t capacity);
// The same from the company in DOS directory `directory`, open or not (the DDE server
// reads any company of the data path); *status is the record manager's status of a
// failed open or read.
[[nodiscard]] bool ReadCompanyFieldOf(std::string_view directory, int field, char* destination, size_t capacity,
                                      uint16_t* status);

// ---- the company directory -----------------------------------------------------------

// The names of the companies in DOS directory `directory`: its subdirectories whose
// attribute is exactly "directory" and whose name does not begin with "." (no plain
// files, no hidden or otherwise marked entries). Empty when the directory cannot be read.
[[nodiscard]] std::vector<std::string> ListCompanyDirectories(std::string_view directory);

// The short name rule of the company dialog: upper-cases a to z in place and answers the
// message that refuses it (1803 empty, 1804 a blank, "?", "*" or "\"), 0 when accepted.
[[nodiscard]] uint16_t CheckShortName(char* short_name);

// Makes the data path the current directory; message 5201 when it cannot.
void MakeDataPathCurrent();

// Runs the company chooser (dialog 81) with `title` under "Select company to". On OK
// the chosen company's directory is the current directory and its name is the
// application's short name; false when nothing was chosen.
[[nodiscard]] bool ChooseCompany(std::string_view title, WORD help_context);

// Marks the company whose directory is current as open: today re-read, menu ZAN2, the
// title "Zantrel: SHORT", the company-open flag, the company name handed to the
// framework for report headings. False when the main window cannot take the menu.
[[nodiscard]] bool MarkCompanyOpen();

// Checks the company of the current directory as it is opened: VERSION.TXT, then each
// data file in turn, offering to create a missing one (1808). True when every file is
// there or was made again.
[[nodiscard]] bool CheckCompanyOnOpening();

enum class AskFirst { kNo, kYes };
// Closes the open company (with kYes after asking 1809): every data file closed, the
// data path current, menu ZAN, the plain title, help context 1, the flag cleared. False
// only when the question was cancelled.
[[nodiscard]] bool CloseCompany(AskFirst ask);

// The commands of the File and Maintain menus.
bool OpenCompany();    // File / Open...: true when a company is open afterwards
bool CreateCompany();  // File / New...: true when the company was made and opened
void DeleteCompany();  // File / Delete...
void ModifyCompanyRecord();  // Maintain / Company name and address...

// The company dialog (dialog 80); lParam of WM_INITDIALOG is the CompanyWorkArea.
BOOL COMPANY_EDITCOMPANYDATA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// The company chooser (dialog 81); lParam of WM_INITDIALOG is the CompanyWorkArea.
BOOL COMPANY_CHOOSECOMPANY(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Dialog numbers and control ids.
constexpr int kCompanyDialog = 80;
constexpr int kCompanyShortNameItem = 3;
constexpr int kCompanyNameItem = 4;
constexpr int kCompanyAddress1Item = 5;
constexpr int kCompanyAddress2Item = 6;
constexpr int kCompanyAddress3Item = 7;
constexpr int kCompanyFederalEinItem = 8;
constexpr int kCompanyStateEinItem = 9;
constexpr int kCompanyTitleItem = 10;

constexpr int kChooserDialog = 81;
constexpr int kChooserListItem = 3;
constexpr int kChooserTitleItem = 4;
constexpr int kChooserDirectoryItem = 5;

}  // namespace zan
