// The caller's clip: IntersectClipRect and ExcludeClipRect narrow the DC's visible area
// (they can never widen it); SaveDC/RestoreDC keep and bring back the result.
#include "platform/gdi/dc.h"

using namespace zan::gdi;

namespace {

// Starts the caller's clip from the whole visible area the first time it is narrowed.
Region& ClipOf(Dc& dc) {
  if (!dc.attributes.clipped) {
    dc.attributes.clip = dc.visible;
    dc.attributes.clipped = true;
  }
  dc.clip_dirty = true;
  return dc.attributes.clip;
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return RGN_ERROR;
  ClipOf(*dc).IntersectRect(ToDeviceRect(*dc, RECT{left, top, right, bottom}));
  return EffectiveClip(*dc).Complexity();
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr) return RGN_ERROR;
  ClipOf(*dc).SubtractRect(ToDeviceRect(*dc, RECT{left, top, right, bottom}));
  return EffectiveClip(*dc).Complexity();
}

int GetClipBox(HDC hdc, RECT* rect) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || rect == nullptr) return RGN_ERROR;
  const Region clip = EffectiveClip(*dc);
  const RECT box = clip.bounds();
  const POINT a = ToLogical(*dc, box.left, box.top);
  const POINT b = ToLogical(*dc, box.right, box.bottom);
  *rect = RECT{a.x, a.y, b.x, b.y};
  return clip.Complexity();
}
