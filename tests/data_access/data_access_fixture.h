// The data-root fixture, with the fault plan and shared access put back after each test
// and file specifications written in their text form.
#pragma once
#include <optional>
#include <string>

#include "platform/dos/fault_injection.h"
#include "storage/file_spec_text.h"
#include "storage/page_lock.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {

class DataAccessTest : public DataRootTest {
 protected:
  void TearDown() override {
    // Faults are cleared first so that closing the files left open cannot trip one.
    dos::ClearFaultPlan();
    pf::SetSharedAccess(pf::SharedAccess::kOn);
    DataRootTest::TearDown();
  }

  static FileSpec Spec(const char* text) {
    std::string error;
    std::optional<FileSpec> spec = ParseFileSpecText(text, &error);
    EXPECT_TRUE(spec) << error;
    return spec.value_or(FileSpec{});
  }
};

}  // namespace zan::testing
