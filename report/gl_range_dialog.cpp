// Dialog 157: the account range of the general ledgers. An empty ending account stands
// for ten "~", above every account number; "Starting Account only" copies the starting
// account into the ending account before accepting, so that exactly one account is listed.
#include <algorithm>

#include "foundation/messages.h"
#include "platform/win/dialog.h"
#include "report/gl_reports_internal.h"
#include "shell/app_state.h"

namespace zan {
namespace {

constexpr int kStart = 10;
constexpr int kEnd = 11;
constexpr int kMask = 12;
constexpr int kStartOnly = 3;
constexpr int kFieldLength = 10;

struct RangeRequest {
  Destination destination;
  LedgerKind kind;
  LedgerRange* range;
};

std::string FieldText(HWND dialog, int id) {
  char text[kFieldLength + 2] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  std::string value(text);
  value.resize(std::min<size_t>(value.size(), kFieldLength));
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

void Accept(HWND dialog, RangeRequest* request, bool start_only) {
  LedgerRange& range = *request->range;
  range.start = FieldText(dialog, kStart);
  range.end = start_only ? range.start : FieldText(dialog, kEnd);
  if (range.end.empty()) range.end = std::string(kFieldLength, '~');
  range.mask = FieldText(dialog, kMask);
  EndDialog(dialog, IDOK);
}

}  // namespace

bool AskLedgerRange(HWND owner, Destination destination, LedgerKind kind, LedgerRange* range) {
  RangeRequest request{destination, kind, range};
  return DialogBoxParam(App().instance, MAKEINTRESOURCE(157), owner, GLREPORTS_RANGEPROC,
                        reinterpret_cast<LPARAM>(&request)) == IDOK;
}

}  // namespace zan

BOOL GLREPORTS_RANGEPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace zan;
  static RangeRequest* request = nullptr;  // one range dialog at a time (it is modal)
  switch (msg) {
    case WM_INITDIALOG: {
      request = reinterpret_cast<RangeRequest*>(lParam);
      std::string caption = LoadText(Msg(request->destination == Destination::kScreen ? 3603 : 3604));
      caption += LoadText(Msg(3605));
      caption += LoadText(Msg(request->kind == LedgerKind::kCurrent ? 3606 : 3607));
      SetWindowText(dialog, caption.c_str());
      for (int id : {kStart, kEnd, kMask}) SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kFieldLength, 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(static_cast<DWORD>(lParam)) != BN_CLICKED) return FALSE;
      switch (static_cast<int>(wParam)) {
        case IDOK: Accept(dialog, request, false); return TRUE;
        case kStartOnly: Accept(dialog, request, true); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default:
      return FALSE;
  }
}
