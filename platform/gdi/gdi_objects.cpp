/*
 * Maps 16-bit handles to the objects they name, and creates pens, brushes and fonts as entries of
 * one table. The first call that needs the table builds it together with its stock objects.
 * Creators fill a GdiObject and pass ownership to AddObject; later calls turn the handle back into
 * a borrowed pointer. Lifetime depends on the selection count: DeleteObject frees an unselected
 * object at once but only marks a selected one, and the ReleaseSelection that brings the count to
 * 0 then frees it. Each RetainSelection therefore needs one matching ReleaseSelection.
 */
#include "platform/gdi/gdi_objects.h"

#include <cairo.h>

#include <cstring>
#include <unordered_map>

#include "platform/gdi/dc.h"

namespace zan::gdi {
namespace {

// Owns every object through a unique_ptr, so a pointer from Find survives growth of the map and
// stays valid until that handle is removed.
class ObjectTable {
 public:
  ObjectTable() { MakeStockObjects(); }

  // The search starts at `next_` rather than at the lowest free handle, which delays the reuse of
  // a freed one. The loop tries each of the 65,472 values from 0x40 to 0xFFFF at most once; if all
  // are taken it answers 0 and the object is destroyed with the parameter.
  HGDIOBJ Add(std::unique_ptr<GdiObject> object) {
    for (uint32_t tries = 0; tries < 0x10000u - kFirstHandle; ++tries) {
      const HGDIOBJ handle = next_;
      // Wraps from 0xFFFF to 0x40, because a plain 16-bit increment would reach 0, which means no
      // object, and then the reserved small numbers.
      next_ = next_ == 0xFFFF ? kFirstHandle : static_cast<HGDIOBJ>(next_ + 1);
      if (objects_.find(handle) == objects_.end()) {
        objects_.emplace(handle, std::move(object));
        return handle;
      }
    }
    return 0;
  }

  GdiObject* Find(HGDIOBJ handle) {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second.get();
  }

  // Selections are not checked here, so callers must decide first whether the object may go.
  // Unknown and stock handles are ignored.
  void Remove(HGDIOBJ handle) {
    auto it = objects_.find(handle);
    if (it == objects_.end() || it->second->stock) return;
    // Move out first: destroying a DC releases its selections, which looks up this table.
    std::unique_ptr<GdiObject> doomed = std::move(it->second);
    // The entry leaves the map before the destructor runs: releases made by a dying DC may remove
    // further entries, and a lookup of this handle must already fail.
    objects_.erase(it);
    doomed.reset();
  }

  // Answers 0 for an index out of range and also for the unused slots 9 and 15, which stay zero.
  HGDIOBJ stock(int index) const {
    return index >= 0 && index < kStockCount ? stock_[index] : 0;
  }

 private:
  static constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;

  void AddStock(int index, std::unique_ptr<GdiObject> object) {
    // The stock flag must be set before this call, since ownership moves into the table.
    object->stock = true;
    stock_[index] = Add(std::move(object));
  }

  void AddStockBrush(int index, UINT style, COLORREF color) {
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::Brush;
    object->brush.lbStyle = style;
    object->brush.lbColor = color;
    AddStock(index, std::move(object));
  }

  void AddStockPen(int index, UINT style, COLORREF color) {
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::Pen;
    object->pen.lopnStyle = style;
    object->pen.lopnColor = color;
    AddStock(index, std::move(object));
  }

  void AddStockFont(int index, const char* face, uint8_t pitch_and_family, uint8_t charset) {
    auto object = std::make_unique<GdiObject>();
    object->kind = ObjectKind::Font;
    object->stock_points = kStockFontPoints;
    // Multiplying before dividing keeps the integer result exact: 9 * 96 / 72 = 12, stored as -12,
    // a character height. Dividing first would give 9.
    object->font.lfHeight = static_cast<int16_t>(-(kStockFontPoints * 96 / 72));
    object->font.lfWeight = FW_NORMAL;
    object->font.lfCharSet = charset;
    object->font.lfPitchAndFamily = pitch_and_family;
    // Copies at most 31 bytes into a zeroed field, so the name stays terminated.
    std::strncpy(object->font.lfFaceName, face, sizeof(object->font.lfFaceName) - 1);
    AddStock(index, std::move(object));
  }

  // Runs on an empty table, so the fifteen stock objects take handles 0x40 to 0x4E in this order
  // and the first created object gets 0x4F.
  void MakeStockObjects() {
    AddStockBrush(WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255));
    AddStockBrush(LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192));
    AddStockBrush(GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128));
    AddStockBrush(DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64));
    AddStockBrush(BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0));
    AddStockBrush(NULL_BRUSH, BS_NULL, 0);
    AddStockPen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    AddStockPen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    AddStockPen(NULL_PEN, PS_NULL, 0);
    AddStockFont(OEM_FIXED_FONT, "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN, OEM_CHARSET);
    AddStockFont(ANSI_FIXED_FONT, "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
    AddStockFont(ANSI_VAR_FONT, "DejaVu Sans", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
    AddStockFont(SYSTEM_FONT, "DejaVu Sans", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
    // On the screen the device's own font is the system font; a printer DC realizes
    // this handle as its driver's default font instead.
    AddStockFont(DEVICE_DEFAULT_FONT, "DejaVu Sans", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET);
    AddStockFont(SYSTEM_FIXED_FONT, "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN, ANSI_CHARSET);
  }

  std::unordered_map<HGDIOBJ, std::unique_ptr<GdiObject>> objects_;
  // Initialized before the constructor body runs, which already needs it to add the stock objects.
  HGDIOBJ next_ = kFirstHandle;
  HGDIOBJ stock_[kStockCount] = {};
};

// A function-local static is built on first use, so the stock objects exist even when another
// static initializer calls in.
ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

GdiObject::GdiObject() = default;
// Defined here, where dc.h is included, because deleting the unique_ptr<Dc> member needs the
// complete type.
GdiObject::~GdiObject() = default;

void SurfaceRef::operator()(_cairo_surface* surface) const { cairo_surface_destroy(surface); }

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) { return Table().Add(std::move(object)); }

GdiObject* FindAnyObject(HGDIOBJ handle) { return handle == 0 ? nullptr : Table().Find(handle); }

// A live handle of another kind gives nullptr, just like an unknown one.
GdiObject* FindObject(HGDIOBJ handle, ObjectKind kind) {
  GdiObject* object = FindAnyObject(handle);
  return object != nullptr && object->kind == kind ? object : nullptr;
}

void RemoveObject(HGDIOBJ handle) { Table().Remove(handle); }

void RetainSelection(HGDIOBJ handle) {
  if (GdiObject* object = FindAnyObject(handle)) ++object->selections;
}

void ReleaseSelection(HGDIOBJ handle) {
  GdiObject* object = FindAnyObject(handle);
  if (object == nullptr) return;
  if (object->selections > 0) --object->selections;
  // `object` dangles after this call. With a count of 2 and a deletion pending, the first release
  // only lowers the count to 1 and the second frees the object.
  if (object->selections == 0 && object->delete_pending) Table().Remove(handle);
}

}  // namespace zan::gdi

using namespace zan::gdi;

HGDIOBJ GetStockObject(int index) { return Table().stock(index); }

// Styles outside 0..6 become solid and negative widths become 0, the one-pixel pen. The mask keeps
// only the three colour bytes.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  auto object = std::make_unique<GdiObject>();
  object->kind = ObjectKind::Pen;
  object->pen.lopnStyle = static_cast<UINT>(style);
  object->pen.lopnWidth.x = width < 0 ? 0 : width;
  object->pen.lopnColor = color & 0xFFFFFF;
  return AddObject(std::move(object));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto object = std::make_unique<GdiObject>();
  object->kind = ObjectKind::Brush;
  object->brush.lbStyle = BS_SOLID;
  object->brush.lbColor = color & 0xFFFFFF;
  return AddObject(std::move(object));
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (font == nullptr) return 0;
  auto object = std::make_unique<GdiObject>();
  object->kind = ObjectKind::Font;
  object->font = *font;
  // A caller's name may fill all 32 bytes without a zero; cutting it to 31 characters keeps later
  // string reads inside the field.
  object->font.lfFaceName[sizeof(object->font.lfFaceName) - 1] = 0;
  return AddObject(std::move(object));
}

// Sizes, angles and weight are narrowed to the 16-bit fields of the stored record, so callers must
// keep them within -32768..32767. A null face leaves the name empty.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision,
                 BYTE clip_precision, BYTE quality, BYTE pitch_and_family, const char* face) {
  LOGFONT font;
  font.lfHeight = static_cast<int16_t>(height);
  font.lfWidth = static_cast<int16_t>(width);
  font.lfEscapement = static_cast<int16_t>(escapement);
  font.lfOrientation = static_cast<int16_t>(orientation);
  font.lfWeight = static_cast<int16_t>(weight);
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strike_out;
  font.lfCharSet = charset;
  font.lfOutPrecision = out_precision;
  font.lfClipPrecision = clip_precision;
  font.lfQuality = quality;
  font.lfPitchAndFamily = pitch_and_family;
  if (face != nullptr) std::strncpy(font.lfFaceName, face, sizeof(font.lfFaceName) - 1);
  return CreateFontIndirect(&font);
}

BOOL DeleteObject(HGDIOBJ handle) {
  GdiObject* object = FindAnyObject(handle);
  // Device contexts are refused here; they have DeleteDC.
  if (object == nullptr || object->kind == ObjectKind::Dc) return FALSE;
  if (object->stock) return TRUE;
  if (object->selections > 0) {
    // The handle keeps resolving for the DCs that hold it, though GetObject already answers 0.
    // Deleting it again is harmless and also answers TRUE.
    object->delete_pending = true;
    return TRUE;
  }
  RemoveObject(handle);
  return TRUE;
}

// With a null `out` it answers the full record length, 50 for a font, so callers can size a
// buffer. Otherwise it answers the bytes copied, which may be just the front of the record: size
// 20 copies 20. Icons and DCs give 0.
int GetObject(HGDIOBJ handle, int size, void* out) {
  GdiObject* object = FindAnyObject(handle);
  if (object == nullptr || object->delete_pending) return 0;
  const void* source = nullptr;
  int length = 0;
  switch (object->kind) {
    case ObjectKind::Pen:
      source = &object->pen;
      length = sizeof(LOGPEN);
      break;
    case ObjectKind::Brush:
      source = &object->brush;
      length = sizeof(LOGBRUSH);
      break;
    case ObjectKind::Font:
      source = &object->font;
      length = sizeof(LOGFONT);
      break;
    default:
      return 0;
  }
  if (out == nullptr) return length;
  // A negative size would turn into a huge count in the memcpy cast.
  if (size < 0) return 0;
  const int copied = size < length ? size : length;
  std::memcpy(out, source, static_cast<size_t>(copied));
  return copied;
}
