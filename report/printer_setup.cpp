/*
 * Looks up the current printer in WIN.INI and reaches it through a device context or through the
 * set-up function of its driver library. Both ways start with GetPrinterEntry, so no driver is
 * opened or loaded unless the entry splits into three non-empty parts. WIN.INI is written only to
 * flag a set-up or to fill in a missing printer key.
 */
#include "report/printer_setup.h"

#include <cstring>

#include "foundation/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/win/profile.h"

namespace zan {
namespace {

constexpr int kEntrySize = 81;

// Copies `part` cut to `length` characters into `out` (length + 1 bytes).
void CopyPart(const std::string& part, char* out, int length) {
  const size_t n = std::min(part.size(), static_cast<size_t>(length));
  std::memcpy(out, part.data(), n);
  out[n] = '\0';
}

}  // namespace

bool GetPrinterEntry(char* device, int device_length, char* driver, int driver_length, char* port, int port_length) {
  char entry[kEntrySize] = {};
  GetProfileString("windows", "Device", "", entry, sizeof entry);
  const std::string text = entry;
  const size_t first = text.find(',');
  const size_t second = first == std::string::npos ? std::string::npos : text.find(',', first + 1);
  if (text.empty() || second == std::string::npos) return false;
  // Only the first two commas split: "A,B,C,D" gives the port "C,D".
  const std::string parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                                text.substr(second + 1)};
  for (const std::string& part : parts) {
    if (part.empty()) return false;
  }
  CopyPart(parts[0], device, device_length);
  CopyPart(parts[1], driver, driver_length);
  CopyPart(parts[2], port, port_length);
  return true;
}

HDC OpenPrinterDevice() {
  char device[31], driver[31], port[31];
  if (!GetPrinterEntry(device, 30, driver, 30, port, 30)) return 0;
  return CreateDC(driver, device, port, nullptr);
}

bool RunPrinterSetup(HWND owner) {
  char device[81], driver[81], port[81];
  if (!GetPrinterEntry(device, 80, driver, 80, port, 80)) return false;
  const std::string library_name = std::string(driver) + ".DRV";
  const HINSTANCE library = LoadLibrary(library_name.c_str());
  // In 16-bit Windows a LoadLibrary result below 32 is an error code, not a handle, so there is
  // nothing to free.
  if (library < 32) return false;
  auto device_mode = reinterpret_cast<DEVICEMODEPROC>(GetProcAddress(library, "DEVICEMODE"));
  if (device_mode == nullptr) {
    FreeLibrary(library);
    return false;
  }
  // A zero result from the driver only skips the flag; the set-up still counts as run and the
  // answer is true.
  if (device_mode(owner, library, device, port) != 0 && GetProfileInt("windows", "PrinterSetup", 0) == 0) {
    (void)WriteProfileString("windows", "PrinterSetup", "1");
  }
  FreeLibrary(library);
  return true;
}

void PrinterSetupCommand(HWND owner) {
  if (!RunPrinterSetup(owner)) ShowMessage(Msg(20318));
}

void EnsureDefaultPrinter() {
  // The default "\x01" is a marker: an empty key comes back with length 0, a missing one as the
  // marker with length 1.
  char value[kEntrySize] = {};
  // A key that is there (even empty) is the user's choice; only a missing one is filled.
  if (GetProfileString("windows", "Device", "\x01", value, sizeof value) == 1 && value[0] == '\x01') {
    (void)WriteProfileString("windows", "Device", gdi::kDefaultPrinterDevice);
  }
}

}  // namespace zan
