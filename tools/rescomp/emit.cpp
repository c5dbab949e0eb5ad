#include "emit.h"

#include <cstdio>
#include <sstream>

namespace rescomp {

namespace {

std::string name_or_null(const ResourceKey& k) { return k.number >= 0 ? "nullptr" : cpp_literal(k.name); }

void write_strings(std::ostream& out, const StringTable& table) {
  out << "const StringResource kStrings[] = {\n";
  for (const auto& [id, src] : table) out << "  {" << id << ", " << cpp_literal(src.text) << "},\n";
  if (table.empty()) out << "  {0, nullptr},\n";
  out << "};\nconst std::size_t kStringCount = " << table.size() << ";\n\n";
}

void write_dialogs(std::ostream& out, const std::vector<Dialog>& dialogs) {
  out << "namespace {\n";
  for (size_t i = 0; i < dialogs.size(); ++i) {
    if (dialogs[i].items.empty()) continue;
    out << "const DialogItemResource kDialogItems" << i << "[] = {\n";
    for (const auto& it : dialogs[i].items) {
      char style[16];
      std::snprintf(style, sizeof style, "0x%08X", it.style);
      out << "  {" << cpp_literal(it.class_name) << ", " << cpp_literal(it.text) << ", " << it.id << ", " << it.x << ", "
          << it.y << ", " << it.cx << ", " << it.cy << ", " << style << "u},\n";
    }
    out << "};\n";
  }
  out << "}  // namespace\n\nconst DialogResource kDialogs[] = {\n";
  for (size_t i = 0; i < dialogs.size(); ++i) {
    const auto& d = dialogs[i];
    char style[16];
    std::snprintf(style, sizeof style, "0x%08X", d.style);
    out << "  {" << d.key.number << ", " << name_or_null(d.key) << ", " << cpp_literal(d.caption) << ", " << style
        << "u, " << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy << ", " << cpp_literal(d.class_name) << ", "
        << cpp_literal(d.menu) << ", " << (d.items.empty() ? "nullptr" : "kDialogItems" + std::to_string(i)) << ", "
        << d.items.size() << "},\n";
  }
  if (dialogs.empty()) out << "  {-1, nullptr, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0},\n";
  out << "};\nconst std::size_t kDialogCount = " << dialogs.size() << ";\n\n";
}

void write_menus(std::ostream& out, const std::vector<Menu>& menus) {
  out << "namespace {\n";
  for (size_t i = 0; i < menus.size(); ++i) {
    if (menus[i].items.empty()) continue;
    out << "const MenuItemResource kMenuItems" << i << "[] = {\n";
    for (const auto& it : menus[i].items) {
      out << "  {" << it.depth << ", 0x" << std::hex << it.flags << std::dec << ", " << it.id << ", "
          << cpp_literal(it.text) << "},\n";
    }
    out << "};\n";
  }
  out << "}  // namespace\n\nconst MenuResource kMenus[] = {\n";
  for (size_t i = 0; i < menus.size(); ++i) {
    const auto& m = menus[i];
    out << "  {" << m.key.number << ", " << name_or_null(m.key) << ", "
        << (m.items.empty() ? "nullptr" : "kMenuItems" + std::to_string(i)) << ", " << m.items.size() << "},\n";
  }
  if (menus.empty()) out << "  {-1, nullptr, nullptr, 0},\n";
  out << "};\nconst std::size_t kMenuCount = " << menus.size() << ";\n\n";
}

void write_icons(std::ostream& out, const std::vector<Icon>& icons) {
  out << "namespace {\n";
  for (size_t i = 0; i < icons.size(); ++i) {
    out << "const uint8_t kIconPixels" << i << "[] = {";
    for (size_t b = 0; b < icons[i].rgba.size(); ++b) {
      if (b % 16 == 0) out << "\n ";
      out << " " << static_cast<unsigned>(icons[i].rgba[b]) << ",";
    }
    out << "\n};\n";
  }
  out << "}  // namespace\n\nconst IconResource kIcons[] = {\n";
  for (size_t i = 0; i < icons.size(); ++i) {
    out << "  {" << cpp_literal(icons[i].name) << ", " << icons[i].width << ", " << icons[i].height << ", kIconPixels" << i
        << "},\n";
  }
  if (icons.empty()) out << "  {nullptr, 0, 0, nullptr},\n";
  out << "};\nconst std::size_t kIconCount = " << icons.size() << ";\n\n";
}

void write_raws(std::ostream& out, const std::vector<RawResource>& raws) {
  out << "const RawResource kRawResources[] = {\n";
  for (const auto& r : raws) {
    out << "  {" << cpp_literal(r.type) << ", " << cpp_literal(r.name) << ",\n   " << cpp_literal(r.data) << ",\n   "
        << r.data.size() << "},\n";
  }
  if (raws.empty()) out << "  {nullptr, nullptr, nullptr, 0},\n";
  out << "};\nconst std::size_t kRawResourceCount = " << raws.size() << ";\n\n";
}

}  // namespace

std::string cpp_literal(const std::string& bytes) {
  std::string out = "\"";
  size_t piece = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += static_cast<char>(c);
      piece += 2;
    } else if (c < 32 || c >= 127) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
      piece += 4;
    } else {
      out += static_cast<char>(c);
      ++piece;
    }
    // Break long data after a line feed or every ~100 characters; octal escapes are
    // always three digits, so a piece never runs into the next one's digits.
    if (piece >= 100 || (c == '\n' && piece >= 40 && i + 1 < bytes.size())) {
      if (i + 1 < bytes.size()) out += "\"\n    \"";
      piece = 0;
    }
  }
  return out + "\"";
}

std::string emit_tables(const Resources& res) {
  std::ostringstream out;
  out << "// Generated by zan-rescomp from resources/. Do not edit.\n"
      << "#include \"platform/win/resource_data.h\"\n\nnamespace zan::resdata {\n\n";
  write_strings(out, res.strings);
  write_dialogs(out, res.dialogs);
  write_menus(out, res.menus);
  write_icons(out, res.icons);
  write_raws(out, res.raws);
  out << "}  // namespace zan::resdata\n";
  return out.str();
}

}  // namespace rescomp
