#include "foundation/help_context.h"

namespace zan {
namespace {

// One program copy shows one help context at a time; 0 is "no topic".
WORD g_help_context = 0;

}  // namespace

WORD CurrentHelpContext() { return g_help_context; }
void SetHelpContext(WORD context) { g_help_context = context; }

}  // namespace zan
