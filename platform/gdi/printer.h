// The printers: the built-in drivers PDF and CUPS, their settings, and the driver
// "library" calls the printer set-up uses to reach a driver's set-up dialog.
//
// WIN.INI [windows] Device=name,driver,port names the current printer:
//   Device=PDF,PDF,PDF:        every job becomes a PDF file in the print folder
//   Device=office,CUPS,office  every job is rendered as PDF and sent to CUPS queue "office"
// Both drivers draw at 300 dpi with a quarter-inch unprintable margin on every side, so a
// font size stored for one prints the same on the other. Their settings live in the
// section [Printer] of WIN.INI:
//   Paper=Letter|Legal|A4|Check   (Check: the 8.5 x 7 in check form)
//   Orientation=Portrait|Landscape
//   Folder=C:\PRINT               (PDF: where the files go; made when missing)
#pragma once
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace zan::gdi {

constexpr int kPrinterDpi = 300;
constexpr char kPrinterSection[] = "Printer";
constexpr char kDefaultPrintFolder[] = "C:\\PRINT";
constexpr char kDefaultPrinterDevice[] = "PDF,PDF,PDF:";

enum class Paper : uint8_t { kLetter, kLegal, kA4, kCheck };
enum class Orientation : uint8_t { kPortrait, kLandscape };

struct PrinterSettings {
  Paper paper = Paper::kLetter;
  Orientation orientation = Orientation::kPortrait;
  std::string folder = kDefaultPrintFolder;
};
PrinterSettings ReadPrinterSettings();
[[nodiscard]] bool WritePrinterSettings(const PrinterSettings& settings);
const char* PaperName(Paper paper);
// The sheet in points (1/72 inch), oriented.
void PaperSize(const PrinterSettings& settings, double* width_points, double* height_points);

// Registers PDF and CUPS with CreateDC (idempotent).
void RegisterBuiltInPrinterDrivers();

// The names of the CUPS server's queues (empty when there is no server).
std::vector<std::string> CupsQueueNames();

}  // namespace zan::gdi

// Driver "libraries": only the built-in drivers are found ("PDF.DRV", "CUPS.DRV", without
// regard to case); nothing is ever loaded from a file. LoadLibrary answers a handle of 32
// or more, or 2 (file not found) for any other name.
HINSTANCE LoadLibrary(const char* name);
void FreeLibrary(HINSTANCE library);
using FARPROC = void (*)();
// "DEVICEMODE" is the one export: a DEVICEMODEPROC.
FARPROC GetProcAddress(HINSTANCE library, const char* name);
using DEVICEMODEPROC = int (*)(HWND owner, HINSTANCE library, const char* device, const char* port);
