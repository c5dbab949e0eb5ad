// The server side of the main window: the conversation class, registered at start-up only
// while shared file access is active, and the initiate that opens conversations.
#include <cctype>

#include "dde/dde.h"
#include "dde/dde_internal.h"
#include "foundation/messages.h"
#include "platform/win/accessible_list.h"
#include "platform/win/dde.h"
#include "storage/data_access.h"

namespace zan {

namespace {

constexpr char kServiceName[] = "ZAN";
constexpr uint16_t kWordSystem = 6023;

bool g_running = false;

bool names_service(const std::string& application) {
  // The first three characters, without regard to case, as clients have always sent it.
  if (application.size() < 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(application[i])) != kServiceName[i]) return false;
  }
  return true;
}

void on_initiate(HWND client, LPARAM lParam) {
  const DdeParams p = UnpackDdeParams(lParam);
  if (p.low != 0 && !names_service(DdeAtomText(p.low))) return;
  const std::string system = LoadText(Msg(kWordSystem));
  if (p.high == 0) {
    dde::OpenConversation(client, system);
    for (const std::string& company : dde::CompanyTopics()) dde::OpenConversation(client, company);
    return;
  }
  const std::string topic = DdeAtomText(p.high);
  if (dde::SameName(topic, system)) {
    dde::OpenConversation(client, system);
  } else if (std::optional<std::string> company = dde::FindCompanyTopic(topic)) {
    dde::OpenConversation(client, *company);
  }
}

void describe_lines(HWND window, win::AccessibleListView* view) {
  const dde::Conversation* c = dde::ConversationOf(window);
  if (c == nullptr) return;
  const std::vector<std::string> lines = dde::ConversationLines(*c);
  view->count = static_cast<int>(lines.size());
  int position = 1;
  for (const std::string& line : lines) view->shown.push_back(win::AccessibleLine{line, RECT{}, position++, false});
}

bool read_line(HWND window, int position, std::string* text) {
  const dde::Conversation* c = dde::ConversationOf(window);
  if (c == nullptr) return false;
  const std::vector<std::string> lines = dde::ConversationLines(*c);
  if (position < 1 || position > static_cast<int>(lines.size())) return false;
  *text = lines[position - 1];
  return true;
}

}  // namespace

bool StartDdeServer(HINSTANCE instance) {
  g_running = false;
  if (!DbSharedAccessActive()) return false;
  WNDCLASS existing;
  if (!GetClassInfo(instance, kDdeClassName, &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = DDE_DDEWNDPROC;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kDdeClassName;
    if (RegisterClass(&wc) == 0) return false;
  }
  win::RegisterAccessibleList(kDdeClassName, describe_lines, read_line);
  g_running = true;
  return true;
}

bool DdeServerRunning() { return g_running; }

LRESULT DdeMainWindowMessage(HWND main_window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DDE_INITIATE) {
    // The initiate's atoms stay the client's (dde.h rule 1).
    if (g_running) on_initiate(static_cast<HWND>(wParam), lParam);
    return 0;
  }
  // Nothing else is meant for the main window: what it carries is released.
  (void)main_window;
  ReleaseDdeMessage(msg, lParam);
  return 0;
}

void EndDdeConversations() { dde::CloseEveryConversation(); }

}  // namespace zan
