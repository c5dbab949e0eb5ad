// The PDF driver: one PDF file per job in the print folder, named from the job name
// ("Name.pdf", then "Name (2).pdf", "Name (3).pdf", ... when taken), offered to the display.
#include <strings.h>

#include <cstring>

#include "platform/display/display.h"
#include "platform/gdi/printer_job.h"
#include "platform/win/profile.h"

namespace zan::gdi {
namespace {

// Renames the finished file to the first free name; the rename refuses a name that is
// there, so two jobs of one name never overwrite each other.
int DeliverToFolder(const std::string& folder, const std::string& temp_path, const std::string& job_name) {
  // The separator is added only when the folder lacks one, so "C:\OUT" and "C:\OUT\" both give
  // "C:\OUT\Name" for the job "Name". An empty folder gets none, which leaves a relative name
  // instead of one in the root.
  const std::string base = folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + JobFileName(job_name);
  // The unnumbered name is tried first, then (2) up to (999). When all are taken the job ends in
  // SP_ERROR.
  for (int n = 1; n < 1000; ++n) {
    const std::string path = base + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
    if (dos::FileExists(path)) continue;
    const dos::DosError renamed = dos::Rename(temp_path, path);
    // Access denied counts as a name collision only if the file now exists. Any other refusal ends
    // the loop at once, since a new number would not cure it.
    if (renamed == dos::DosError::kAccessDenied && dos::FileExists(path)) continue;  // taken meanwhile
    if (renamed != dos::DosError::kOk) return renamed == dos::DosError::kDiskFull ? SP_OUTOFDISK : SP_ERROR;
    std::string host;
    // The file is already in place here, so a path that cannot be converted or a missing display
    // skips the offer and the job still succeeds.
    if (dos::ToHostPath(path, &host) == dos::DosError::kOk && GetActiveDisplay() != nullptr) {
      GetActiveDisplay()->OfferDocument(host, job_name);
    }
    return 1;
  }
  return SP_ERROR;
}

HDC CreatePdfDC(const char*, const char*, const void*) {
  // The folder is read once and copied into both callbacks, so the temporary file and the final
  // name share a folder even if the settings change during the job.
  const std::string folder = ReadPrinterSettings().folder;
  JobDelivery delivery;
  delivery.temp_folder = [folder] { return folder; };
  delivery.deliver = [folder](const std::string& temp_path, const std::string& job_name) {
    return DeliverToFolder(folder, temp_path, job_name);
  };
  return CreatePdfJobDC(std::move(delivery));
}

// Reads back what PaperName writes, ignoring case; an unknown name falls back to Letter. A new
// paper needs an entry in both functions and in PaperSize.
Paper PaperFromName(const char* name) {
  if (strcasecmp(name, "Legal") == 0) return Paper::kLegal;
  if (strcasecmp(name, "A4") == 0) return Paper::kA4;
  if (strcasecmp(name, "Check") == 0) return Paper::kCheck;
  return Paper::kLetter;
}

}  // namespace

HDC CreateCupsDC(const char* device, const char* port, const void* init);
int DEVICEMODE(HWND owner, HINSTANCE library, const char* device, const char* port);

const char* PaperName(Paper paper) {
  switch (paper) {
    case Paper::kLegal: return "Legal";
    case Paper::kA4: return "A4";
    case Paper::kCheck: return "Check";
    default: return "Letter";
  }
}

void PaperSize(const PrinterSettings& settings, double* width_points, double* height_points) {
  // Sizes are in points, 72 to the inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792. Papers that
  // keep the Letter width set only the height, so landscape Legal comes out as 1008 x 612.
  double w = 612, h = 792;
  switch (settings.paper) {
    case Paper::kLegal: h = 1008; break;
    case Paper::kA4: w = 595.28; h = 841.89; break;
    case Paper::kCheck: h = 504; break;  // 8.5 x 7 in
    default: break;
  }
  if (settings.orientation == Orientation::kLandscape) std::swap(w, h);
  *width_points = w;
  *height_points = h;
}

PrinterSettings ReadPrinterSettings() {
  PrinterSettings s;
  char value[80];
  GetProfileString(kPrinterSection, "Paper", "Letter", value, sizeof value);
  s.paper = PaperFromName(value);
  GetProfileString(kPrinterSection, "Orientation", "Portrait", value, sizeof value);
  s.orientation = strcasecmp(value, "Landscape") == 0 ? Orientation::kLandscape : Orientation::kPortrait;
  GetProfileString(kPrinterSection, "Folder", kDefaultPrintFolder, value, sizeof value);
  // The profile default covers a missing entry only; an entry that is present but empty is caught
  // here.
  s.folder = value[0] != '\0' ? value : kDefaultPrintFolder;
  return s;
}

bool WritePrinterSettings(const PrinterSettings& s) {
  // The chain stops at the first failed write, and entries written before it stay changed.
  return WriteProfileString(kPrinterSection, "Paper", PaperName(s.paper)) &&
         WriteProfileString(kPrinterSection, "Orientation",
                            s.orientation == Orientation::kLandscape ? "Landscape" : "Portrait") &&
         WriteProfileString(kPrinterSection, "Folder", s.folder.c_str());
}

void RegisterBuiltInPrinterDrivers() {
  RegisterPrinterDriver("PDF", CreatePdfDC);
  RegisterPrinterDriver("CUPS", CreateCupsDC);
}

}  // namespace zan::gdi

// Library handles of the built-in drivers; anything else is "file not found".
namespace {
constexpr HINSTANCE kPdfLibrary = 0x7101;
constexpr HINSTANCE kCupsLibrary = 0x7102;
// An error code in place of a handle: by the Win16 convention, LoadLibrary results below 32 mean
// failure, so the handles above must stay clear of that range.
constexpr HINSTANCE kFileNotFound = 2;
}  // namespace

HINSTANCE LoadLibrary(const char* name) {
  if (name == nullptr) return kFileNotFound;
  if (strcasecmp(name, "PDF.DRV") == 0) return kPdfLibrary;
  if (strcasecmp(name, "CUPS.DRV") == 0) return kCupsLibrary;
  return kFileNotFound;
}

// The handles are constants with nothing loaded behind them, so there is nothing to release.
void FreeLibrary(HINSTANCE) {}

FARPROC GetProcAddress(HINSTANCE library, const char* name) {
  if ((library != kPdfLibrary && library != kCupsLibrary) || name == nullptr) return nullptr;
  if (strcasecmp(name, "DEVICEMODE") != 0) return nullptr;
  // Both libraries share one entry point. The caller must cast the pointer back to the exact
  // DEVICEMODE signature before calling it.
  return reinterpret_cast<FARPROC>(&zan::gdi::DEVICEMODE);
}
