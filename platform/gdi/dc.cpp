/*
 * Creates device contexts over cairo surfaces, keeps their attributes and saved levels, and
 * readies cairo for drawing. A Dc lives inside a GdiObject, and the calls that take an HDC reach
 * it through FindDc. The pen, brush and font of the current attributes and of each saved level are
 * held by a retain, which must be released when those attributes are dropped. The realized font
 * and the cairo clip are built late: a change resets `realized` or sets `clip_dirty`, and
 * CurrentFont or PrepareToDraw rebuilds them.
 */
#include "platform/gdi/dc.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "platform/display/display.h"

namespace zan::gdi {
namespace {

// Built on first use, so a driver can register even while another file's static objects are being
// set up.
std::map<std::string, PrinterDriverFactory>& Drivers() {
  static std::map<std::string, PrinterDriverFactory> drivers;
  return drivers;
}

// Changes ASCII letters only, whatever the locale. Registration and lookup both use it, so driver
// names match in either case.
std::string Upper(const char* text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return out;
}

void RetainAll(const DcAttributes& a) {
  RetainSelection(a.pen);
  RetainSelection(a.brush);
  RetainSelection(a.font);
}

void ReleaseAll(const DcAttributes& a) {
  ReleaseSelection(a.pen);
  ReleaseSelection(a.brush);
  ReleaseSelection(a.font);
}

// A DC that measures like the screen and draws into a scratch pixel nobody sees.
HDC CreateScratchDC(DcKind kind, const DeviceCaps& caps) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  HDC hdc = CreateDeviceContext(kind, surface, identity, Region(RECT{0, 0, 1, 1}), caps);
  // The DC took its own reference, so this one is dropped whether or not the creation worked.
  cairo_surface_destroy(surface);
  return hdc;
}

}  // namespace

Dc::~Dc() {
  if (cr != nullptr) cairo_destroy(cr);
  if (surface != nullptr) cairo_surface_destroy(surface);
}

void RegisterPrinterDriver(const std::string& driver, PrinterDriverFactory factory) {
  Drivers()[Upper(driver.c_str())] = std::move(factory);
}

// Drops the old selections before their handles are overwritten, then retains the stock ones.
// Saved levels, the visible area and the device matrix stay as they are.
void ResetDcAttributes(Dc& dc) {
  ReleaseAll(dc.attributes);
  dc.attributes = DcAttributes{};
  dc.attributes.pen = GetStockObject(BLACK_PEN);
  dc.attributes.brush = GetStockObject(WHITE_BRUSH);
  dc.attributes.font = GetStockObject(SYSTEM_FONT);
  RetainAll(dc.attributes);
  dc.realized.reset();
  dc.clip_dirty = true;
}

HDC CreateDeviceContext(DcKind kind, cairo_surface_t* surface, const cairo_matrix_t& device_matrix,
                        const Region& visible, const DeviceCaps& caps) {
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return 0;
  auto object = std::make_unique<GdiObject>();
  object->kind = ObjectKind::Dc;
  object->dc = std::make_unique<Dc>();
  Dc& dc = *object->dc;
  dc.kind = kind;
  // The DC holds its own reference; the caller still has to destroy the one it came with.
  dc.surface = cairo_surface_reference(surface);
  dc.cr = cairo_create(surface);
  // Leaving here frees the cairo objects through ~Dc; no selections are held yet.
  if (cairo_status(dc.cr) != CAIRO_STATUS_SUCCESS) return 0;
  dc.device_matrix = device_matrix;
  dc.visible = visible;
  dc.caps = caps;
  ResetDcAttributes(dc);
  HGDIOBJ handle = AddObject(std::move(object));
  if (handle == 0) return 0;  // the DC was destroyed with its object; its selections are stock
  return handle;
}

Dc* FindDc(HDC hdc) {
  GdiObject* object = FindObject(hdc, ObjectKind::Dc);
  return object == nullptr ? nullptr : object->dc.get();
}

// The caller's clip is cut against the visible area at every call, so it can never reach outside
// it. Code that changes `visible` must also set `clip_dirty`, or cairo goes on using the old clip.
Region EffectiveClip(const Dc& dc) {
  Region clip = dc.visible;
  if (dc.attributes.clipped) clip.Intersect(dc.attributes.clip);
  return clip;
}

bool PrepareToDraw(Dc& dc) {
  // Set before the clip is built, because cairo_rectangle passes its corners through the current
  // matrix.
  cairo_set_matrix(dc.cr, &dc.device_matrix);
  const Region clip = EffectiveClip(dc);
  if (dc.clip_dirty) {
    // cairo_clip can only narrow the clip in force, so the old one has to go first.
    cairo_reset_clip(dc.cr);
    for (const RECT& r : clip.rects()) {
      cairo_rectangle(dc.cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    // With no rectangles the path is empty, and cairo then clips everything away.
    cairo_clip(dc.cr);
    dc.clip_dirty = false;
  }
  cairo_set_antialias(dc.cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(dc.cr, CAIRO_OPERATOR_OVER);
  // False means that nothing could show, so the caller can skip the drawing.
  return !clip.empty();
}

void SetSourceColor(cairo_t* cr, COLORREF color) {
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Answers the cached font, or realizes it from the selected font and the device. The reference
// points into the DC: do not keep it across a font selection, RestoreDC or ResetDcAttributes.
// Whatever else changes the inputs used here must reset `realized` too.
const RealizedFont& CurrentFont(Dc& dc) {
  if (dc.realized) return *dc.realized;
  FontRequest request;
  request.dpi_x = dc.caps.dpi_x;
  request.dpi_y = dc.caps.dpi_y;
  request.hinted = dc.caps.hinted_metrics;
  // The geometric mean of the two axis scales: 2 and 8 give 4. The absolute value allows for a
  // flipped axis.
  request.device_scale = std::sqrt(std::fabs(dc.device_matrix.xx * dc.device_matrix.yy));
  const GdiObject* font = FindObject(dc.attributes.font, ObjectKind::Font);
  // A handle that no longer names a font falls back to the system font, so `font` can be used
  // below.
  if (font == nullptr) font = FindObject(GetStockObject(SYSTEM_FONT), ObjectKind::Font);
  if (dc.attributes.font == GetStockObject(DEVICE_DEFAULT_FONT)) {
    request.font = dc.caps.default_font;
    // Points become pixels at 72 to the inch: 12 points at 96 dpi give -16. Negative heights ask
    // for character height rather than cell height, as in a LOGFONT.
    request.height = dc.caps.default_font_points > 0 ? -dc.caps.default_font_points * dc.caps.dpi_y / 72.0
                                                     : dc.caps.default_font.lfHeight;
  } else if (font->stock_points > 0) {
    // A stock font with a point size is scaled by the dpi alone; its lfHeight is not used for the
    // request.
    request.font = font->font;
    request.height = -font->stock_points * dc.caps.dpi_y / 72.0;
  } else {
    request.font = font->font;
    const double height = DeviceLengthY(dc, font->font.lfHeight);
    // The sign follows lfHeight, since it chooses between character height and cell height.
    request.height = font->font.lfHeight < 0 ? -height : height;
    request.width = DeviceLengthX(dc, font->font.lfWidth);
  }
  dc.realized = RealizeFont(request);
  return *dc.realized;
}

}  // namespace zan::gdi

using namespace zan::gdi;

namespace {

DeviceCaps ScreenCaps() {
  DeviceCaps caps;
  caps.default_font.lfHeight = -12;
  caps.default_font.lfWeight = FW_NORMAL;
  caps.default_font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  std::snprintf(caps.default_font.lfFaceName, sizeof(caps.default_font.lfFaceName), "%s", "DejaVu Sans");
  return caps;
}

}  // namespace

namespace zan::gdi {
DeviceCaps ScreenDeviceCaps() { return ScreenCaps(); }
}  // namespace zan::gdi

HDC CreateDC(const char* driver, const char* device, const char* port, const void* init) {
  if (driver == nullptr) return 0;
  const std::string name = Upper(driver);
  // Checked before the registered drivers, so a driver registered as "DISPLAY" is never reached
  // from here.
  if (name == "DISPLAY") return CreateScratchDC(DcKind::Info, ScreenCaps());
  auto it = Drivers().find(name);
  if (it == Drivers().end()) return 0;
  return it->second(device, port, init);
}

HDC CreateCompatibleDC(HDC hdc) {
  DeviceCaps caps = ScreenCaps();
  // Zero asks for the screen's capabilities, but a nonzero handle that is not a DC fails. Only the
  // capabilities are copied; selections, colors and clip start from the defaults.
  if (hdc != 0) {
    const Dc* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    caps = dc->caps;
  }
  return CreateScratchDC(DcKind::Memory, caps);
}

BOOL DeleteDC(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  ReleaseAll(dc->attributes);
  // Each saved level holds its own retains, so releasing the current selections alone would leave
  // objects held by a DC that is gone.
  for (const DcAttributes& saved : dc->saved) ReleaseAll(saved);
  dc->attributes = DcAttributes{};
  dc->saved.clear();
  RemoveObject(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  dc->saved.push_back(dc->attributes);
  // The attributes now exist twice, so their objects need a second retain: one for the saved copy
  // and one for the live set.
  RetainAll(dc->attributes);
  return static_cast<int>(dc->saved.size());
}

// `saved` is a level SaveDC answered, or negative: that many levels back from the top.
BOOL RestoreDC(HDC hdc, int saved) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // With three levels saved, -1 gives 3 + 1 - 1 = 3, the newest, and -3 gives 1. Both 0 and -4
  // come out below 1 and are refused before anything changes.
  const int level = saved < 0 ? depth + 1 + saved : saved;
  if (level < 1 || level > depth) return FALSE;
  // Levels above the wanted one are thrown away along with their retains, which leaves the wanted
  // one at the back.
  while (static_cast<int>(dc->saved.size()) > level) {
    ReleaseAll(dc->saved.back());
    dc->saved.pop_back();
  }
  ReleaseAll(dc->attributes);
  dc->attributes = dc->saved.back();  // its selections move over with it
  dc->saved.pop_back();
  // The restored font and clip may differ from those last used, so both are rebuilt on demand.
  dc->realized.reset();
  dc->clip_dirty = true;
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  Dc* dc = FindDc(hdc);
  GdiObject* selected = FindAnyObject(object);
  if (dc == nullptr || selected == nullptr) return 0;
  HGDIOBJ* slot = nullptr;
  switch (selected->kind) {
    case ObjectKind::Pen: slot = &dc->attributes.pen; break;
    case ObjectKind::Brush: slot = &dc->attributes.brush; break;
    case ObjectKind::Font: slot = &dc->attributes.font; break;
    // Other kinds of object cannot be selected, and the DC stays unchanged.
    default: return 0;
  }
  const HGDIOBJ previous = *slot;
  // Tested before `delete_pending`, so selecting again what is already selected succeeds even for
  // an object waiting to be deleted, and no retain changes.
  if (previous == object) return previous;
  if (selected->delete_pending) return 0;  // on its way out: only its current holders keep it
  RetainSelection(object);
  *slot = object;
  // The old object is let go only once the slot names the new one, which is already held.
  ReleaseSelection(previous);
  if (selected->kind == ObjectKind::Font) dc->realized.reset();
  return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  const COLORREF previous = dc->attributes.text_color;
  // Only the three color bytes are kept; the top byte is dropped.
  dc->attributes.text_color = color & 0xFFFFFF;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  const COLORREF previous = dc->attributes.bk_color;
  dc->attributes.bk_color = color & 0xFFFFFF;
  return previous;
}

int SetBkMode(HDC hdc, int mode) {
  Dc* dc = FindDc(hdc);
  // An unknown mode answers 0 and leaves the current mode in place.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->attributes.bk_mode;
  dc->attributes.bk_mode = mode;
  return previous;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  const UINT previous = dc->attributes.text_align;
  dc->attributes.text_align = align;
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  return dc == nullptr ? 0 : dc->attributes.text_color;
}
COLORREF GetBkColor(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  return dc == nullptr ? 0 : dc->attributes.bk_color;
}
int GetBkMode(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  return dc == nullptr ? 0 : dc->attributes.bk_mode;
}
UINT GetTextAlign(HDC hdc) {
  const Dc* dc = FindDc(hdc);
  return dc == nullptr ? 0 : dc->attributes.text_align;
}

int GetDeviceCaps(HDC hdc, int index) {
  const Dc* dc = FindDc(hdc);
  if (dc == nullptr) return 0;
  const POINT desktop = GetDesktopSize();
  // A resolution of 0 stands for the desktop size, which is read at each call.
  const int horz = dc->caps.horz_res > 0 ? dc->caps.horz_res : desktop.x;
  const int vert = dc->caps.vert_res > 0 ? dc->caps.vert_res : desktop.y;
  switch (index) {
    case TECHNOLOGY: return dc->caps.technology;
    case HORZRES: return horz;
    case VERTRES: return vert;
    // Pixels to millimeters at 25.4 to the inch: 960 pixels at 96 dpi give 254.
    case HORZSIZE: return static_cast<int>(std::lround(horz * 25.4 / dc->caps.dpi_x));
    case VERTSIZE: return static_cast<int>(std::lround(vert * 25.4 / dc->caps.dpi_y));
    case LOGPIXELSX: return dc->caps.dpi_x;
    case LOGPIXELSY: return dc->caps.dpi_y;
    case BITSPIXEL: return dc->caps.bits_pixel;
    // Up to 8 bits the count is a power of two, 256 for 8; deeper devices answer -1.
    case NUMCOLORS: return dc->caps.bits_pixel > 8 ? -1 : 1 << dc->caps.bits_pixel;
    default: return 0;
  }
}

int Escape(HDC hdc, int escape, int count, const void* in, void* out) {
  Dc* dc = FindDc(hdc);
  // A bad handle answers SP_ERROR, which keeps it apart from the 0 of a DC without a printer.
  if (dc == nullptr) return SP_ERROR;
  // Only printer DCs know the print escapes; on others an escape is "not supported".
  if (dc->printer == nullptr) return 0;
  return dc->printer->Escape(hdc, escape, count, in, out);
}
