// zantrel-db call: drives the record manager from a script on standard input, one
// answer line per command line, flushed at once (so another program can drive it through
// a pipe). See call_command.cpp for the commands.
#pragma once

namespace zan::db {

// `args` are the words after "call"; answers the exit code.
int RunCallCommand(int argc, char** argv);

}  // namespace zan::db
