// Load tax tables: dialog 198, the whole-file check, and the merge as one transaction.
#include "payroll/taxtable_load.h"

#include <cstring>
#include <vector>

#include "company/party_maintenance.h"
#include "foundation/messages.h"
#include "payroll/taxtable_merge.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "shell/app_state.h"
#include "storage/data_access.h"
#include "ui/dialog_driver.h"
#include "ui/dlgboxops.h"
#include "ui/progress.h"

namespace zan {

namespace {

// Loads new tax tables in two stages: the dialog reads and checks the named file into a
// LoadContext, and an OK answer then passes its tables to the merge. LoadTaxTables holds the
// company file open exclusively from before the dialog until after the merge. The dialog procedure
// reaches the context through the window's user data, and a refused file gets a message while the
// dialog stays open. The merge ends in either a commit or an abort of its one transaction.
constexpr char kProposedFile[] = "A:\\TAXTABLE.DAT";
// Serves as both the typing limit and the read length, so a path that can be typed is read whole.
constexpr int kPathLength = 79;

// Lives on the stack of LoadTaxTables, so the tables read by the dialog outlast its window.
struct LoadContext {
  TaxTableFileReading reading;
};

MessageNumber fault_text(TaxTableFault fault) {
  switch (fault) {
    case TaxTableFault::kType: return Msg(4960);
    case TaxTableFault::kTaxId: return Msg(4961);
    case TaxTableFault::kName: return Msg(4962);
    case TaxTableFault::kFilingStatus: return Msg(4963);
    case TaxTableFault::kAmount: return Msg(4964);
    case TaxTableFault::kSubtractFlag: return Msg(4965);
    case TaxTableFault::kNone: break;
  }
  return Msg(4960);
}

// A Tax ID from a foreign file as it can be shown: unprintable bytes become "?".
std::string printable(std::string text) {
  for (char& c : text) {
    // As a signed char, a byte from 0x80 up would be negative, pass the test below 0x20 and turn
    // into "?".
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return text;
}

// The placeholders of `text` in order: each "$$$" takes the next of `texts`, "###" the
// number. Inserted texts are never searched again, so a path or Tax ID holding "$$$" or
// "###" stays as it is.
std::string fill_placeholders(const std::string& text, const std::vector<std::string>& texts, long number) {
  std::string out;
  size_t next_text = 0;
  // With one text "B:\NEW" and the number 5, "$$$: ###" becomes "B:\NEW: 5".
  for (size_t i = 0; i < text.size();) {
    // Once the texts are used up, a further "$$$" is copied as it stands.
    if (text.compare(i, 3, "$$$") == 0 && next_text < texts.size()) {
      out += texts[next_text++];
      i += 3;
    } else if (text.compare(i, 3, "###") == 0) {
      out += std::to_string(number);
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

LoadContext* context_of(HWND dialog, UINT msg, LPARAM lParam) {
  // Messages that arrive before WM_INITDIALOG find no context; the dialog procedure leaves those
  // unhandled.
  if (msg == WM_INITDIALOG) SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
  return reinterpret_cast<LoadContext*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

void show_refusal(const RefusalMessage& refusal) { (void)ShowMessage(refusal.text, refusal.style); }

void select_file_item(HWND dialog) {
  const HWND item = GetDlgItem(dialog, kLoadTaxTablesFileItem);
  SetFocus(item);
  // Selects the whole path, so that typing replaces it.
  SendMessage(item, EM_SETSEL, 0, -1);
}

// The merge of `tables` into the open company file, inside one transaction.
void merge(HWND owner, FileHandle company, const std::vector<TaxTable>& tables) {
  if (!DbBeginTransaction()) return;
  const HWND box = OpenProgressBox(owner, LoadText(Msg(4957)), static_cast<long>(tables.size()), CancelAllowed::kYes,
                                   ProgressKind::kProgress);
  TaxTableMergeCounts counts;
  // Starting as cancelled sends a progress box that did not open down the abort path.
  TaxTableMergeResult result = TaxTableMergeResult::kCancelled;
  if (box != 0) result = MergeTaxTables(company, tables, [box] { return AdvanceProgressBox(box); }, &counts);
  if (box != 0) CloseProgressBox(box);
  // The commit is tried for a complete merge alone, and a commit that fails is followed by the
  // abort as well.
  const bool committed = result == TaxTableMergeResult::kMerged && DbEndTransaction();
  if (!committed) (void)DbAbortTransaction();
  // Shown after the abort, so the transaction is not held open while the user reads.
  if (result == TaxTableMergeResult::kCounterExhausted) ShowMessage(Msg(4956));
  if (!committed) return;
  // The counts are reported after the commit, when they describe what the file really holds: "$$$"
  // takes the tables already there, "###" those loaded.
  const PreparedMessage shown =
      PrepareTableText(fill_placeholders(LoadText(Msg(4955)), {std::to_string(counts.already_there)}, counts.loaded));
  (void)ShowMessage(shown.text, shown.style);
}

}  // namespace

RefusalMessage TaxTableFileRefusal(const std::string& path, const TaxTableFileReading& reading) {
  MessageNumber number = Msg(20012);
  switch (reading.verdict) {
    case TaxTableFileVerdict::kReadable: return {};
    case TaxTableFileVerdict::kCannotOpen: number = Msg(20012); break;
    case TaxTableFileVerdict::kNotTaxTableFile: number = Msg(4951); break;
    case TaxTableFileVerdict::kEmpty: number = Msg(4952); break;
    case TaxTableFileVerdict::kDamaged: number = Msg(4953); break;
    case TaxTableFileVerdict::kBadRecord: number = Msg(4954); break;
  }
  // The order must match the "$$$" of the message text: path, then for a bad record its Tax ID and
  // the fault.
  std::vector<std::string> texts = {path};
  if (reading.verdict == TaxTableFileVerdict::kBadRecord) {
    texts.push_back(printable(reading.tax_id));
    texts.push_back(LoadText(fault_text(reading.fault)));
  }
  const PreparedMessage prepared = PrepareTableText(fill_placeholders(LoadText(number), texts, reading.place));
  return {prepared.text, prepared.style};
}

void LoadTaxTables(HWND owner) {
  WORD& company = DataFileHandle(DataFile::kTaxTable);
  // The slot may hold a handle opened in shared mode; it is given up so that the file can be
  // reopened exclusively.
  if (company != 0) DbClose(&company);
  // Exclusive: no other copy may change the tables while they are merged.
  if (!DbOpen(&company, DataFileName(DataFile::kTaxTable), OpenMode::kExclusive)) return;
  LoadContext ctx;
  const int answer = RunDialog(App().instance, kLoadTaxTablesDialog, owner, TAXTABLE_LOADTAXTABLEPARAMPROC,
                               reinterpret_cast<LPARAM>(&ctx));
  // The dialog ends with IDOK just for a readable file, so the tables are complete here.
  if (answer == IDOK) merge(owner, company, ctx.reading.tables);
  // The slot is left closed even if it was open on entry; later users must open it again.
  DbClose(&company);
}

}  // namespace zan

BOOL TAXTABLE_LOADTAXTABLEPARAMPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  LoadContext* ctx = context_of(dialog, msg, lParam);
  if (ctx == nullptr) return FALSE;
  if (msg == WM_INITDIALOG) {
    SendDlgItemMessage(dialog, kLoadTaxTablesFileItem, EM_LIMITTEXT, kPathLength, 0);
    SetDlgItemText(dialog, kLoadTaxTablesFileItem, kProposedFile);
    select_file_item(dialog);
    return FALSE;  // the focus is placed
  }
  if (msg != WM_COMMAND) return FALSE;
  if (wParam == IDOK) {
    const std::string path = TrimmedItemText(dialog, kLoadTaxTablesFileItem, kPathLength);
    // Replaces the whole reading, so nothing of an earlier refused file remains.
    ctx->reading = ReadTaxTableFile(path);
    if (ctx->reading.verdict == TaxTableFileVerdict::kReadable) {
      EndDialog(dialog, IDOK);
    } else {
      show_refusal(TaxTableFileRefusal(path, ctx->reading));
      select_file_item(dialog);
    }
    return TRUE;
  }
  if (wParam == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}
