// The current printer: WIN.INI [windows] Device=device,driver,port (read up to 80
// characters), its device context, and its driver's set-up dialog.
#pragma once
#include <string>

#include "platform/win/window.h"

namespace zan {

// Splits the entry at its commas, each part cut to its length; false when the entry or
// any of the three parts is empty.
[[nodiscard]] bool GetPrinterEntry(char* device, int device_length, char* driver, int driver_length, char* port,
                                   int port_length);
// A device context of the current printer (30 characters a part), 0 when there is none.
HDC OpenPrinterDevice();
// The driver's set-up dialog (80 characters a part), found only among the built-in
// drivers. False when the entry, the driver or its set-up entry is missing.
[[nodiscard]] bool RunPrinterSetup(HWND owner);
// Print / Printer setup... (command 78): the set-up, or message 20318 when it fails.
void PrinterSetupCommand(HWND owner);

// Writes the default printer (the PDF driver) when WIN.INI names none at all.
void EnsureDefaultPrinter();

}  // namespace zan
