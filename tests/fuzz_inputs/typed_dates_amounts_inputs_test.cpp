// The typed dates and amounts fuzz target's kept inputs: among them an amount just
// below half a cent, which rounding by adding one half made a cent.
#define LLVMFuzzerTestOneInput TypedDatesAmountsFuzzOne
#include "fuzz/typed_dates_amounts.cpp"
#undef LLVMFuzzerTestOneInput

#include "tests/fuzz_inputs/fuzz_inputs.h"

namespace zan::testing {
namespace {

TEST(FuzzInputs, TypedDatesAmountsKeptInputsRunClean) {
  RunRegressionInputs("typed_dates_amounts", TypedDatesAmountsFuzzOne);
}

}  // namespace
}  // namespace zan::testing
