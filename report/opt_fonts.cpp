// OPT_FONTDLGMANAGER: dialog 194. Five radio buttons name the standard fonts; choosing one
// loads its face, size and style into the controls, "&Replace" stores the controls back
// into it, OK copies all five into the options record (offset 163).
#include "report/opt_fonts.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/messages.h"
#include "platform/win/controls_def.h"
#include "platform/win/dialog.h"
#include "report/opt.h"
#include "report/printer_setup.h"

namespace zan {
namespace {

constexpr int kFaceList = 101;
constexpr int kFixedOnly = 102;
constexpr int kDeviceOnly = 103;
constexpr int kSizeList = 104;
constexpr int kBold = 105;
constexpr int kItalic = 106;
constexpr int kUnderline = 107;
constexpr int kStrikeout = 108;
// The five font buttons take 110 to 114, directly before Replace at 115. Label and the command
// handler compute the slot from this base, so the ids must stay consecutive.
constexpr int kFirstFontButton = 110;
constexpr int kReplace = 115;
constexpr int kSelectedSet = 116;
constexpr int kPrinterSet = 117;
constexpr int kAllSet = 118;
constexpr int kPrintSamples = 119;
constexpr int kMaxFaces = 40;
// A scalable face offers these sizes (points).
constexpr int kSizes[] = {8, 10, 12, 14, 18, 24};

struct Face {
  std::string name;
  uint8_t pitch_and_family = 0;
  bool device = false;
};

// The working copy of one dialog run. Replace changes only these fonts, and the options record is
// not touched until OK.
struct FontsDialog {
  LOGFONT fonts[5] = {};
  int selected = 0;
  std::vector<Face> faces;
};

FontsDialog* StateOf(HWND dialog) { return reinterpret_cast<FontsDialog*>(GetWindowLongPtr(dialog, GWL_USERDATA)); }

void FillFaces(HWND dialog, const FontsDialog& d) {
  SendDlgItemMessage(dialog, kFaceList, LB_RESETCONTENT, 0, 0);
  const std::string decides = LoadText(Msg(20325));
  // The entry for the computer's choice must stay at position 0: FillSizes and Replace treat only
  // positions above 0 as a real face.
  SendDlgItemMessage(dialog, kFaceList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(decides.c_str()));
  const bool fixed = IsDlgButtonChecked(dialog, kFixedOnly) != 0;
  const bool device = IsDlgButtonChecked(dialog, kDeviceOnly) != 0;
  for (const Face& face : d.faces) {
    // Only the two pitch bits are compared; the rest of the byte describes the family.
    if (fixed && (face.pitch_and_family & 3) != FIXED_PITCH) continue;
    if (device && !face.device) continue;
    SendDlgItemMessage(dialog, kFaceList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.name.c_str()));
  }
}

void FillSizes(HWND dialog) {
  SendDlgItemMessage(dialog, kSizeList, LB_RESETCONTENT, 0, 0);
  // Also covers the case of no selection, which the list box reports as a negative number. The
  // size list then stays empty.
  if (SendDlgItemMessage(dialog, kFaceList, LB_GETCURSEL, 0, 0) <= 0) return;  // the computer decides
  for (int size : kSizes) {
    const std::string text = std::to_string(size);
    SendDlgItemMessage(dialog, kSizeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

void Label(HWND dialog, const FontsDialog& d, int n) {
  // The & makes the digit the button's access key, so slot 0 is reached with 1.
  const std::string label = "&" + std::to_string(n + 1) + ". " + DescribeReportFont(d.fonts[n]);
  SetDlgItemText(dialog, kFirstFontButton + n, label.c_str());
}

void LoadControls(HWND dialog, const FontsDialog& d) {
  const LOGFONT& f = d.fonts[d.selected];
  const std::string face = f.lfFaceName[0] == '\0' ? LoadText(Msg(20325)) : std::string(f.lfFaceName);
  auto at = SendDlgItemMessage(dialog, kFaceList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(face.c_str()));
  // A face that is not in the list, for example one hidden by the filters, selects position 0. The
  // stored font stays as it is until Replace is chosen.
  SendDlgItemMessage(dialog, kFaceList, LB_SETCURSEL, static_cast<WPARAM>(at < 0 ? 0 : at), 0);
  // Must come after the face is selected, since it depends on that selection, and before the size
  // is looked up, since it empties the list.
  FillSizes(dialog);
  const std::string size = std::to_string(FontPoints(f));
  at = SendDlgItemMessage(dialog, kSizeList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(size.c_str()));
  // A size that is not offered falls back to position 2, which is 12 points in kSizes; a stored
  // font of 11 points therefore shows 12.
  SendDlgItemMessage(dialog, kSizeList, LB_SETCURSEL, static_cast<WPARAM>(at < 0 ? 2 : at), 0);
  CheckDlgButton(dialog, kBold, f.lfWeight >= FW_BOLD);
  CheckDlgButton(dialog, kItalic, f.lfItalic);
  CheckDlgButton(dialog, kUnderline, f.lfUnderline);
  CheckDlgButton(dialog, kStrikeout, f.lfStrikeOut);
}

void Replace(HWND dialog, FontsDialog& d) {
  LOGFONT font;
  const auto face_at = static_cast<int>(SendDlgItemMessage(dialog, kFaceList, LB_GETCURSEL, 0, 0));
  if (face_at > 0) {
    char face[64] = {};
    SendDlgItemMessage(dialog, kFaceList, LB_GETTEXT, static_cast<WPARAM>(face_at), reinterpret_cast<LPARAM>(face));
    // A face name longer than the logical font holds is cut to its field.
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%.*s", static_cast<int>(sizeof font.lfFaceName) - 1, face);
    char size[8] = {};
    const auto size_at = SendDlgItemMessage(dialog, kSizeList, LB_GETCURSEL, 0, 0);
    if (size_at >= 0) SendDlgItemMessage(dialog, kSizeList, LB_GETTEXT, static_cast<WPARAM>(size_at), reinterpret_cast<LPARAM>(size));
    // With no size selected, 12 points are used. This happens after a new face is clicked, because
    // FillSizes refills the list without selecting an entry.
    font.lfHeight = HeightForPoints(size[0] != '\0' ? std::atoi(size) : 12);
    // Weights are reduced to normal or bold here, so a font with any other weight loses it when
    // replaced.
    font.lfWeight = IsDlgButtonChecked(dialog, kBold) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = IsDlgButtonChecked(dialog, kItalic) ? 1 : 0;
    font.lfUnderline = IsDlgButtonChecked(dialog, kUnderline) ? 1 : 0;
    font.lfStrikeOut = IsDlgButtonChecked(dialog, kStrikeout) ? 1 : 0;
    // The list box gives back only the name, so pitch and family are looked up among the
    // enumerated faces.
    for (const Face& f : d.faces) {
      if (f.name == face) font.lfPitchAndFamily = f.pitch_and_family;
    }
  }
  d.fonts[d.selected] = font;  // "Computer Decides" stores an empty description
  Label(dialog, d, d.selected);
}

SampleSet ChosenSet(HWND dialog) {
  if (IsDlgButtonChecked(dialog, kPrinterSet)) return SampleSet::kPrinter;
  if (IsDlgButtonChecked(dialog, kAllSet)) return SampleSet::kAll;
  return SampleSet::kSelected;
}

}  // namespace

int FontPoints(const LOGFONT& font) {
  const int height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
  // Heights are counted at 300 units to 72 points, and adding 150 rounds to the nearest point. A
  // height of 50 gives (3600 + 150) / 300 = 12. The sign is dropped first, so -50 gives the same.
  return (height * 72 + 150) / 300;
}

// The inverse of FontPoints, with a negative result. For 12 points, 3636 / 72 is cut to 50 and
// returned as -50, which FontPoints turns back into 12. Each size in kSizes survives this round
// trip, so LoadControls finds it again.
int16_t HeightForPoints(int points) { return static_cast<int16_t>(-(points * 300 + 36) / 72); }

std::string DescribeReportFont(const LOGFONT& font) {
  if (font.lfFaceName[0] == '\0') return LoadText(Msg(20325));
  std::string text = font.lfFaceName;
  text += ", Size " + std::to_string(FontPoints(font));
  if (font.lfWeight >= FW_BOLD) text += ", Bold";
  if (font.lfItalic) text += ", Italic";
  if (font.lfUnderline) text += ", Underline";
  if (font.lfStrikeOut) text += ", Strikeout";
  return text;
}

void RunStandardFontsDialog(HWND owner) {
  FontsDialog d;
  // Copies the raw bytes, so the five LOGFONTs must have exactly the record's layout of 50 bytes
  // each, 250 in all.
  std::memcpy(d.fonts, Options().data() + options_record::kFonts, sizeof d.fonts);
  if (DialogBoxParam(GetProgramInstance(), MAKEINTRESOURCE(kFontsDialog), owner, OPT_FONTDLGMANAGER,
                     reinterpret_cast<LPARAM>(&d)) == IDOK) {
    // Changes the record in memory only; writing it to the file is left to the caller.
    std::memcpy(Options().data() + options_record::kFonts, d.fonts, sizeof d.fonts);
  }
}

}  // namespace zan

using namespace zan;

int OPT_ENUMALLFACES(const LOGFONT* font, const TEXTMETRIC*, int font_type, LPARAM data) {
  auto* d = reinterpret_cast<FontsDialog*>(data);
  // Returning 0 ends the enumeration, so faces after the fortieth are not offered.
  if (d->faces.size() >= kMaxFaces) return 0;
  d->faces.push_back({font->lfFaceName, font->lfPitchAndFamily, (font_type & DEVICE_FONTTYPE) != 0});
  return 1;
}

BOOL OPT_FONTDLGMANAGER(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  FontsDialog* d = StateOf(dialog);
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtr(dialog, GWL_USERDATA, lParam);
      // The pointer fetched on entry was read before the user data was set, so it is replaced
      // here.
      d = reinterpret_cast<FontsDialog*>(lParam);
      // Without a printer the face list holds only the computer's choice, and the dialog still
      // opens.
      if (const HDC printer = OpenPrinterDevice(); printer != 0) {
        EnumFonts(printer, nullptr, OPT_ENUMALLFACES, reinterpret_cast<LPARAM>(d));
        DeleteDC(printer);
      }
      FillFaces(dialog, *d);
      for (int n = 0; n < 5; ++n) Label(dialog, *d, n);
      CheckRadioButton(dialog, kFirstFontButton, kFirstFontButton + 4, kFirstFontButton);
      CheckRadioButton(dialog, kSelectedSet, kAllSet, kSelectedSet);
      LoadControls(dialog, *d);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam >= kFirstFontButton && wParam < kFirstFontButton + 5) {
        // Controls changed but not stored with Replace are lost here, as LoadControls overwrites
        // them with the new slot's font.
        d->selected = wParam - kFirstFontButton;
        LoadControls(dialog, *d);
        return TRUE;
      }
      switch (wParam) {
        case kFaceList:
          if (HIWORD(static_cast<DWORD>(lParam)) == LBN_SELCHANGE) FillSizes(dialog);
          return TRUE;
        case kFixedOnly:
        case kDeviceOnly:
          FillFaces(dialog, *d);
          // Refilling the list clears its selection, so the current slot is loaded again to
          // restore it.
          LoadControls(dialog, *d);
          return TRUE;
        case kReplace:
          Replace(dialog, *d);
          return TRUE;
        case kPrintSamples:
          // Passes the working fonts, so the samples include replacements that OK has not yet
          // confirmed.
          PrintFontSamples(dialog, ChosenSet(dialog), IsDlgButtonChecked(dialog, kFixedOnly) != 0,
                           IsDlgButtonChecked(dialog, kDeviceOnly) != 0, d->fonts);
          return TRUE;
        case IDOK:
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}
