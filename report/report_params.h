// The parameter block every report module shares, so that Multiple reports can ask for
// several reports first and produce them later:
//   mode 0 interactive: ask and produce; 1 produce the stored choice; 2 ask and store
//   the choice only (length 0 when the user cancelled).
// Block: mode (byte), length of the stored choice (byte), the choice (module-specific).
#pragma once
#include <array>
#include <cstdint>

#include "report/report.h"

namespace zan {

enum class ReportMode : uint8_t { kInteractive = 0, kRun = 1, kChoose = 2 };

constexpr int kMaxReportChoice = 64;

struct ReportParams {
  ReportMode mode = ReportMode::kInteractive;
  uint8_t length = 0;
  std::array<uint8_t, kMaxReportChoice> choice{};
};

// A report module's entry: owner window, destination, the parameter block.
using ReportModuleEntry = void (*)(HWND owner, Destination destination, ReportParams* params);

}  // namespace zan
