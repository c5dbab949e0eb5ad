// zan-rescomp: compiles the text resources of resources/ into one C++ source of tables.
//
//   zan-rescomp --out FILE.cpp [--root SRC] [--build DIR] [--classes FILE]
//               [--depfile FILE] --resources FILES... --code FILES...
//
// Sources by extension: .str strings, .dlg dialogs, .menu menus, .icon icons, .form FORM
// programs, .asset ASSET listings (formats in the readers' headers). The window classes
// that dialogs may use besides the standard ones come from --classes, or else from
// SRC/resources/classes.txt. --depfile writes the files read beyond the listed sources
// (asset files, the class list) as a make-style dependency file. --build is the folder
// that ${BUILD}/ in an asset listing stands for (files the build makes).
//
// Each fault (a duplicate id, a malformed line, an unknown class or style, a control
// outside its dialog, a text the code names but the table lacks) is reported with its
// file and line; any fault fails the build and nothing is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"
#include "code_references.h"
#include "diagnostics.h"
#include "dialog_file.h"
#include "emit.h"
#include "icon_file.h"
#include "menu_file.h"
#include "model.h"
#include "raw_files.h"
#include "string_table.h"

namespace {

bool ends_with(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Writes `text` to `path` only when it differs, so that unchanged tables relink nothing.
bool write_if_changed(const std::string& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  std::stringstream previous;
  previous << old.rdbuf();
  if (old && previous.str() == text) return true;
  std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << text;
    if (!f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

std::string depfile_escape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_path, root, build_dir, classes_path, depfile;
  std::vector<std::string> sources, code;
  std::vector<std::string>* list = nullptr;
  const std::pair<const char*, std::string*> valued[] = {
      {"--out", &out_path}, {"--root", &root}, {"--build", &build_dir}, {"--classes", &classes_path}, {"--depfile", &depfile}};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string* option = nullptr;
    for (const auto& [name, target] : valued) {
      if (a == name) option = target;
    }
    if (option != nullptr && i + 1 < argc) {
      *option = argv[++i];
      list = nullptr;
    } else if (a == "--resources") {
      list = &sources;
    } else if (a == "--code") {
      list = &code;
    } else if (list != nullptr && a.rfind("--", 0) != 0) {
      list->push_back(a);
    } else {
      std::fprintf(stderr, "zan-rescomp: unexpected argument %s\n", a.c_str());
      return 2;
    }
  }
  if (out_path.empty()) {
    std::fprintf(stderr,
                 "usage: zan-rescomp --out FILE [--root SRC] [--build DIR] [--classes FILE] [--depfile FILE] "
                 "--resources FILES... --code FILES...\n");
    return 2;
  }
  if (classes_path.empty() && !root.empty()) classes_path = root + "/resources/classes.txt";

  rescomp::Resources res;
  res.build_dir = build_dir;
  if (!classes_path.empty()) rescomp::read_class_list(classes_path, &res);
  for (const auto& path : sources) {
    if (ends_with(path, ".str")) {
      rescomp::read_string_file(path, &res.strings);
    } else if (ends_with(path, ".dlg")) {
      rescomp::read_dialog_file(path, &res);
    } else if (ends_with(path, ".menu")) {
      rescomp::read_menu_file(path, &res);
    } else if (ends_with(path, ".icon")) {
      rescomp::read_icon_file(path, &res);
    } else if (ends_with(path, ".form")) {
      rescomp::read_form_file(path, &res);
    } else if (ends_with(path, ".asset")) {
      rescomp::read_asset_listing(path, &res);
    } else {
      rescomp::report_error(path, 0, "unknown kind of resource source");
    }
  }
  rescomp::check_resources(res);

  std::vector<rescomp::CodeReference> refs;
  for (const auto& path : code) rescomp::scan_code_file(path, &refs);
  for (const auto& r : refs) {
    if (!res.strings.count(r.id)) rescomp::report_error(r.file, r.line, "message " + std::to_string(r.id) + " has no text in resources/");
  }

  if (rescomp::error_count() > 0) {
    std::fprintf(stderr, "zan-rescomp: %d error(s); no tables written\n", rescomp::error_count());
    return 1;
  }

  if (!write_if_changed(out_path, rescomp::emit_tables(res))) {
    std::fprintf(stderr, "zan-rescomp: cannot write %s\n", out_path.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string deps = depfile_escape(out_path) + ":";
    for (const auto& in : res.inputs) deps += " \\\n  " + depfile_escape(in);
    if (!write_if_changed(depfile, deps + "\n")) {
      std::fprintf(stderr, "zan-rescomp: cannot write %s\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
