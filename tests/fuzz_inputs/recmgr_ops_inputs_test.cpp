// The record manager fuzz target's kept inputs: among them a transaction whose update
// without a current record left a log its Abort could not undo, and undo of empty
// variable-length records and empty key groups.
#define LLVMFuzzerTestOneInput RecmgrOpsFuzzOne
#include "fuzz/recmgr_ops_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

#include "tests/fuzz_inputs/fuzz_inputs.h"

namespace zan::testing {
namespace {

TEST(FuzzInputs, RecmgrOpsKeptInputsRunClean) { RunRegressionInputs("recmgr_ops_fuzz", RecmgrOpsFuzzOne); }

}  // namespace
}  // namespace zan::testing
