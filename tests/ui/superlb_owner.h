// A list's owner for the super list box tests: it holds sorted records keyed by their
// first kKeyWidth characters and answers the list's line requests from the key the
// request names, as a file-backed owner would.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/window.h"
#include "ui/superlb.h"

namespace ui_test {

struct Request {
  WORD code;
  int wanted;
  int key_line;
  friend bool operator==(const Request&, const Request&) = default;
};

class ListOwner {
 public:
  static constexpr int kKeyWidth = 7;
  explicit ListOwner(int records);
  ~ListOwner();
  ListOwner(const ListOwner&) = delete;
  ListOwner& operator=(const ListOwner&) = delete;

  HWND hwnd() const { return hwnd_; }
  const std::vector<std::string>& records() const { return records_; }
  const std::vector<Request>& requests() const { return requests_; }
  void clear_requests() { requests_.clear(); }
  // Every notification received: (wParam, code).
  std::vector<std::pair<int, WORD>>& notes() { return notes_; }
  std::function<void(const zan::LineRequest&)> check_request;

  // The owner's answer to a request (public for the window procedure).
  void Answer(HWND list, WORD code);

 private:
  HWND hwnd_ = 0;
  std::vector<std::string> records_;
  std::vector<Request> requests_;
  std::vector<std::pair<int, WORD>> notes_;
};

}  // namespace ui_test
