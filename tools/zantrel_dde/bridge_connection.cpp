/*
 * Client side of the bridge's line protocol: it finds the socket of a running program, checks the
 * greeting, starts conversations and turns answers into a Reply. Open must succeed first, because
 * Initiate and Request read through the LineReader it creates, and Request needs the number
 * Initiate returned. Both write one line and then read until a line settles the answer, so calls
 * follow one another without overlapping.
 */
#include "tools/zantrel_dde/bridge_connection.h"

#include <unistd.h>

#include "platform/dde_bridge/dde_bridge.h"
#include "platform/dde_bridge/socket_folder.h"
#include "platform/win/program_options.h"

namespace zan::dde_tool {

BridgeConnection::~BridgeConnection() {
  delete reader_;
  if (fd_ >= 0) close(fd_);
}

bool BridgeConnection::Open(const std::string& socket_path, std::string* error) {
  std::string path = socket_path;
  if (path.empty()) {
    const std::string folder = bridge::DefaultSocketFolder(DefaultConfigFolder());
    std::vector<std::string> answering;
    for (const std::string& candidate : bridge::SocketsIn(folder)) {
      std::string ignored;
      // A socket in the folder does not prove that its program still runs, so each candidate is
      // tried by connecting. The probe is closed again, and the chosen path gets a fresh
      // connection below.
      const int probe = bridge::ConnectLocal(candidate, &ignored);
      if (probe < 0) continue;  // left by a program that ended
      close(probe);
      answering.push_back(candidate);
    }
    if (answering.empty()) {
      *error = "no Zantrel program is running (no socket answers in " + folder + ")";
      return false;
    }
    if (answering.size() > 1) {
      *error = "several Zantrel programs are running; name one with --dde-socket:";
      for (const std::string& s : answering) *error += "\n  " + s;
      return false;
    }
    path = answering.front();
  }
  fd_ = bridge::ConnectLocal(path, error);
  if (fd_ < 0) return false;
  reader_ = new bridge::LineReader(fd_);
  std::string greeting;
  // A program may refuse with an ERR line in place of the greeting; its text is then passed on
  // without the four-character prefix.
  if (!reader_->ReadLine(&greeting) || greeting != bridge::kGreeting) {
    *error = greeting.rfind("ERR ", 0) == 0 ? greeting.substr(4) : "the program did not greet as expected";
    return false;
  }
  return true;
}

int BridgeConnection::Initiate(const std::string& topic, std::string* error) {
  if (!bridge::WriteAll(fd_, "INITIATE ZAN " + topic + "\n")) {
    *error = "the program closed the connection";
    return 0;
  }
  int conversation = 0;
  for (std::string line; reader_->ReadLine(&line);) {
    // The first CONV number is kept, but reading goes on to the OK line so that the whole answer
    // is consumed before the next request. An OK without a usable number yields 0, which means no
    // conversation.
    if (line.rfind("CONV ", 0) == 0 && conversation == 0) conversation = std::atoi(line.c_str() + 5);
    if (line.rfind("OK ", 0) == 0) {
      if (conversation == 0) *error = "no conversation for " + topic;
      return conversation;
    }
    if (line.rfind("ERR ", 0) == 0) {
      *error = line.substr(4);
      return 0;
    }
  }
  *error = "the program closed the connection";
  return 0;
}

Reply BridgeConnection::Request(int conversation, const std::string& item) {
  const std::string n = std::to_string(conversation);
  if (!bridge::WriteAll(fd_, "REQUEST " + n + " " + item + "\n")) return Reply{Reply::Kind::kFailed, {}, "the program closed the connection"};
  for (std::string line; reader_->ReadLine(&line);) {
    // The blank after the number keeps conversation 1 from matching "DATA 12 ...". In "DATA 3 12"
    // the count starts at offset 6 + 1 = 7 and is 12.
    if (line.rfind("DATA " + n + " ", 0) == 0) {
      const long count = std::atol(line.c_str() + 6 + n.size());
      Reply reply{Reply::Kind::kData, {}, {}};
      // The data is taken by count, not by line, so it may hold line ends itself.
      if (count < 0 || !reader_->ReadBytes(static_cast<size_t>(count), &reply.bytes)) break;
      return reply;
    }
    if (line == "NACK " + n) return Reply{Reply::Kind::kNack, {}, {}};
    if (line == "TERMINATED " + n) return Reply{Reply::Kind::kTerminated, {}, "the program ended the conversation"};
    if (line.rfind("ERR ", 0) == 0) return Reply{Reply::Kind::kFailed, {}, line.substr(4)};
  }
  return Reply{Reply::Kind::kFailed, {}, "the program closed the connection"};
}

void BridgeConnection::Quit() {
  if (fd_ >= 0) (void)bridge::WriteAll(fd_, "QUIT\n");
}

std::string ValueOf(const Reply& reply) {
  std::string value = reply.bytes;
  // Removes one CR LF at most: "12\r\n" becomes "12", and data without that ending is unchanged.
  if (value.size() >= 2 && value.compare(value.size() - 2, 2, "\r\n") == 0) value.resize(value.size() - 2);
  return value;
}

}  // namespace zan::dde_tool
