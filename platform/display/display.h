// The displays: what shows the top-level windows and feeds input back.
//
// The window manager keeps one frame (an image surface) per top-level window and tells
// the active display which part of the desktop changed. The display asks for the
// composed desktop when it wants to show it. Input from the display's own thread is
// queued with PostInputEvent and handled by the message loop; the display never calls
// the system's code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/win_types.h"

struct _cairo_surface;

struct InputEvent {
  // EndSession asks every top-level window first; Terminate ends the session without asking.
  enum class Kind : uint8_t { KeyDown, KeyUp, Char, MouseDown, MouseUp, MouseMove, Wheel, Resize, EndSession,
                              Terminate };
  enum class Button : uint8_t { None, Left, Right, Middle };
  Kind kind = Kind::KeyDown;
  WORD virtual_key = 0;     // KeyDown / KeyUp
  char character = 0;       // Char (Windows-1252); a KeyDown may carry the character it types
  Button button = Button::None;
  int x = 0, y = 0;         // screen (desktop) pixels; Resize: new width and height
  int scale = 0;            // Resize: device pixels per desktop pixel wanted (0 = as it is)
  int wheel_delta = 0;      // 120 per notch, positive away from the user
  bool shift = false, control = false, alt = false;
  DWORD time = 0;           // milliseconds; 0 = now. Double clicks are judged by these times.
};

// Thread-safe; wakes a waiting GetMessage.
void PostInputEvent(const InputEvent& event);
// For an idle hook that waits on something from outside the program (a signal, another
// process): blocks until an input event (or a message of another thread,
// PostMessageFromThread) is queued and not yet taken (true) or until `timeout_ms` has
// passed (false). Only on the message-loop thread.
[[nodiscard]] bool WaitForInputEvent(int timeout_ms);

class Display {
 public:
  virtual ~Display() = default;
  // Called on the message-loop thread when part of the desktop changed.
  virtual void DesktopChanged(const RECT& area) = 0;
  // A finished print job (a PDF file on this machine) to offer to the user.
  virtual void OfferDocument(const std::string& path, const std::string& title) = 0;
};

// The display in use (headless until another is installed); not owned by the caller.
void SetActiveDisplay(Display* display);
Display* GetActiveDisplay();

// The desktop: its size and its composed image (the background and every visible
// top-level window in z-order). Only on the message-loop thread.
void SetDesktopSize(int width, int height);
POINT GetDesktopSize();
// Draws `area` of the desktop into `target`, an image surface whose pixel (0, 0) is the
// desktop's (0, 0); pixels of `target` outside `area` are left alone.
void ComposeDesktop(_cairo_surface* target, const RECT& area);
// The frame of one top-level window (nullptr if none), for snapshots.
_cairo_surface* GetWindowFrame(HWND top_level);

// Writes a PNG of a top-level window's frame, or of the whole desktop for hwnd 0.
// False (and no file) when the window has no frame or the file cannot be written.
[[nodiscard]] bool WriteWindowPng(HWND hwnd, const std::string& path);

// The desktop's background colour (0x00BBGGRR), behind all windows.
constexpr uint32_t kDesktopBackground = 0x00A56E3A;
