/*
 * Turns a printer DC into a PDF job. Until STARTDOC the DC draws into a one-pixel scratch surface;
 * start then opens a temporary file and gives the DC a PDF surface whose bytes cairo streams into
 * that file through write_to_file. NEWFRAME closes a page, and ENDDOC finishes the PDF, closes the
 * file and hands it to the delivery callback of the driver. ABORTDOC drops the job and its file.
 * Write errors inside cairo's callback are kept in write_error_, where the page and end steps look
 * for them.
 */
#include "platform/gdi/printer_job.h"

#include <cairo-pdf.h>

#include <cstdio>
#include <cstring>

#include "platform/gdi/cp1252.h"

namespace zan::gdi {
namespace {

constexpr double kMarginPoints = 18;  // a quarter inch
// One device unit is 72 / 300 = 0.24 points.
constexpr double kPointsPerDevice = 72.0 / kPrinterDpi;

cairo_surface_t* ScratchSurface() { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1); }

// Points the DC at `surface` (one reference taken over) with a fresh cairo context.
void SwapSurface(Dc& dc, cairo_surface_t* surface) {
  // The context goes before its surface, and the caller must not release the surface it passed in.
  if (dc.cr != nullptr) cairo_destroy(dc.cr);
  if (dc.surface != nullptr) cairo_surface_destroy(dc.surface);
  dc.surface = surface;
  dc.cr = cairo_create(surface);
  // The new context has neither clip nor matrix yet, so the next drawing call must set them again.
  dc.clip_dirty = true;
}

}  // namespace

DeviceCaps PdfPrintJob::Caps(const PrinterSettings& settings) {
  double width = 0, height = 0;
  PaperSize(settings, &width, &height);
  DeviceCaps caps;
  caps.technology = DT_RASPRINTER;
  caps.dpi_x = caps.dpi_y = kPrinterDpi;
  // For a Letter sheet 612 points wide this is (612 - 36) / 0.24 = 2400 pixels. The 0.5 rounds to
  // nearest, as 0.24 has no exact binary form and the quotient may fall just short.
  caps.horz_res = static_cast<int>((width - 2 * kMarginPoints) / kPointsPerDevice + 0.5);
  caps.vert_res = static_cast<int>((height - 2 * kMarginPoints) / kPointsPerDevice + 0.5);
  caps.hinted_metrics = false;
  // The device font: a fixed face of 10 points, 12 characters an inch.
  caps.default_font.lfWeight = FW_NORMAL;
  caps.default_font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  caps.default_font_points = 10;
  return caps;
}

// The scale applies first, then the shift: device (0, 0) lands at 18, 18 points and device x 2400
// at 2400 * 0.24 + 18 = 594.
cairo_matrix_t PdfPrintJob::DeviceMatrix() {
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, kMarginPoints, kMarginPoints);
  cairo_matrix_scale(&matrix, kPointsPerDevice, kPointsPerDevice);
  return matrix;
}

PdfPrintJob::~PdfPrintJob() {
  // Deleted without ENDDOC: nothing of the job stays.
  if (file_ != 0) (void)dos::Close(file_);
  if (!temp_path_.empty()) (void)dos::Delete(temp_path_);
}

cairo_status_t PdfPrintJob::write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* job = static_cast<PdfPrintJob*>(closure);
  // The first error sticks: later writes are refused, so write_failure reports the original cause.
  if (job->write_error_ != dos::DosError::kOk || job->file_ == 0) return CAIRO_STATUS_WRITE_ERROR;
  size_t written = 0;
  const dos::DosError error = dos::Write(job->file_, data, length, &written);
  if (error != dos::DosError::kOk) {
    job->write_error_ = error;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// A cairo failure without a DOS error also answers SP_ERROR.
int PdfPrintJob::write_failure() const {
  return write_error_ == dos::DosError::kDiskFull ? SP_OUTOFDISK : SP_ERROR;
}

int PdfPrintJob::start(HDC hdc, const std::string& job_name) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || started_) return SP_ERROR;
  // Asked before a file is made, so a refusal leaves nothing to clean up; its negative code goes
  // to the caller unchanged.
  if (delivery_.check) {
    const int checked = delivery_.check(job_name);
    if (checked < 0) return checked;
  }
  const std::string folder = delivery_.temp_folder();
  if (!MakeFolderPath(folder)) return SP_ERROR;
  // A name of our own in the folder, taken by an exclusive create.
  for (unsigned n = 0; n < 0x10000 && file_ == 0; ++n) {
    char name[16];
    // The stamp only picks where the search begins, and the mask wraps it: a stamp ending in FFFF
    // tries ~PRNFFFF.TMP, then ~PRN0000.TMP.
    std::snprintf(name, sizeof name, "~PRN%04X.TMP", (static_cast<unsigned>(dos::GetTimeStamp()) + n) & 0xFFFF);
    const std::string path = folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + name;
    const dos::DosError error = dos::CreateNew(path, 0, &file_);
    if (error == dos::DosError::kOk) {
      temp_path_ = path;
    } else if (error != dos::DosError::kFileExists) {
      // Only a name already taken is worth another try.
      return error == dos::DosError::kDiskFull ? SP_OUTOFDISK : SP_ERROR;
    }
  }
  if (file_ == 0) return SP_ERROR;
  double width = 0, height = 0;
  PaperSize(settings_, &width, &height);
  // The surface has the full sheet size, margins included. It keeps `this` for its callback, so
  // the job must stay alive while cairo can still write.
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(write_to_file, this, width, height);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf);
    // started_ is still false here, so this closes and deletes the file but leaves the DC on its
    // scratch surface.
    abort_job(hdc);
    return SP_OUTOFMEMORY;
  }
  // Job names are in the program's character set; the PDF's metadata is UTF-8.
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, Cp1252ToUtf8(job_name).c_str());
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Zantrel");
  SwapSurface(*dc, pdf);
  // Pens, fonts and the mapping mode chosen before STARTDOC are lost and must be set again.
  ResetDcAttributes(*dc);
  job_name_ = job_name;
  started_ = true;
  return 1;
}

int PdfPrintJob::new_frame(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || !started_) return SP_ERROR;
  // A zero answer leaves the page unfinished and the job open; ABORTDOC then removes it.
  if (abort_proc_ != nullptr && !abort_proc_(hdc, 0)) return SP_APPABORT;
  cairo_show_page(dc->cr);
  if (write_error_ != dos::DosError::kOk || cairo_status(dc->cr) != CAIRO_STATUS_SUCCESS) return write_failure();
  ResetDcAttributes(*dc);  // a new page starts with the DC's defaults
  return 1;
}

int PdfPrintJob::end(HDC hdc) {
  Dc* dc = FindDc(hdc);
  if (dc == nullptr || !started_) return SP_ERROR;
  // SwapSurface drops the DC's reference; this one keeps the surface alive so its status can be
  // read after finishing.
  cairo_surface_t* pdf = cairo_surface_reference(dc->surface);
  SwapSurface(*dc, ScratchSurface());  // the PDF's context is gone: the last page is closed
  // Finishing still writes through write_to_file, so the file may be closed only afterwards.
  cairo_surface_finish(pdf);
  const bool finished = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(pdf);
  started_ = false;
  const dos::DosError closed = dos::Close(file_);
  file_ = 0;
  // A failed close counts as a failed job, but does not hide an earlier write error.
  if (write_error_ == dos::DosError::kOk && closed != dos::DosError::kOk) write_error_ = closed;
  if (!finished || write_error_ != dos::DosError::kOk) {
    const int failure = write_failure();
    (void)dos::Delete(temp_path_);
    temp_path_.clear();
    return failure;
  }
  const int delivered = delivery_.deliver(temp_path_, job_name_);
  // The delivery may have moved the file away, so it is deleted only if still there.
  if (dos::FileExists(temp_path_)) (void)dos::Delete(temp_path_);
  temp_path_.clear();
  return delivered;
}

// Also works with no job open, when there is nothing to undo. The surface is swapped before the
// file is closed because releasing a PDF surface makes cairo write its remaining bytes.
void PdfPrintJob::abort_job(HDC hdc) {
  if (Dc* dc = FindDc(hdc); dc != nullptr && started_) SwapSurface(*dc, ScratchSurface());
  started_ = false;
  if (file_ != 0) (void)dos::Close(file_);
  file_ = 0;
  if (!temp_path_.empty()) (void)dos::Delete(temp_path_);
  temp_path_.clear();
}

int PdfPrintJob::Escape(HDC hdc, int escape, int count, const void* in, void*) {
  switch (escape) {
    case SETABORTPROC:
      abort_proc_ = reinterpret_cast<ABORTPROC>(const_cast<void*>(in));
      return 1;
    case STARTDOC: {
      const char* name = static_cast<const char*>(in);
      // `count` bounds the name, which may lack a terminator: "Report" with count 3 gives "Rep",
      // and a count of zero or less gives an empty name.
      std::string job = name == nullptr ? "" : std::string(name, strnlen(name, count > 0 ? count : 0));
      return start(hdc, job);
    }
    case NEWFRAME:
      return new_frame(hdc);
    case ENDDOC:
      return end(hdc);
    case ABORTDOC:
      abort_job(hdc);
      return 1;
    default:
      return 0;
  }
}

// Settings are read once here, so later changes to them do not reach this DC.
HDC CreatePdfJobDC(JobDelivery delivery) {
  PrinterSettings settings = ReadPrinterSettings();
  const DeviceCaps caps = PdfPrintJob::Caps(settings);
  cairo_surface_t* scratch = ScratchSurface();
  const HDC hdc = CreateDeviceContext(DcKind::Printer, scratch, PdfPrintJob::DeviceMatrix(),
                                      Region(RECT{0, 0, caps.horz_res, caps.vert_res}), caps);
  // The DC took its own reference, so ours is released whether or not the DC was made.
  cairo_surface_destroy(scratch);
  if (hdc == 0) return 0;
  FindDc(hdc)->printer = std::make_unique<PdfPrintJob>(std::move(settings), std::move(delivery));
  return hdc;
}

bool MakeFolderPath(const std::string& dos_folder) {
  // "C:\A\B": make "C:\A", then "C:\A\B", each unless it is there (relative paths too).
  size_t start = dos_folder.size() >= 2 && dos_folder[1] == ':' ? 2 : 0;
  if (start < dos_folder.size() && dos_folder[start] == '\\') ++start;
  for (size_t at = dos_folder.find('\\', start);; at = dos_folder.find('\\', at + 1)) {
    const std::string part = dos_folder.substr(0, at);
    // A bare root such as "C:\" is no longer than `start` (3), so no attempt is made to create it.
    if (part.size() > start) {
      dos::FindData find;
      // The attribute is tested too, so a plain file of that name does not pass for a folder.
      const bool there = dos::FindFirst(part, dos::kAttrDirectory, &find) == dos::DosError::kOk &&
                         (find.attributes & dos::kAttrDirectory) != 0;
      if (!there && dos::MakeDirectory(part) != dos::DosError::kOk) return false;
    }
    if (at == std::string::npos) break;
  }
  return true;
}

// Makes a file name from a job name: "Sales 3/4." becomes "Sales 3_4", and "..." becomes "Print
// job".
std::string JobFileName(const std::string& job_name) {
  std::string name;
  for (char c : job_name) {
    // Without the cast, accented letters would be negative where char is signed and be replaced as
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    name += (u < 32 || std::strchr("<>|\":*?\\/", c) != nullptr) ? '_' : c;
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.size() > 200) name.resize(200);
  return name.empty() ? "Print job" : name;
}

}  // namespace zan::gdi
