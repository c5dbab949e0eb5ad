// The style names a dialog source may use, with their values.
//
// One table for the resource compiler, which must not depend on the program's headers
// (it runs on the build host before the program exists). A test compiles this table
// against platform/win/messages_def.h and controls_def.h and fails when a value differs
// or a style constant of those headers is missing here. Masks (BS_TYPEMASK, ...) are not
// styles and are left out.
#pragma once
#include <cstdint>
#include <string_view>

namespace rescomp {

struct StyleName {
  std::string_view name;
  uint32_t value;
};

inline constexpr StyleName kStyleNames[] = {
    {"WS_OVERLAPPED", 0x00000000},
    {"WS_POPUP", 0x80000000},
    {"WS_CHILD", 0x40000000},
    {"WS_MINIMIZE", 0x20000000},
    {"WS_VISIBLE", 0x10000000},
    {"WS_DISABLED", 0x08000000},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_MAXIMIZE", 0x01000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", 0x00040000},
    {"WS_GROUP", 0x00020000},
    {"WS_TABSTOP", 0x00010000},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_OVERLAPPEDWINDOW", 0x00CF0000},
    {"WS_POPUPWINDOW", 0x80880000},
    {"BS_PUSHBUTTON", 0x00000000},
    {"BS_DEFPUSHBUTTON", 0x00000001},
    {"BS_CHECKBOX", 0x00000002},
    {"BS_AUTOCHECKBOX", 0x00000003},
    {"BS_RADIOBUTTON", 0x00000004},
    {"BS_3STATE", 0x00000005},
    {"BS_AUTO3STATE", 0x00000006},
    {"BS_GROUPBOX", 0x00000007},
    {"BS_AUTORADIOBUTTON", 0x00000009},
    {"BS_LEFTTEXT", 0x00000020},
    {"ES_LEFT", 0x00000000},
    {"ES_CENTER", 0x00000001},
    {"ES_RIGHT", 0x00000002},
    {"ES_MULTILINE", 0x00000004},
    {"ES_UPPERCASE", 0x00000008},
    {"ES_LOWERCASE", 0x00000010},
    {"ES_PASSWORD", 0x00000020},
    {"ES_AUTOVSCROLL", 0x00000040},
    {"ES_AUTOHSCROLL", 0x00000080},
    {"ES_NOHIDESEL", 0x00000100},
    {"ES_READONLY", 0x00000800},
    {"ES_WANTRETURN", 0x00001000},
    {"SS_LEFT", 0x00000000},
    {"SS_CENTER", 0x00000001},
    {"SS_RIGHT", 0x00000002},
    {"SS_ICON", 0x00000003},
    {"SS_BLACKRECT", 0x00000004},
    {"SS_GRAYRECT", 0x00000005},
    {"SS_WHITERECT", 0x00000006},
    {"SS_BLACKFRAME", 0x00000007},
    {"SS_GRAYFRAME", 0x00000008},
    {"SS_WHITEFRAME", 0x00000009},
    {"SS_SIMPLE", 0x0000000B},
    {"SS_LEFTNOWORDWRAP", 0x0000000C},
    {"SS_NOPREFIX", 0x00000080},
    {"LBS_NOTIFY", 0x00000001},
    {"LBS_SORT", 0x00000002},
    {"LBS_NOREDRAW", 0x00000004},
    {"LBS_MULTIPLESEL", 0x00000008},
    {"LBS_USETABSTOPS", 0x00000080},
    {"LBS_NOINTEGRALHEIGHT", 0x00000100},
    {"LBS_WANTKEYBOARDINPUT", 0x00000400},
    {"LBS_STANDARD", 0x00A00003},
    {"CBS_SIMPLE", 0x00000001},
    {"CBS_DROPDOWN", 0x00000002},
    {"CBS_DROPDOWNLIST", 0x00000003},
    {"CBS_SORT", 0x00000100},
    {"SBS_HORZ", 0x00000000},
    {"SBS_VERT", 0x00000001},
    {"DS_ABSALIGN", 0x00000001},
    {"DS_SYSMODAL", 0x00000002},
    {"DS_LOCALEDIT", 0x00000020},
    {"DS_SETFONT", 0x00000040},
    {"DS_MODALFRAME", 0x00000080},
    {"DS_NOIDLEMSG", 0x00000100},
    {"DS_CENTER", 0x00000800},
};

// The value of a style name (exact spelling, upper case); false when unknown.
inline bool find_style_name(std::string_view name, uint32_t* value) {
  for (const auto& s : kStyleNames) {
    if (s.name == name) {
      *value = s.value;
      return true;
    }
  }
  return false;
}

// Menu item options (the MF_ values of platform/win/menu.h).
inline constexpr StyleName kMenuOptionNames[] = {
    {"GRAYED", 0x0001},
    {"INACTIVE", 0x0002},
    {"CHECKED", 0x0008},
    {"MENUBARBREAK", 0x0020},
    {"MENUBREAK", 0x0040},
};
inline constexpr uint32_t kMenuPopup = 0x0010;
inline constexpr uint32_t kMenuSeparator = 0x0800;

inline bool find_menu_option(std::string_view name, uint32_t* value) {
  for (const auto& s : kMenuOptionNames) {
    if (s.name == name) {
      *value = s.value;
      return true;
    }
  }
  return false;
}

}  // namespace rescomp
