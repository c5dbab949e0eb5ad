// The CUPS driver: the job is rendered as PDF into a temporary file on the temporary
// drive and submitted at end-document to the queue the port names. libcups finds the
// server itself (CUPS_SERVER, client.conf, the local socket). A queue the server does not
// know refuses the job at start-document, before anything is written.
#include <cups/cups.h>

#include "platform/gdi/cp1252.h"
#include "platform/gdi/printer_job.h"

namespace zan::gdi {

HDC CreateCupsDC(const char*, const char* port, const void*) {
  const std::string queue = port == nullptr ? "" : port;
  JobDelivery delivery;
  delivery.check = [queue](const std::string&) {
    if (queue.empty()) return SP_ERROR;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (dest == nullptr) return SP_ERROR;
    cupsFreeDests(1, dest);
    return 1;
  };
  delivery.temp_folder = [] { return std::string(1, dos::GetTempDrive()) + ":\\"; };
  delivery.deliver = [queue](const std::string& temp_path, const std::string& job_name) {
    std::string host;
    if (dos::ToHostPath(temp_path, &host) != dos::DosError::kOk) return SP_ERROR;
    cups_option_t* options = nullptr;
    int count = cupsAddOption("document-format", "application/pdf", 0, &options);
    const int job = cupsPrintFile(queue.c_str(), host.c_str(), Cp1252ToUtf8(job_name).c_str(), count, options);
    cupsFreeOptions(count, options);
    return job > 0 ? 1 : SP_ERROR;
  };
  return CreatePdfJobDC(std::move(delivery));
}

std::vector<std::string> CupsQueueNames() {
  std::vector<std::string> names;
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  for (int i = 0; i < count; ++i) {
    if (dests[i].instance == nullptr) names.emplace_back(dests[i].name);
  }
  cupsFreeDests(count, dests);
  return names;
}

}  // namespace zan::gdi
