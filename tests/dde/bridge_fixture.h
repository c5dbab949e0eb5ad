// A real headless program with ACME on its drive C: and its DDE bridge on a socket of the
// test's own folder, and zantrel-dde run against it as a separate process.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dde_bridge/local_socket.h"
#include "tests/support/program_process.h"

namespace dde_test {

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // WIN.INI [section] key=value for the next Start.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Starts the program (with `arguments` after the usual ones, and `environment`) and
  // waits for `socket` to appear; false when it did not. The program runs a robot script:
  // `steps`, then "await file QUIT", `closing` and File/Exit, so that Finish ends it as
  // the user would.
  bool Start(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& environment = {},
             bool wait_for_socket = true, const std::string& steps = "", const std::string& closing = "");
  // Lets the script end (the program exits as after File/Exit); the program's result.
  zan::testing::ProcessResult Finish();
  // zantrel-dde with --dde-socket and `arguments`.
  zan::testing::ProcessResult Dde(const std::vector<std::string>& arguments);

  std::string base_, root_, config_, socket_;
  std::unique_ptr<zan::testing::RunningProgram> program_;
};

// A raw connection to the bridge, with a receive timeout so that no test hangs on it.
class RawConnection {
 public:
  explicit RawConnection(const std::string& socket);
  ~RawConnection();
  bool connected() const { return fd_ >= 0; }
  bool Send(const std::string& bytes);
  // The next line ("<closed>" at the end or after the timeout).
  std::string Line();
  std::string Bytes(size_t count);
  // Every line until "OK k" or "ERR ...", that one included.
  std::vector<std::string> UntilOk();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::unique_ptr<zan::bridge::LineReader> reader_;
};

}  // namespace dde_test
