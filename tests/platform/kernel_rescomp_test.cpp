// The resource compiler as the build runs it: sources in a folder, faults reported as
// file:line, tables written only when everything is right.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel_test_dir.h"

namespace {

using zan::testing_support::TempDir;

// Runs the zan-rescomp program on small sources written to a temporary folder and checks its exit
// code, its messages and the C++ tables it writes. RunRescomp builds the shell command and
// collects the result for every test here. The fault tests look for messages starting with the
// path and line of the faulty source, while the good case searches out.cpp for exact table rows
// and uses DecodeLiteral to turn generated string literals back into bytes.
std::string RescompPath() {
  // The environment variable wins over the path compiled in under the same name, so a moved build
  // folder can be tested without rebuilding.
  const char* dir = std::getenv("ZAN_BINARY_DIR");
  return std::string(dir != nullptr ? dir : ZAN_BINARY_DIR) + "/tools/rescomp/zan-rescomp";
}

struct RunResult {
  // Stays -1 when the command could not be started or did not exit normally, which keeps such runs
  // apart from success (0) and reported faults (1).
  int exit_code = -1;
  std::string output;  // standard error and output together
};

// Stops the shell from splitting or expanding a path. A single quote inside the string would end
// the quoting early, so callers must not pass one.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Source and code names are relative to dir and quoted here, but extra is pasted in as it is, so
// its caller has to quote the paths in it. The class list is written anew for each run; a test
// that uses a window class of the program's own can name only the two listed in it.
RunResult RunRescomp(const TempDir& dir, const std::vector<std::string>& sources, const std::vector<std::string>& code = {},
                     const std::string& extra = "") {
  std::string classes = dir.Write("classes.txt", "# test classes\nTOV_Edit\nSuperListBox\n");
  std::string cmd = Quote(RescompPath()) + " --out " + Quote(dir.path() + "/out.cpp") + " --classes " + Quote(classes) +
                    " --depfile " + Quote(dir.path() + "/out.d") + " " + extra + " --resources";
  for (const auto& s : sources) cmd += " " + Quote(dir.path() + "/" + s);
  cmd += " --code";
  for (const auto& c : code) cmd += " " + Quote(dir.path() + "/" + c);
  cmd += " 2>&1";
  RunResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  // The output is read to its end before pclose, so the child cannot stall on a full pipe while
  // the test waits for it to exit.
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = ::pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Undoes the compiler's C++ string literal pieces ("..." "...") into bytes.
std::string DecodeLiteral(const std::string& src, size_t* pos) {
  std::string out;
  // Each turn decodes one quoted piece. Pieces separated only by blanks or newlines are joined,
  // and any other character, such as the comma after the literal, ends the loop.
  while (true) {
    size_t q = src.find('"', *pos);
    if (q == std::string::npos) return out;
    size_t i = q + 1;
    while (i < src.size() && src[i] != '"') {
      if (src[i] == '\\') {
        char e = src[i + 1];
        if (e >= '0' && e <= '7') {
          // An octal escape has exactly three digits here: \351 gives 3*64 + 5*8 + 1 = 233, and
          // the index moves 4 places past the backslash and the digits.
          out += static_cast<char>(std::stoi(src.substr(i + 1, 3), nullptr, 8));
          i += 4;
        } else {
          // Another escaped character stands for itself, which fits quotes and backslashes. A
          // letter escape for a newline would decode to the letter, so line ends have to arrive in
          // octal.
          out += e;
          i += 2;
        }
      } else {
        out += src[i++];
      }
    }
    *pos = i + 1;
    // By now *pos is just past the closing quote, so a caller can go on searching behind the
    // literal.
    size_t next = src.find_first_not_of(" \n", *pos);
    if (next == std::string::npos || src[next] != '"') return out;
  }
}

// One faulty source and the start of its message. The text is written to file, and expected begins
// with the same file name because the test puts the folder path in front of it.
struct BadSource {
  const char* what;
  const char* file;
  const char* text;
  const char* expected;  // in the output
};

const BadSource kBadSources[] = {
    {"duplicate dialog number", "a.dlg",
     "DIALOG 5 \"A\" 0 0 100 50\nEND\n\nDIALOG 5 \"B\" 0 0 100 50\nEND\n", "a.dlg:4: error: dialog 5 is already defined at "},
    {"duplicate dialog name regardless of case", "a.dlg",
     "DIALOG Address \"A\" 0 0 100 50\nEND\nDIALOG ADDRESS \"B\" 0 0 100 50\nEND\n", "a.dlg:3: error: dialog \"ADDRESS\" is already"},
    {"unknown class", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  CONTROL \"TOV_Bogus\" \"\" 10 1 1 20 10\nEND\n",
     "a.dlg:2: error: unknown window class \"TOV_Bogus\""},
    {"unknown dialog class", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50 CLASS \"NoSuchClass\"\nEND\n",
     "a.dlg:1: error: dialog 5 has unknown window class \"NoSuchClass\""},
    {"control outside its dialog", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  LTEXT \"x\" -1 90 10 20 10\nEND\n",
     "a.dlg:2: error: control -1 at 90,10 size 20x10 lies outside dialog 5"},
    {"control at a negative position", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  EDITTEXT 3 -1 10 20 10\nEND\n",
     "a.dlg:2: error: control 3 at -1,10"},
    {"duplicate control id", "a.dlg",
     "DIALOG 5 \"A\" 0 0 100 50\n  EDITTEXT 3 1 1 20 10\n  PUSHBUTTON \"&Ok\" 3 1 20 20 10\nEND\n",
     "a.dlg:3: error: control id 3 is already used in dialog 5 at "},
    {"dialog units beyond 16 bits", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  EDITTEXT 3 1 1 40000 10\nEND\n",
     "a.dlg:2: error: control size must not be negative and every value within -32768..32767"},
    {"unknown style", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50 STYLE WS_POPUP|WS_CAPTON\nEND\n",
     "a.dlg:1: error: unknown style 'WS_CAPTON'"},
    {"unknown control style", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  EDITTEXT 3 1 1 20 10 WS_TABSTOP | ES_BOGUS\nEND\n",
     "a.dlg:2: error: unknown style 'ES_BOGUS'"},
    {"unknown control keyword", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  BUTTONX \"a\" 1 1 1 2 2\nEND\n",
     "a.dlg:2: error: unknown control keyword 'BUTTONX'"},
    {"dialog without END", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  EDITTEXT 3 1 1 20 10\n", "a.dlg:1: error: dialog 5 has no END"},
    {"icon control naming no icon", "a.dlg", "DIALOG 5 \"A\" 0 0 100 50\n  ICON \"NOPE\" -1 1 1 20 20\nEND\n",
     "a.dlg:2: error: unknown icon \"NOPE\""},
    {"text character outside Windows-1252", "a.str", "1 \"ok\"\n2 \"snow \xE2\x98\x83\"\n",
     "a.str:2: error: character U+2603 has no Windows-1252 code"},
    {"text that is not UTF-8", "a.str", "2 \"bad \xC3(\"\n", "a.str:1: error: text is not valid UTF-8"},
    {"string number twice", "a.str", "7 \"one\"\n# comment\n7 \"two\"\n", "a.str:3: error: string 7 is already defined at "},
    {"duplicate menu regardless of case", "a.menu", "MENU ZAN\n  ITEM \"&A\" 1\nEND\nMENU zan\n  ITEM \"&B\" 2\nEND\n",
     "a.menu:4: error: menu \"zan\" is already defined at "},
    {"duplicate menu item id", "a.menu", "MENU M\n  POPUP \"&F\"\n    ITEM \"&A\" 1\n    ITEM \"&B\" 1\n  END\nEND\n",
     "a.menu:4: error: menu item id 1 is already used at "},
    {"unknown menu option", "a.menu", "MENU M\n  ITEM \"&A\" 1 GREYED\nEND\n", "a.menu:2: error: unknown menu option 'GREYED'"},
    {"popup without END", "a.menu", "MENU M\n  POPUP \"&F\"\n    ITEM \"&A\" 1\nEND\n", "a.menu:1: error: menu \"M\" has no END"},
    {"icon row of the wrong width", "a.icon", "ICON I 2 2\nCOLOR . NONE\nPIXELS\n..\n...\nEND\n",
     "a.icon:5: error: a row must be one word of 2 colour characters"},
    {"icon colour not in the palette", "a.icon", "ICON I 2 1\nCOLOR . NONE\nPIXELS\n.x\nEND\n",
     "a.icon:4: error: colour 'x' is not in the palette"},
    {"icon with too few rows", "a.icon", "ICON I 2 2\nCOLOR . NONE\nPIXELS\n..\nEND\n", "a.icon:5: error: icon I has 1 rows, not 2"},
    {"icon colour defined twice", "a.icon", "ICON I 1 1\nCOLOR . NONE\nCOLOR . FFFFFF\nPIXELS\n.\nEND\n",
     "a.icon:3: error: colour '.' is defined twice"},
    {"asset file missing", "a.asset", "# web\nASSET \"index.html\" ../nowhere/index.html\n", "a.asset:2: error: cannot read asset file "},
    {"build path without --build", "a.asset", "ASSET \"HELP.DAT\" ${BUILD}/HELP.DAT\n",
     "a.asset:1: error: the path names ${BUILD} but no --build folder was given"},
    {"malformed asset line", "a.asset", "ASSET index.html index.html\n", "a.asset:1: error: expected: ASSET \"name\" path"},
};

TEST(KernelRescomp, ReportsEachFaultWithFileAndLine) {
  for (const auto& c : kBadSources) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case keeps an out.cpp or source from one case out of the next, which
    // the check for a missing out.cpp depends on.
    TempDir dir;
    dir.Write(c.file, c.text);
    RunResult r = RunRescomp(dir, {c.file});
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find(dir.path() + "/" + c.expected), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out.cpp")) << "tables written despite a fault";
  }
}

TEST(KernelRescomp, FaultsAcrossFiles) {
  TempDir dir;
  dir.Write("one.dlg", "DIALOG 9 \"A\" 0 0 100 50\nEND\n");
  dir.Write("two.dlg", "\nDIALOG 9 \"B\" 0 0 100 50\nEND\n");
  // The resource name is the file name without folder and extension, compared without case, so
  // these two files both claim FORM "CHECK".
  dir.Write("x/Check.form", "form one\n");
  dir.Write("y/CHECK.form", "form two\n");
  dir.Write("s.str", "1 \"one\"\n");
  dir.Write("code.cpp", "void f() {\n  ShowMessage(Msg(1));\n  ShowMessage(Msg(4242));  // missing\n  kMsg(99);\n}\n");
  RunResult r = RunRescomp(dir, {"one.dlg", "two.dlg", "x/Check.form", "y/CHECK.form", "s.str"}, {"code.cpp"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find(dir.path() + "/two.dlg:2: error: dialog 9 is already defined at " + dir.path() + "/one.dlg:1"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(dir.path() + "/y/CHECK.form:1: error: resource FORM \"CHECK\" is already defined at "),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(dir.path() + "/code.cpp:3: error: message 4242 has no text"), std::string::npos) << r.output;
  // The blank after the 1 keeps this from matching a longer number that begins with 1.
  EXPECT_EQ(r.output.find("message 1 "), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("message 99"), std::string::npos) << r.output;
}

TEST(KernelRescomp, CompilesGoodSourcesIntoTables) {
  TempDir dir;
  // SHAREDID lets both radio buttons use id 11, which would otherwise be a duplicate. The class
  // tov_edit matches TOV_Edit in the class list without regard to case.
  dir.Write("d.dlg",
            "# the About box\n"
            "DIALOG 20 \"About\" 0 0 180 90 STYLE DS_MODALFRAME | WS_POPUP|WS_CAPTION MENU M CLASS \"SuperListBox\"\n"
            "  ICON \"ZAN\" -1 12 12 20 20\n"
            "  CONTROL \"tov_edit\" \"\" 10 50 30 60 12 WS_TABSTOP|WS_BORDER|0x10\n"
            "  RADIOBUTTON \"&A\" 11 50 50 60 12 WS_GROUP SHAREDID\n"
            "  RADIOBUTTON \"&B\" 11 50 62 60 12 SHAREDID\n"
            "  DEFPUSHBUTTON \"&Ok\" 1 65 76 50 14 WS_TABSTOP\n"
            "END\n");
  dir.Write("m.menu", "MENU M\n  POPUP \"&File\"\n    ITEM \"&Open...\" 1 CHECKED|GRAYED\n    SEPARATOR\n  END\n  ITEM \"&Help\" 9\nEND\n");
  dir.Write("z.icon", "ICON ZAN 2 1\nCOLOR . NONE\nCOLOR k 10203040\nPIXELS\n.k\nEND\n");
  std::string all_bytes;
  // All 256 byte values, among them zero, the quote and the backslash, have to survive the trip
  // through a C++ literal.
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  dir.Write("web/bytes.bin", all_bytes);
  // An asset path is relative to the folder of the .asset file, so ../web is reached from assets.
  // ${BUILD} is replaced by the folder given with --build.
  dir.Write("assets/web.asset", "ASSET \"bin/all.bin\" ../web/bytes.bin\nASSET \"HELP.DAT\" ${BUILD}/data/HELP.DAT\n");
  dir.Write("build/data/HELP.DAT", "help");
  dir.Write("s.str", "7 \"caf\xC3\xA9 \xE2\x82\xAC \\x41\\xff\"\n");
  // Mixed line ends on purpose: the lone newline must become CRLF, the existing CRLF must not be
  // doubled, and the last line must not gain an ending.
  dir.Write("Invoice-plain_paper.form", "line one\nline two\r\nend");
  RunResult r = RunRescomp(dir, {"d.dlg", "m.menu", "z.icon", "assets/web.asset", "Invoice-plain_paper.form", "s.str"}, {},
                           "--build " + Quote(dir.path() + "/build"));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::string out = dir.Read("out.cpp");

  // The style is WS_POPUP 0x80000000, WS_CAPTION 0x00C00000 and DS_MODALFRAME 0x80 added up. The
  // final 5 counts the controls.
  EXPECT_NE(out.find("{20, nullptr, \"About\", 0x80C00080u, 0, 0, 180, 90, \"SuperListBox\", \"M\", kDialogItems0, 5}"),
            std::string::npos)
      << out;
  // UTF-8 sources become Windows-1252 texts; \\xNN is a byte as it is.
  EXPECT_NE(out.find("{7, \"caf\\351 \\200 A\\377\"}"), std::string::npos) << out;
  // An ICON line becomes a STATIC control whose text is the icon's name; style 3 is SS_ICON.
  EXPECT_NE(out.find("{\"STATIC\", \"ZAN\", -1, 12, 12, 20, 20, 0x00000003u}"), std::string::npos);
  // WS_BORDER 0x800000, WS_TABSTOP 0x10000 and the literal 0x10 give 0x810010, so names and
  // numbers mix in a style.
  EXPECT_NE(out.find("{\"tov_edit\", \"\", 10, 50, 30, 60, 12, 0x00810010u}"), std::string::npos);
  EXPECT_NE(out.find("{\"BUTTON\", \"&B\", 11, 50, 62, 60, 12, 0x00000004u}"), std::string::npos);
  EXPECT_NE(out.find("{\"BUTTON\", \"&Ok\", 1, 65, 76, 50, 14, 0x00010001u}"), std::string::npos);
  // Menu items in pre-order with depth, flags (MF_POPUP 0x10, CHECKED|GRAYED 0x9, MF_SEPARATOR 0x800) and id.
  EXPECT_NE(out.find("{0, 0x10, 0, \"&File\"},\n  {1, 0x9, 1, \"&Open...\"},\n  {1, 0x800, 0, \"\"},\n  {0, 0x0, 9, \"&Help\"},"),
            std::string::npos)
      << out;
  // The colour is read as hexadecimal pairs, so 10 20 30 40 appear as 16, 32, 48 and 64 in
  // decimal.
  EXPECT_NE(out.find("0, 0, 0, 0, 16, 32, 48, 64,"), std::string::npos);  // transparent, then 10203040
  EXPECT_NE(out.find("{\"ZAN\", 2, 1, kIconPixels0}"), std::string::npos);

  size_t at = out.find("{\"ASSET\", \"bin/all.bin\",");
  ASSERT_NE(at, std::string::npos);
  // Starting 20 characters in skips the comma after "ASSET" and finds the one after the name,
  // which leaves the position just before the data literal.
  at = out.find(",", at + 20) + 1;
  EXPECT_EQ(DecodeLiteral(out, &at), all_bytes);
  // DecodeLiteral moved the position past the data, so this finds the length that follows it and
  // not a 256 elsewhere.
  EXPECT_NE(out.find("256},", at), std::string::npos);

  at = out.find("{\"FORM\", \"INVOICE-PLAIN_PAPER\",");
  ASSERT_NE(at, std::string::npos);
  at = out.find(",", at + 10) + 1;
  EXPECT_EQ(DecodeLiteral(out, &at), "line one\r\nline two\r\nend");

  // The depfile names the files read beyond the listed sources.
  std::string deps = dir.Read("out.d");
  EXPECT_NE(deps.find(dir.path() + "/web/bytes.bin"), std::string::npos) << deps;
  EXPECT_NE(deps.find(dir.path() + "/classes.txt"), std::string::npos) << deps;
  EXPECT_NE(deps.find(dir.path() + "/build/data/HELP.DAT"), std::string::npos) << deps;
  EXPECT_NE(out.find("{\"ASSET\", \"HELP.DAT\",\n   \"help\",\n   4},"), std::string::npos);
}

}  // namespace
