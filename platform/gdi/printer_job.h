// One print job of a built-in driver: the pages are drawn into a PDF written through the
// DOS layer (so a full disk shows as one), and handed on at end-document.
//
// States: Idle (DC made, measures only) -> Started (STARTDOC: the PDF is being written
// to a temporary file) -> Ended (ENDDOC delivered it) or Aborted (ABORTDOC, a failed
// escape, or the DC deleted without ENDDOC: the temporary file is removed). Invariants:
// (1) a finished file appears only by a rename or a submission at ENDDOC, so an aborted
// or failed job leaves nothing behind; (2) each escape answers SP_ codes, never shows a
// message: the caller reports.
#pragma once
#include <cairo.h>

#include <functional>
#include <string>

#include "platform/dos/dos.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/printer.h"

namespace zan::gdi {

// What a driver does with the finished PDF at ENDDOC. `temp_dos_path` is the finished
// file; the delivery moves it away or removes it. Answers an SP_ code (> 0 success).
struct JobDelivery {
  // STARTDOC: may refuse the job before anything is written (a missing queue).
  std::function<int(const std::string& job_name)> check;
  // The folder of the temporary file (a DOS path; made when missing).
  std::function<std::string()> temp_folder;
  std::function<int(const std::string& temp_dos_path, const std::string& job_name)> deliver;
};

class PdfPrintJob final : public PrinterDevice {
 public:
  PdfPrintJob(PrinterSettings settings, JobDelivery delivery)
      : settings_(std::move(settings)), delivery_(std::move(delivery)) {}
  ~PdfPrintJob() override;
  int Escape(HDC hdc, int escape, int count, const void* in, void* out) override;

  // The device capabilities of this job's paper (300 dpi, margins taken off).
  static DeviceCaps Caps(const PrinterSettings& settings);
  // The matrix from device units to PDF points (the margin as origin).
  static cairo_matrix_t DeviceMatrix();

 private:
  int start(HDC hdc, const std::string& job_name);
  int new_frame(HDC hdc);
  int end(HDC hdc);
  void abort_job(HDC hdc);
  int write_failure() const;
  static cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length);

  PrinterSettings settings_;
  JobDelivery delivery_;
  ABORTPROC abort_proc_ = nullptr;
  bool started_ = false;
  std::string job_name_;
  std::string temp_path_;
  dos::DosHandle file_ = 0;
  dos::DosError write_error_ = dos::DosError::kOk;
};

// Makes a printer DC for a job of `delivery` on the current settings.
HDC CreatePdfJobDC(JobDelivery delivery);

// Makes `dos_folder` and its missing parents; false when it cannot be made.
[[nodiscard]] bool MakeFolderPath(const std::string& dos_folder);
// A job name as a file name: characters a name cannot hold become "_" (never a path).
std::string JobFileName(const std::string& job_name);

}  // namespace zan::gdi
