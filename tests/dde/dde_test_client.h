// A DDE client window inside the test process, speaking to the program's main window as
// another program would: real atoms and blocks, released as platform/win/dde.h says.
// Every call pumps the queue until its answer has come (all parties are in this
// process, so an answer that has not come when the queue is empty never will).
#pragma once
#include <string>
#include <vector>

#include "platform/win/window.h"

namespace dde_test {

struct Opened {
  HWND server = 0;
  std::string application;
  std::string topic;
};

struct Answer {
  enum class Kind { kNone, kData, kAck } kind = Kind::kNone;
  std::string text;   // the data
  WORD status = 0;    // the ack's status word
  WORD flags = 0;     // the data block's flags
};

class Client {
 public:
  Client();
  ~Client();
  HWND window() const { return window_; }

  // Sends WM_DDE_INITIATE to `to` (an empty text sends atom 0).
  std::vector<Opened> Initiate(HWND to, const std::string& application, const std::string& topic);
  // Posts a request (or an advise, with its option block) and waits for the answer.
  Answer Request(HWND server, const std::string& item, WORD format = 1);
  Answer Advise(HWND server, const std::string& item, WORD format = 1);
  Answer Poke(HWND server, const std::string& item, const std::string& value);
  Answer Execute(HWND server, const std::string& command);
  void Unadvise(HWND server, const std::string& item);
  // Posts our terminate and waits for the server's.
  bool Terminate(HWND server);
  // Terminates the server posted without being asked.
  int terminates_received() const;

 private:
  HWND window_ = 0;
};

// Runs every message waiting in the queue.
void Pump();

}  // namespace dde_test
