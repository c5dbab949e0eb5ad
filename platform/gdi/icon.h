// Icons as GDI objects: an RGBA image that DrawIcon paints at its natural size.
//
// The resource runtime turns an icon resource into an HICON with CreateIconFromImage
// (once per resource; LoadIcon answers the same handle again), and LoadIcon with
// instance 0 answers the system icons that GetSystemIcon draws (IDI_HAND, IDI_QUESTION,
// IDI_EXCLAMATION, IDI_ASTERISK, given as their numbers 32513 ... 32516).
#pragma once
#include <cstdint>

#include "platform/gdi/gdi.h"

// `rgba` holds width x height pixels, row by row from the top, 4 bytes each in the order
// R, G, B, A (straight alpha). Answers 0 for a size outside 1..256 or no pixels.
HICON CreateIconFromImage(int width, int height, const uint8_t* rgba);
BOOL DestroyIcon(HICON icon);  // system icons are never destroyed
// The built-in icon of the given IDI_ number, 32 x 32; 0 for an unknown number.
HICON GetSystemIcon(int idi_number);
// Width and height of an icon (false for a handle that is no icon).
[[nodiscard]] bool GetIconSize(HICON icon, int* width, int* height);
