// The creators' tests run over a fresh drive C: of their own.
#pragma once
#include "tests/support/data_root_fixture.h"

namespace zan::testing {

using CreatorsTest = DataRootTest;

}  // namespace zan::testing
