// The payroll tests run over a fresh drive C: with the data-file names loaded and
// EMPLOYEE.DAT created in the current directory; employees are added as records.
#pragma once
#include <array>
#include <string>

#include "foundation/messages.h"
#include "payroll/employee_access.h"
#include "shell/app_state.h"
#include "tests/support/data_root_fixture.h"

namespace zan::testing {

class PayrollTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    saved_names_ = App().data_file_names;
    saved_handles_ = App().data_file_handles;
    LoadDataFileNames();
    ASSERT_TRUE(CreateEmployeeFile());
  }
  void TearDown() override {
    App().data_file_names = saved_names_;
    App().data_file_handles = saved_handles_;
    DataRootTest::TearDown();
  }

  static Employee MakeEmployee(const std::string& id, const std::string& name) {
    Employee e;
    e.set_id(id);
    e.set_name(name);
    return e;
  }
  static void AddEmployee(const Employee& e) {
    FileHandle handle = kNoFileHandle;
    ASSERT_TRUE(DbOpen(&handle, "EMPLOYEE.DAT", OpenMode::kShared));
    ASSERT_TRUE(DbInsert(handle, e.bytes));
    DbClose(&handle);
  }

 private:
  std::array<std::string, kDataFileNames> saved_names_;
  std::array<WORD, kDataFileNames> saved_handles_{};
};

}  // namespace zan::testing
