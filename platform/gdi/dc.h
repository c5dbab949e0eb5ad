// Device contexts: what a DC is made of, for the files of platform/gdi and for the
// printer drivers that create DCs over their own surfaces.
//
// Coordinates: logical units (what callers pass) map to device units through the
// mapping mode (mapping.cpp). Device units are pixels of the device; `device_matrix`
// maps them to the units of the cairo surface (the frame origin for a window DC, a
// scale to points for a PDF page). Drawing code converts to device units itself and
// draws with cairo in device space, so text is placed on whole device pixels and
// lines stay crisp in every mapping mode.
//
// Clipping (device units): `visible` is the area the DC may ever touch (a window's
// visible part within its frame, narrowed to the update region while painting);
// `attributes.clip` is what IntersectClipRect/ExcludeClipRect made of it. The cairo clip
// is rebuilt from them before drawing whenever `clip_dirty` is set.
#pragma once
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/font_realize.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/region.h"

namespace zan::gdi {

// Window: a frame DC (surface.h). Surface: over an image the caller owns. Memory
// (CreateCompatibleDC) and Info (CreateDC "DISPLAY", also GetDC of the desktop) measure
// like their device and draw into one scratch pixel nobody sees: there are no bitmaps to
// select. Printer: made by a printer driver over its page surface.
enum class DcKind : uint8_t { Window, Surface, Memory, Info, Printer };

struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int dpi_x = 96;
  int dpi_y = 96;
  // Pixels of the device; 0 = the desktop size (screen DCs follow SetDesktopSize).
  int horz_res = 0;
  int vert_res = 0;
  int bits_pixel = 32;
  bool hinted_metrics = true;
  // What DEVICE_DEFAULT_FONT means on this device (the system font on the screen).
  LOGFONT default_font;
  int default_font_points = kStockFontPoints;
};

// A printer driver's side of a DC: the print escapes.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  virtual int Escape(HDC hdc, int escape, int count, const void* in, void* out) = 0;
};

struct DcAttributes {  // everything SaveDC keeps
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  int map_mode = MM_TEXT;
  POINT window_org;
  POINT viewport_org;
  POINT position;  // the pen position, logical units
  bool clipped = false;  // false: the whole visible area
  Region clip;           // device units, when clipped
};

struct Dc {
  Dc() = default;
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;
  ~Dc();

  DcKind kind = DcKind::Surface;
  HWND hwnd = 0;
  cairo_surface_t* surface = nullptr;  // one reference owned
  cairo_t* cr = nullptr;
  cairo_matrix_t device_matrix;  // device units -> surface units
  Region visible;
  DeviceCaps caps;
  DcAttributes attributes;
  std::vector<DcAttributes> saved;
  std::unique_ptr<PrinterDevice> printer;
  std::shared_ptr<const RealizedFont> realized;  // of attributes.font; reset on change
  bool clip_dirty = true;
};

// Makes a DC over `surface` (a reference is taken). `visible` is in device units.
HDC CreateDeviceContext(DcKind kind, cairo_surface_t* surface, const cairo_matrix_t& device_matrix,
                        const Region& visible, const DeviceCaps& caps);
Dc* FindDc(HDC hdc);

// The state a new DC (or a printer page after NEWFRAME) starts with: stock black pen,
// white brush, system font, black on white, opaque, MM_TEXT, no clip.
void ResetDcAttributes(Dc& dc);

// Drawing support for the files of platform/gdi.
// The effective clip (visible area narrowed by the caller's clip), device units.
Region EffectiveClip(const Dc& dc);
// Sets the cairo clip and device matrix for drawing; false when nothing can be drawn.
[[nodiscard]] bool PrepareToDraw(Dc& dc);
const RealizedFont& CurrentFont(Dc& dc);
void SetSourceColor(cairo_t* cr, COLORREF color);

// Mapping (mapping.cpp).
POINT ToDevice(const Dc& dc, int x, int y);
POINT ToLogical(const Dc& dc, int x, int y);
// Lengths (always positive) between logical and device units, per axis.
double DeviceLengthX(const Dc& dc, double logical);
double DeviceLengthY(const Dc& dc, double logical);
int LogicalLengthX(const Dc& dc, int device);
int LogicalLengthY(const Dc& dc, int device);
RECT ToDeviceRect(const Dc& dc, const RECT& logical);  // normalised: left <= right, top <= bottom

}  // namespace zan::gdi

namespace zan::gdi {

// Printer drivers register here under their driver name (found without regard to case);
// CreateDC asks the driver named by its first argument. "DISPLAY" is built in.
using PrinterDriverFactory = std::function<HDC(const char* device, const char* port, const void* init)>;
void RegisterPrinterDriver(const std::string& driver, PrinterDriverFactory factory);
// The capabilities of the screen (96 dpi, the desktop size, the system font as default).
DeviceCaps ScreenDeviceCaps();
}  // namespace zan::gdi
