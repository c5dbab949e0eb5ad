// Arbitrary bytes as the file of Load tax tables: the whole-file read must refuse what is
// not a well-formed tax table file without crashing, hanging or reading outside a buffer,
// leave the company's tables alone when it refuses, and leave only well-formed tables
// when it loads. A broken promise aborts, so that libFuzzer keeps the input.
//
// Seeds: fuzz/corpus/taxtable_load (the default file, its truncations, a type 7 record,
// a NaN, unterminated names; written by the regression test, see
// tests/payroll/taxtable_load_regression_test.cpp). Findings go to
// fuzz/regressions/taxtable_load, which the normal suite runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/taxtable_load_check.h"
#include "platform/dos/dos.h"
#include "platform/win/message_box.h"
#include "storage/data_access.h"

namespace {

void set_up() {
  static bool done = [] {
    char pattern[] = "/tmp/zan_taxfuzz_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    // Retry would ask again for good on a file that stays damaged: every box is cancelled.
    SetMessageBoxPresenter([](HWND, const std::string&, const std::string&, UINT) { return IDCANCEL; });
    zan::dos::ResetDrives();
    if (zan::dos::Failed(zan::dos::MapDrive('C', folder)) || zan::dos::Failed(zan::dos::SetCurrentDrive('C'))) std::abort();
    zan::DbInitialise();
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  set_up();
  std::string why;
  if (zan::taxtable_load_check::Run(data, size, &why) == zan::taxtable_load_check::Outcome::kBroken) {
    std::fprintf(stderr, "taxtable load: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
