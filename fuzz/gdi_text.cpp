// Texts from data files reach the text calls as they stand: any bytes, any DrawText
// format, any rectangle. Also the UTF-8 decoder that turns browser input into 1252.
//   input: format (2 bytes), width (2 bytes), then the text.
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi/cp1252.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const UINT format = static_cast<UINT>(data[0] | (data[1] << 8));
  const int width = static_cast<int16_t>(data[2] | (data[3] << 8));
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

  // Every 1252 text survives UTF-8; decoded UTF-8 never grows.
  if (zan::Utf8ToCp1252(zan::Cp1252ToUtf8(text)) != text) std::abort();
  if (zan::Utf8ToCp1252(text).size() > text.size()) std::abort();

  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
  const HDC hdc = CreateSurfaceDC(surface);
  SelectObject(hdc, GetStockObject((format & 0x8000) ? ANSI_FIXED_FONT : SYSTEM_FONT));
  if (format & 0x4000) SetMapMode(hdc, MM_TWIPS);
  RECT rect{-3, 2, width, 30};
  const int n = static_cast<int>(text.size());
  const int height = DrawText(hdc, text.data(), n, &rect, format & 0x0FFF);
  if (height < 0) std::abort();
  TextOut(hdc, width, 5, text.data(), n);
  POINT extent;
  GetTextExtentPoint(hdc, text.data(), n, &extent);
  DeleteDC(hdc);
  return 0;
}
