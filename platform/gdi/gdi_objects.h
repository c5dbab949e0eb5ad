// The table of GDI objects: pens, brushes, fonts, icons and device contexts share one
// space of 16-bit handles (0 is none). Handles start at kFirstHandle, so a small
// number (a colour index + 1 given as a brush) is never mistaken for an object.
//
// Invariants:
//  1. A handle names at most one live object; freed handles are reused only after the
//     allocator has gone once round the whole space.
//  2. `selections` counts the DC states (current and saved) holding the object. An
//     object deleted while selected is only marked; it goes when the count drops to 0.
//  3. Stock objects are made once, never freed, and deleting one is a harmless no-op.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/gdi/gdi.h"

struct _cairo_surface;

namespace zan::gdi {

struct Dc;

enum class ObjectKind : uint8_t { Pen, Brush, Font, Icon, Dc };

struct SurfaceRef {  // owns one reference of a cairo surface
  void operator()(_cairo_surface* surface) const;
};
using SurfacePtr = std::unique_ptr<_cairo_surface, SurfaceRef>;

struct GdiObject {
  GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject();

  ObjectKind kind = ObjectKind::Pen;
  bool stock = false;
  bool delete_pending = false;
  int selections = 0;
  LOGPEN pen;
  LOGBRUSH brush;
  LOGFONT font;
  // Stock fonts are sized in points, so that they read the same in every mapping mode
  // and on every device; 0 for fonts sized by lfHeight in logical units.
  int stock_points = 0;
  int icon_width = 0, icon_height = 0;
  SurfacePtr icon_image;  // premultiplied ARGB32
  std::unique_ptr<Dc> dc;
};

constexpr HGDIOBJ kFirstHandle = 0x0040;

// Adds an object; answers its handle, 0 when all handles are in use.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
// The live object of that kind (a pending deletion still counts as live), or nullptr.
GdiObject* FindObject(HGDIOBJ handle, ObjectKind kind);
GdiObject* FindAnyObject(HGDIOBJ handle);
// Frees a non-stock object now (DCs, icons) regardless of selections.
void RemoveObject(HGDIOBJ handle);

void RetainSelection(HGDIOBJ handle);
void ReleaseSelection(HGDIOBJ handle);

// The stock font LOGFONT the dialogs use (SYSTEM_FONT) and the fixed-pitch list face
// (ANSI_FIXED_FONT), at 96 dpi.
constexpr int kStockFontPoints = 9;

}  // namespace zan::gdi
