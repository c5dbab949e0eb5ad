// Frames: the image of every top-level window, and the DCs that draw into them.
//
// Each top-level window (overlapped window, dialog, popup, menu popup) owns one frame: a
// cairo ARGB32 image surface exactly the size of its window rectangle, frame pixel (0, 0)
// being the window's top-left corner. Child windows draw into the frame of their
// top-level window. The frames live in a table here, keyed by the top-level window, so
// that the displays and snapshots find them by HWND (GetWindowFrame in display.h).
//
// A window DC is made for (frame, origin, clip): `origin` is the frame pixel where the
// DC's device point (0, 0) lies (the client area's top-left for GetDC/BeginPaint, the
// window's for GetWindowDC); `clip` is the part of the frame the window may touch (its
// area clipped by its parents), and while painting the update region narrows it further.
// Nothing outside that area ever changes, whatever the caller draws. The DC keeps its
// own reference to the surface, so a frame resized or destroyed while a DC is still out
// only makes that DC draw into an image nobody shows.
//
// Frames are drawn at the frame scale: a frame of W x H window pixels is an image of
// (W * scale) x (H * scale) device pixels with that cairo device scale, so everything drawn
// into it keeps window-pixel coordinates while text and lines get the detail of a
// high-density screen. The scale is 1 unless a display asks for more; every size and
// position in this interface is in window pixels.
//
// All of this runs on the message-loop thread.
#pragma once
#include <vector>

#include "platform/gdi/gdi.h"

struct _cairo_surface;

// Creates the frame of top-level window `hwnd` (replacing one it had), width x height
// pixels (at least 1 x 1), filled with the dialog face colour. False when out of memory.
[[nodiscard]] bool CreateWindowFrame(HWND hwnd, int width, int height);
// Gives the frame a new size; the pixels that still fit are kept, new ones are filled
// with the dialog face colour. False when `hwnd` has no frame or memory ran out.
[[nodiscard]] bool ResizeWindowFrame(HWND hwnd, int width, int height);
void DestroyWindowFrame(HWND hwnd);

constexpr int kMaxFrameScale = 3;
// Device pixels per window pixel of every frame (1 to kMaxFrameScale).
int FrameScale();
// Makes every frame anew at `scale` (clamped to 1..kMaxFrameScale), filled with the face
// colour: the caller repaints every window. Answers whether the scale changed.
[[nodiscard]] bool SetFrameScale(int scale);
// The size of an image surface in window pixels (its pixel size over its device scale).
int SurfaceWidth(_cairo_surface* surface);
int SurfaceHeight(_cairo_surface* surface);
// GetWindowFrame(HWND) is declared in platform/display/display.h.

struct FrameDcArea {
  POINT origin;               // frame pixel of device point (0, 0)
  RECT clip;                  // frame pixels the DC may change
  std::vector<RECT> update;   // frame pixels; when not empty, clip is narrowed to it
};

// A screen DC drawing into the frame of `top_level` on behalf of `hwnd` (which may be
// `top_level` itself or one of its descendants); 0 when `top_level` has no frame.
// Release it with DeleteDC (ReleaseDC and EndPaint do so).
HDC CreateFrameDC(HWND top_level, HWND hwnd, const FrameDcArea& area);
// The window a frame DC was made for; 0 for any other DC.
HWND WindowFromDC(HDC hdc);

// Moves the pixels of `rect` (frame pixels) by (dx, dy) inside the frame of `top_level`;
// only pixels inside `clip` change (ScrollWindow). The uncovered part keeps its old
// pixels; the caller invalidates it.
void ScrollWindowFrame(HWND top_level, const RECT& rect, int dx, int dy, const RECT& clip);

// A DC drawing into any cairo image surface the caller owns (tests, off-screen images),
// with the screen's device capabilities; device point (0, 0) is pixel (0, 0) and the
// clip is the whole surface. Release it with DeleteDC.
HDC CreateSurfaceDC(_cairo_surface* surface);
