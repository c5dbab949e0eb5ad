/*
 * Runs the built program headless on a company of its own in a temporary folder and talks to it
 * over a local socket, through the zantrel-dde client or a raw connection. SetUp makes the folder
 * and company, Start launches the program with a script that waits for a quit file, and Finish
 * writes that file so that the script goes on to File/Exit.
 */
#include "tests/dde/bridge_fixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "platform/win/profile.h"
#include "shell/app_state.h"
#include "shell/first_run.h"
#include "storage/data_access.h"
#include "tests/support/acme_company.h"

namespace dde_test {

void BridgeTest::SetUp() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  base_ = (std::filesystem::temp_directory_path() /
           ("zan-bridge-" + std::to_string(getpid()) + "-" + info->name()))
              .string();
  std::filesystem::remove_all(base_);
  root_ = base_ + "/root";
  config_ = base_ + "/config";
  std::filesystem::create_directories(base_ + "/run");
  // create_directories leaves the mode to the umask; this makes the socket's folder open to its
  // owner alone.
  chmod((base_ + "/run").c_str(), 0700);
  socket_ = base_ + "/run/dde.sock";
  std::string error;
  ASSERT_TRUE(zan::PrepareFirstRun(root_, config_, &error)) << error;
  SetProfileFolder(config_);
  zan::DbInitialise();
  zan::dos::ResetDrives();
  ASSERT_FALSE(zan::dos::Failed(zan::dos::MapDrive('C', root_)));
  ASSERT_FALSE(zan::dos::Failed(zan::dos::SetCurrentDrive('C')));
  ASSERT_TRUE(zan::testing::MakeAcmeCompany("C:\\ZAN\\ACME"));
  // The test process wrote the company itself, so it closes its files before the program opens
  // them.
  zan::DbCloseAllFiles();
  ASSERT_FALSE(zan::dos::Failed(zan::dos::ChangeDirectory("C:\\")));
}

void BridgeTest::TearDown() {
  // A failed SetUp still reaches TearDown, with no program started. Finish leaves program_ set, so
  // it runs again here after a test that called it.
  if (program_ != nullptr) (void)Finish();
  program_.reset();
  zan::dos::ResetDrives();
  std::filesystem::remove_all(base_);
}

void BridgeTest::Set(const std::string& section, const std::string& key, const std::string& value) {
  ASSERT_TRUE(WriteProfileString(section.c_str(), key.c_str(), value.c_str()));
}

bool BridgeTest::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                       bool wait_for_socket, const std::string& steps, const std::string& closing) {
  // A quit file left by an earlier Start would end the new program at once.
  std::filesystem::remove(base_ + "/quit");
  const std::string script = base_ + "/script.zan";
  {
    // The inner block closes the script before the program reads it. Non-empty steps and closing
    // must end with a newline, or the next command joins their last line.
    std::ofstream out(script);
    out << steps << "await file " << base_ << "/quit 600\n" << closing << "menu File/Exit\nexpect exit 0\n";
  }
  std::vector<std::string> argv{zan::testing::BuiltProgram("zantrel"), "--headless", "--root", root_, "--config",
                                config_, "--script", script};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // "--no-socket-argument" is a mark for this fixture: it holds back the default socket and is
  // erased before the launch.
  if (std::find(arguments.begin(), arguments.end(), "--dde-socket") == arguments.end() &&
      std::find(arguments.begin(), arguments.end(), "--no-socket-argument") == arguments.end()) {
    argv.push_back("--dde-socket");
    argv.push_back(socket_);
  }
  std::erase(argv, std::string("--no-socket-argument"));
  program_ = std::make_unique<zan::testing::RunningProgram>(argv, environment);
  return !wait_for_socket || zan::testing::WaitForPath(socket_);
}

zan::testing::ProcessResult BridgeTest::Finish() {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Stop is called.
  std::ofstream(base_ + "/quit") << "quit\n";
  return program_->Stop(0);
}

zan::testing::ProcessResult BridgeTest::Dde(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{zan::testing::BuiltProgram("zantrel-dde"), "--dde-socket", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return zan::testing::RunProgram(argv, 30000);
}

RawConnection::RawConnection(const std::string& socket) {
  std::string error;
  fd_ = zan::bridge::ConnectLocal(socket, &error);
  if (fd_ < 0) return;
  // A read that receives nothing returns with an error after 10 seconds instead of blocking the
  // test.
  timeval timeout{10, 0};
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  reader_ = std::make_unique<zan::bridge::LineReader>(fd_);
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(const std::string& bytes) { return fd_ >= 0 && zan::bridge::WriteAll(fd_, bytes); }

std::string RawConnection::Line() {
  std::string line;
  if (reader_ == nullptr || !reader_->ReadLine(&line)) return "<closed>";
  return line;
}

std::string RawConnection::Bytes(size_t count) {
  std::string bytes;
  if (reader_ == nullptr || !reader_->ReadBytes(count, &bytes)) return "<closed>";
  return bytes;
}

// The closing line is included in the answer. "<closed>" must end the loop too, since Line would
// go on returning it.
std::vector<std::string> RawConnection::UntilOk() {
  std::vector<std::string> lines;
  for (;;) {
    lines.push_back(Line());
    const std::string& last = lines.back();
    if (last.rfind("OK", 0) == 0 || last.rfind("ERR", 0) == 0 || last == "<closed>") return lines;
  }
}

}  // namespace dde_test
