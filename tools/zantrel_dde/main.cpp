// zantrel-dde: reads a running program's data through its local DDE bridge.
//
//   zantrel-dde [--dde-socket PATH] [--raw] topics
//   zantrel-dde [--dde-socket PATH] [--raw] item TOPIC TEXT
//   zantrel-dde [--dde-socket PATH] [--raw] request [--company C] FILE KEY [FIELD...]
//   zantrel-dde [--dde-socket PATH] [--raw] walk [--company C] FILE FIELD...
//
// Exit status: 0 the value; 1 an error text of the item or a refusal of the request;
// 2 usage; 3 no program, the connection refused, or the conversation ended.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "dde/dde.h"
#include "tools/zantrel_dde/bridge_connection.h"

namespace {

using namespace zan::dde_tool;

constexpr char kUsage[] =
    "Usage: zantrel-dde [--dde-socket PATH] [--raw] COMMAND\n"
    "Reads data of a running Zantrel program through its local DDE bridge.\n"
    "\n"
    "  topics                                  the topics: SYSTEM and every company\n"
    "  item TOPIC TEXT                         one item, written as the program reads it\n"
    "  request [--company C] FILE KEY [FIELD...]  fields of one record (all: every field)\n"
    "  walk [--company C] FILE FIELD...        the fields of every record, in key order\n"
    "\n"
    "  --dde-socket PATH  the program's socket (default: the only one running)\n"
    "  --raw              print replies exactly as sent (TAB between values, CR LF)\n"
    "Exit: 0 value, 1 error text or refused, 2 usage, 3 no program or conversation ended.\n";

// The command line after parsing. words[0] is the command and its arguments follow; an empty
// socket or company means that the only one present is to be found.
struct Options {
  std::string socket;
  bool raw = false;
  std::string company;
  std::vector<std::string> words;
};

int usage(const std::string& error) {
  std::fprintf(stderr, "zantrel-dde: %s\n%s", error.c_str(), kUsage);
  return kExitUsage;
}

int failed(const std::string& error, int status = kExitNoProgram) {
  std::fprintf(stderr, "zantrel-dde: %s\n", error.c_str());
  return status;
}

// Empty parts are kept, so "A\t\tB" gives three parts and an empty text gives one empty part. The
// result therefore always has a first element, which Session::open relies on when it erases it.
std::vector<std::string> split_tabs(const std::string& text) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', from)) {
    parts.push_back(text.substr(from, tab - from));
    from = tab + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// A value in the item's quotes; false when it holds a quote itself (it cannot be written).
bool quoted(const std::string& value, std::string* out) {
  if (value.find('"') != std::string::npos || value.empty()) return false;
  *out = "\"" + value + "\"";
  return true;
}

// FILE goes into the item without quotes, so a comma, an equals sign or a blank in it would change
// how the item reads. An empty word is refused too.
bool plain_word(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    // isalnum is undefined for negative values, which a plain char above 0x7F can have; hence the
    // cast.
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// One connection with one conversation, used by a single command. open() must return 0 before
// ask() is called. The options are held by reference and must outlive the session.
class Session {
 public:
  explicit Session(const Options& o) : options_(o) {}

  // Answers 0 or an exit status whose message is already printed, so callers just return it. An
  // empty topic is replaced by the company found through SYSTEM.
  int open(std::string topic) {
    std::string error;
    if (!connection_.Open(options_.socket, &error)) return failed(error);
    if (topic.empty()) {
      // The company: the only one there is, else the caller must name it.
      const int system = connection_.Initiate("SYSTEM", &error);
      if (system == 0) return failed(error);
      const Reply reply = connection_.Request(system, "TOPICS");
      if (reply.kind != Reply::Kind::kData) return failed(reply.note.empty() ? "no topics" : reply.note);
      // With "SYSTEM\tACME" as the reply, ACME is left and becomes the topic. With two companies
      // left, the user gets their names and the usage status.
      std::vector<std::string> companies = split_tabs(ValueOf(reply));
      companies.erase(companies.begin());  // SYSTEM
      if (companies.size() != 1) {
        std::string list;
        for (const std::string& c : companies) list += "\n  " + c;
        return usage(companies.empty() ? "the program has no company" : "name the company with --company:" + list);
      }
      topic = companies.front();
    }
    // The SYSTEM conversation used for the lookup is not reused; items go to this second one on
    // the same connection.
    conversation_ = connection_.Initiate(topic, &error);
    if (conversation_ == 0) return failed(error);
    return kExitValue;
  }

  // Asks for `item`; answers the exit status of the reply and its value in *value.
  int ask(const std::string& item, std::string* value) {
    const Reply reply = connection_.Request(conversation_, item);
    switch (reply.kind) {
      case Reply::Kind::kData:
        *value = options_.raw ? reply.bytes : ValueOf(reply);
        // The test for an error text runs on the value without its line end, even under --raw.
        // *value then holds that text, so the caller can print it.
        return zan::IsDdeErrorText(ValueOf(reply)) ? kExitError : kExitValue;
      case Reply::Kind::kNack:
        *value = "the program refused the item";
        return kExitError;
      // Covers both an ended conversation and a failed connection; *value becomes the message for
      // standard error.
      default:
        *value = reply.note;
        return kExitNoProgram;
    }
  }

  // Says goodbye to the program but leaves the socket open; the connection's destructor closes it,
  // also on the paths that return without calling this.
  void close() { connection_.Quit(); }

 private:
  const Options& options_;
  BridgeConnection connection_;
  int conversation_ = 0;
};

// A raw reply brings its own line end, so one is added only to a stripped value.
void print(const std::string& text, bool raw) {
  std::fputs(text.c_str(), stdout);
  if (!raw) std::fputc('\n', stdout);
}

int run_topics(const Options& o) {
  Session s(o);
  if (int status = s.open("SYSTEM")) return status;
  std::string value;
  const int status = s.ask("TOPICS", &value);
  if (status != kExitValue) return failed(value, status);
  if (o.raw) print(value, true);
  else for (const std::string& topic : split_tabs(value)) print(topic, false);
  s.close();
  return kExitValue;
}

int run_item(const Options& o) {
  // The command itself counts as a word, so three words are "item", TOPIC and TEXT.
  if (o.words.size() != 3) return usage("item needs TOPIC and TEXT");
  Session s(o);
  if (int status = s.open(o.words[1])) return status;
  std::string value;
  const int status = s.ask(o.words[2], &value);
  // An error text or a refusal (status 1) is printed to standard output like a value, and the exit
  // status tells them apart. Only a lost program or conversation goes to standard error.
  if (status == kExitNoProgram) return failed(value);
  print(value, o.raw);
  s.close();
  return status;
}

int run_request(const Options& o) {
  if (o.words.size() < 3) return usage("request needs FILE and KEY");
  const std::string& file = o.words[1];
  // FILE and KEY are checked before the session opens, so these mistakes are reported even when no
  // program runs.
  if (!plain_word(file)) return usage("FILE is a word of letters and digits");
  std::string key;
  if (!quoted(o.words[2], &key)) return usage("a KEY cannot be empty or hold a double quote");
  Session s(o);
  if (int status = s.open(o.company)) return status;
  std::vector<std::string> fields(o.words.begin() + 3, o.words.end());
  std::string value;
  // Without a FIELD the program is asked for the file's field names, and these are then fetched as
  // if they had been typed.
  if (fields.empty()) {
    const int status = s.ask("FILE=" + file + ",FIELDLIST", &value);
    if (status != kExitValue) return status == kExitNoProgram ? failed(value) : (print(value, false), status);
    // Under --raw the value still ends in CR LF, which would stick to the last field name:
    // "NO\tNAME\r\n" has 9 characters, and the first 7 are split.
    fields = split_tabs(o.raw ? value.substr(0, value.size() - 2) : value);
  }
  for (const std::string& field : fields) {
    std::string name;
    if (!quoted(field, &name)) return usage("a FIELD cannot be empty or hold a double quote");
    // Each field is an item of its own that names the record again, such as
    // FILE=CHART,KEY="1000",FIELD="NAME". The first one that fails ends the command; fields
    // already printed stay printed.
    const int status = s.ask("FILE=" + file + ",KEY=" + key + ",FIELD=" + name, &value);
    if (status == kExitNoProgram) return failed(value);
    if (status != kExitValue) {
      print(value, o.raw);
      return status;
    }
    print(o.raw ? value : field + "\t" + value, o.raw);
  }
  s.close();
  return kExitValue;
}

int run_walk(const Options& o) {
  if (o.words.size() < 3) return usage("walk needs FILE and at least one FIELD");
  const std::string& file = o.words[1];
  if (!plain_word(file)) return usage("FILE is a word of letters and digits");
  std::vector<std::string> fields;
  // The fields are quoted once, before connecting, and reused in that form for every record.
  for (size_t i = 2; i < o.words.size(); ++i) {
    std::string name;
    if (!quoted(o.words[i], &name)) return usage("a FIELD cannot be empty or hold a double quote");
    fields.push_back(name);
  }
  Session s(o);
  if (int status = s.open(o.company)) return status;
  // The loop has no end condition; it is left by the returns inside, normally when the program
  // answers that no record follows.
  for (std::string selector = "FIRST";; selector = "NEXT") {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string value;
      // Only the first field moves to another record; the rest read that record with SAME. Two
      // fields A and B are asked as FIRST A, SAME B, NEXT A, SAME B, whereas NEXT for B would take
      // it from the following record.
      const int status = s.ask("FILE=" + file + "," + (i == 0 ? selector : "SAME") + ",FIELD=" + fields[i], &value);
      if (status == kExitNoProgram) return failed(value);
      if (status != kExitValue) {
        // The walk's end is the text for no record after the last one (or none at all).
        const bool end = i == 0 && (value.rfind("There is no record after KEY", 0) == 0 ||
                                    value.rfind("There are no records in", 0) == 0);
        // Accepted for the first field only, when nothing of the new record has been gathered; the
        // same text for a later field is an error.
        if (end) {
          s.close();
          return kExitValue;
        }
        // The values already gathered in line are dropped, so without --raw no partial record is
        // printed.
        print(value, o.raw);
        return status;
      }
      // Raw values go out at once with their own line ends, one per line; otherwise a record
      // becomes one line with tabs between its values.
      if (o.raw) {
        print(value, true);
      } else {
        line += (i == 0 ? "" : "\t") + value;
      }
    }
    if (!o.raw) print(line, false);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  // Options may stand before, between or after the words, and a repeated one replaces the earlier
  // value. Words starting with "--" are taken as options, so a KEY or FIELD cannot begin that way.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return kExitValue;
    }
    if (arg == "--raw") {
      o.raw = true;
    } else if (arg == "--dde-socket" || arg == "--company") {
      // Tested before ++i reads the next argument, which is then taken as the value whatever it
      // looks like.
      if (i + 1 >= argc) return usage(arg + " needs a value");
      (arg == "--company" ? o.company : o.socket) = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return usage("unknown option " + arg);
    } else {
      o.words.push_back(arg);
    }
  }
  if (o.words.empty()) return usage("no command");
  // A line end would end the protocol line early and start another one.
  for (const std::string& word : o.words) {
    if (word.find_first_of("\r\n") != std::string::npos) return usage("a word cannot hold a line end");
  }
  // The company name is sent as the topic in the INITIATE line, whose parts are separated by
  // blanks. An empty name passes and means that the company is looked up.
  if (o.company.find_first_of(" \r\n") != std::string::npos) return usage("a company name has no blanks");
  const std::string& command = o.words.front();
  if (command == "topics") return o.words.size() == 1 ? run_topics(o) : usage("topics takes no words");
  if (command == "item") return run_item(o);
  if (command == "request") return run_request(o);
  if (command == "walk") return run_walk(o);
  return usage("unknown command " + command);
}
