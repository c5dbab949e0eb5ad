/*
 * Turns form files, asset listings and the class list into entries of one shared Resources, which
 * each call appends to. Form text has its line ends normalized while asset bytes go in untouched.
 * A file that cannot be read ends its call, but a bad line in a listing or class list is reported
 * and skipped, so the lines after it still count.
 */
#include "raw_files.h"

#include <filesystem>
#include <vector>

#include "diagnostics.h"
#include "lexer.h"

namespace rescomp {

namespace fs = std::filesystem;

void read_form_file(const std::string& path, Resources* out) {
  std::string bytes;
  if (!read_file_bytes(path, &bytes)) {
    report_error(path, 0, "cannot read the file");
    return;
  }
  RawResource r;
  r.origin = {path, 1};
  r.type = "FORM";
  r.name = upper(fs::path(path).stem().string());
  r.data.reserve(bytes.size() + bytes.size() / 16);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The look back at the previous byte keeps an existing CR LF from gaining a second CR:
    // "a\nb\r\n" becomes "a\r\nb\r\n". The i == 0 test guards that look back when the file starts
    // with a line feed.
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) r.data += '\r';
    r.data += bytes[i];
  }
  out->raws.push_back(std::move(r));
}

void read_asset_listing(const std::string& path, Resources* out) {
  std::vector<SourceLine> lines;
  if (!read_source_lines(path, &lines)) return;
  fs::path folder = fs::path(path).parent_path();
  for (const auto& line : lines) {
    const auto& w = line.words;
    if (w.size() != 3 || w[0].quoted || w[0].text != "ASSET" || !w[1].quoted || w[1].text.empty() || w[2].text.empty()) {
      report_error(path, line.number, "expected: ASSET \"name\" path");
      continue;
    }
    static const std::string kBuildPrefix = "${BUILD}/";
    fs::path file = folder / w[2].text;
    // Comparing at position 0 only means the prefix counts solely at the start of the path. With
    // build folder "out", "${BUILD}/HELP.DAT" becomes "out/HELP.DAT" and the listing's own folder
    // plays no part.
    if (w[2].text.rfind(kBuildPrefix, 0) == 0) {
      if (out->build_dir.empty()) {
        report_error(path, line.number, "the path names ${BUILD} but no --build folder was given");
        continue;
      }
      file = fs::path(out->build_dir) / w[2].text.substr(kBuildPrefix.size());
    }
    RawResource r;
    r.origin = {path, line.number};
    r.type = "ASSET";
    r.name = w[1].text;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || !read_file_bytes(file.string(), &r.data)) {
      report_error(path, line.number, "cannot read asset file " + file.lexically_normal().string());
      continue;
    }
    out->inputs.push_back(file.lexically_normal().string());
    out->raws.push_back(std::move(r));
  }
}

void read_class_list(const std::string& path, Resources* out) {
  std::vector<SourceLine> lines;
  if (!read_source_lines(path, &lines)) return;
  out->inputs.push_back(path);
  for (const auto& line : lines) {
    if (line.words.size() != 1) {
      report_error(path, line.number, "expected one class name a line");
      continue;
    }
    out->known_classes.push_back(line.words[0].text);
  }
}

}  // namespace rescomp
