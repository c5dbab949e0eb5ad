// DDE_DDEWNDPROC: one conversation window per client and topic.
//
// States: open (requests answered) -> terminating (the server posted its terminate;
// whatever still arrives is discarded, its atoms and blocks released) -> destroyed. A
// terminate from the client is answered with one of ours unless we started it, then the
// window goes; the second close of a window still waiting for its client's terminate
// destroys it at once, so a dead client never keeps a window alive.
#include <map>
#include <memory>

#include "dde/dde.h"
#include "dde/dde_internal.h"
#include "foundation/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/win/atoms.h"
#include "platform/win/dde.h"
#include "platform/win/memory.h"

namespace zan::dde {

namespace {

std::map<HWND, std::unique_ptr<Conversation>>& conversations() {
  static auto* all = new std::map<HWND, std::unique_ptr<Conversation>>();
  return *all;
}

std::string name_of(UINT message) { return MessageName(message); }
std::string text_of(uint16_t number) { return LoadText(Msg(number)); }

void log(Conversation& c, UINT received, std::string_view received_text, std::string replied_name,
         std::string_view replied_text) {
  c.log.Add(name_of(received), received_text, std::move(replied_name), replied_text);
  InvalidateRect(c.window, nullptr, TRUE);
}

void nack(Conversation& c, ATOM item) {
  PostDdeMessage(c.client, WM_DDE_ACK, c.window, PackDdeParams(kDdeAckNegative, item));
}

// Evaluates the item and posts its data, or a negative acknowledgement when there is
// none; the item atom travels on in either answer (platform/win/dde.h rule 2).
void answer(Conversation& c, UINT received, ATOM item, const std::string& item_text, WORD flags) {
  std::string reply;
  if (item_text.empty() || !EvaluateItem(c, item_text, &reply)) {
    nack(c, item);
    log(c, received, item_text, name_of(WM_DDE_ACK), text_of(kMsgUnsupportedItem));
    return;
  }
  const HGLOBAL block = MakeDdeDataBlock(flags, kCfText, reply);
  if (block == 0) {
    nack(c, item);
    log(c, received, item_text, name_of(WM_DDE_ACK), text_of(kMsgCannotLock));
    return;
  }
  PostDdeMessage(c.client, WM_DDE_DATA, c.window, PackDdeParams(block, item));
  log(c, received, item_text, name_of(WM_DDE_DATA), reply);
}

void on_request(Conversation& c, LPARAM lParam) {
  const DdeParams p = UnpackDdeParams(lParam);
  const std::string item = DdeAtomText(p.high);
  if (p.low != kCfText) {
    nack(c, p.high);
    log(c, WM_DDE_REQUEST, item, name_of(WM_DDE_ACK), text_of(kMsgTextOnly));
    return;
  }
  answer(c, WM_DDE_REQUEST, p.high, item, kDdeResponse | kDdeRelease);
}

void on_advise(Conversation& c, LPARAM lParam) {
  const DdeParams p = UnpackDdeParams(lParam);
  const std::string item = DdeAtomText(p.high);
  DdeAdvise options;
  const bool read = ReadDdeAdviseBlock(p.low, &options);
  if (p.low != 0) GlobalFree(p.low);  // no link is kept: the block is done with (dde.h rule 2)
  if (!read) {
    nack(c, p.high);
    log(c, WM_DDE_ADVISE, item, name_of(WM_DDE_ACK), text_of(kMsgCannotLock));
    return;
  }
  if (options.format != kCfText) {
    nack(c, p.high);
    log(c, WM_DDE_ADVISE, item, name_of(WM_DDE_ACK), text_of(kMsgTextOnly));
    return;
  }
  answer(c, WM_DDE_ADVISE, p.high, item, kDdeRelease);
}

// Poke and execute: logged, refused, their blocks freed here (dde.h rule 4).
void on_data_offered(Conversation& c, UINT message, LPARAM lParam) {
  const DdeParams p = UnpackDdeParams(lParam);
  std::string text;
  ATOM item = 0;
  if (message == WM_DDE_POKE) {
    text = DdeAtomText(p.high);
    item = p.high;
    if (p.low != 0) GlobalFree(p.low);
  } else if (p.high != 0) {
    GlobalFree(p.high);
  }
  nack(c, item);
  log(c, message, text, name_of(WM_DDE_ACK), text_of(kMsgNoData));
}

void begin_terminate(Conversation& c) {
  c.terminating = true;
  c.log.Add(text_of(kMsgWeInitiate), "", name_of(WM_DDE_TERMINATE), "");
  if (!PostMessage(c.client, WM_DDE_TERMINATE, c.window, 0)) DestroyWindow(c.window);
}

void paint(HWND hwnd, const Conversation& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int height = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
  int y = 0;
  for (const std::string& line : ConversationLines(c)) {
    TextOut(dc, 2, y, line.c_str(), static_cast<int>(line.size()));
    y += height;
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

Conversation* ConversationOf(HWND window) {
  auto it = conversations().find(window);
  return it == conversations().end() ? nullptr : it->second.get();
}

std::vector<std::string> ConversationLines(const Conversation& c) {
  std::vector<std::string> lines{text_of(kMsgConversationWith) + c.client_name, text_of(kMsgTopic) + c.topic_name};
  for (std::string& line : c.log.Lines()) lines.push_back(std::move(line));
  return lines;
}

HWND OpenConversation(HWND client, const std::string& topic) {
  auto conversation = std::make_unique<Conversation>();
  const std::string caption = text_of(kMsgCaption);
  const HWND window = CreateWindow(kDdeClassName, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 0, 0, 320, 240,
                                   0, 0, GetProgramInstance(), nullptr);
  if (window == 0) return 0;
  conversation->window = window;
  conversation->client = client;
  conversation->topic_name = topic;
  char name[128] = {};
  GetWindowText(client, name, sizeof name);
  conversation->client_name = name;
  conversation->application = GlobalAddAtom("ZAN");
  conversation->topic = GlobalAddAtom(topic.c_str());
  Conversation& c = *conversation;
  conversations()[window] = std::move(conversation);
  ShowWindow(window, SW_SHOWMINNOACTIVE);
  // The ack is sent (the client is inside its initiate); its atoms are the client's to
  // delete (dde.h rule 1).
  SendMessage(client, WM_DDE_ACK, window, PackDdeParams(GlobalAddAtom("ZAN"), GlobalAddAtom(topic.c_str())));
  log(c, WM_DDE_INITIATE, topic, name_of(WM_DDE_ACK), topic);
  return window;
}

void CloseEveryConversation() {
  std::vector<HWND> windows;
  for (const auto& [window, c] : conversations()) windows.push_back(window);
  for (HWND window : windows) {
    if (Conversation* c = ConversationOf(window); c != nullptr && !c->terminating) {
      c->terminating = true;
      PostMessage(c->client, WM_DDE_TERMINATE, window, 0);
    }
    DestroyWindow(window);
  }
}

}  // namespace zan::dde

using namespace zan::dde;

LRESULT DDE_DDEWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Conversation* c = ConversationOf(hwnd);
  if (msg >= WM_DDE_INITIATE && msg <= WM_DDE_EXECUTE) {
    // Only the conversation's own client is answered; anything else, and everything
    // after our terminate, is discarded with what it carries.
    if (c == nullptr || wParam != c->client || (c->terminating && msg != WM_DDE_TERMINATE)) {
      ReleaseDdeMessage(msg, lParam);
      return 0;
    }
  }
  switch (msg) {
    case WM_DDE_REQUEST: on_request(*c, lParam); return 0;
    case WM_DDE_ADVISE: on_advise(*c, lParam); return 0;
    case WM_DDE_UNADVISE: {
      const DdeParams p = UnpackDdeParams(lParam);
      log(*c, WM_DDE_UNADVISE, DdeAtomText(p.high), LoadText(zan::Msg(kMsgNoReply)), "");
      if (p.high != 0) GlobalDeleteAtom(p.high);
      return 0;
    }
    case WM_DDE_POKE:
    case WM_DDE_EXECUTE: on_data_offered(*c, msg, lParam); return 0;
    case WM_DDE_ACK: {
      const DdeParams p = UnpackDdeParams(lParam);
      log(*c, WM_DDE_ACK, DdeAtomText(p.high), LoadText(zan::Msg(kMsgNoReply)), "");
      if (p.high != 0) GlobalDeleteAtom(p.high);
      return 0;
    }
    case WM_DDE_TERMINATE:
      if (!c->terminating) {
        c->terminating = true;
        PostMessage(c->client, WM_DDE_TERMINATE, hwnd, 0);
      }
      DestroyWindow(hwnd);
      return 0;
    case WM_DDE_INITIATE: return 0;
    case WM_CLOSE:
      if (c != nullptr && !c->terminating) begin_terminate(*c);
      else DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      if (c != nullptr) {
        paint(hwnd, *c);
        return 0;
      }
      break;
    case WM_DESTROY:
      // What the client posted and we will never read is released as its receiver would.
      for (MSG pending; PeekMessage(&pending, hwnd, WM_DDE_INITIATE, WM_DDE_EXECUTE, PM_REMOVE);) {
        ReleaseDdeMessage(pending.message, pending.lParam);
      }
      if (c != nullptr) {
        GlobalDeleteAtom(c->application);
        GlobalDeleteAtom(c->topic);
        conversations().erase(hwnd);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
