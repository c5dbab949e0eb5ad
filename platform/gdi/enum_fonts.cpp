// EnumFonts over our faces. Every face is a scalable outline that the device draws
// itself, so each is reported as a device font (never a raster font), with the ANSI
// character set, as one font of a nominal 10 points: the callers scale it to any size
// they want. The LOGFONT handed out gives the cell height and average width of that
// font, so CreateFontIndirect of it makes the very font whose metrics were reported.
#include <strings.h>

#include <cstdio>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_faces.h"

using namespace zan::gdi;

namespace {

constexpr int kNominalPoints = 10;

// Answers the callback's answer, or -1 when the font could not be made.
int Report(HDC hdc, Dc& dc, const FaceInfo& face, FONTENUMPROC proc, LPARAM data) {
  LOGFONT font;
  font.lfHeight = static_cast<int16_t>(
      -LogicalLengthY(dc, static_cast<int>(kNominalPoints * dc.caps.dpi_y / 72.0 + 0.5)));
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = ANSI_CHARSET;
  font.lfPitchAndFamily = face.pitch_and_family;
  std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", face.name.c_str());
  const HFONT handle = CreateFontIndirect(&font);
  if (handle == 0) return -1;
  const HGDIOBJ previous = SelectObject(hdc, handle);
  TEXTMETRIC metrics;
  const bool measured = GetTextMetrics(hdc, &metrics) != FALSE;
  SelectObject(hdc, previous);
  DeleteObject(handle);
  if (!measured) return -1;
  font.lfHeight = static_cast<int16_t>(metrics.tmHeight);
  font.lfWidth = static_cast<int16_t>(metrics.tmAveCharWidth);
  return proc(&font, &metrics, DEVICE_FONTTYPE, data);
}

}  // namespace

int EnumFonts(HDC hdc, const char* face, FONTENUMPROC proc, LPARAM data) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || proc == nullptr) return 0;
  int answer = 1;
  for (const FaceInfo& info : InstalledFaces()) {
    if (face != nullptr && strcasecmp(face, info.name.c_str()) != 0) continue;
    answer = Report(hdc, *dc, info, proc, data);
    if (answer < 0) return 0;
    if (answer == 0) break;
  }
  return answer;
}
