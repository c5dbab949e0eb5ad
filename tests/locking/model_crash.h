// Model-based crash trials of transactions: three keyed files (fixed-length records
// with a unique modifiable second key and keys with duplicates, variable-length
// records, a key 0 with duplicates) built from a model of their records with freed
// space inside; a program copy runs a random transaction over them (failing operations
// of every kind, several changes of one key, insert-delete-insert of one key, enough
// changes for node splits and merges) and is killed with SIGKILL at a random moment,
// while it works or after it answered its last operation; a new process (the data tool)
// recovers; the files must hold the model's records again, sound, and the recovery must
// have said so only then.
//
// A second kind of trial stops the copy at every mutating call of a small transaction
// (the DOS seam) and, now and then, the recovery itself at one of its calls before the
// next recovery finishes the work.
//
// Used by the suite (a few hundred trials) and by tests/crash_trials_main.cpp for long
// runs. Needs no test framework: the caller judges the tally.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zan::crash_model {

struct Tally {
  int trials = 0;
  int killed_working = 0;    // the kill came before the copy's last answer
  int killed_idle = 0;       // after it
  int stopped_at_call = 0;   // stopped by the seam
  int recovery_stops = 0;    // a recovery itself stopped before the one that finished
  int failed_ops = 0;        // operations that answered a failure inside the transactions
  int restored = 0;          // recovery answered success and every file equals the model
  int reported = 0;          // recovery answered failure (21301 shown): honest, not restored
  int damaged = 0;           // a file differs from the model or is not sound
  int reported_wrongly = 0;  // recovery answered success while a file differs
  std::vector<std::string> faults;  // the first few, for the report
};

struct Options {
  std::filesystem::path folder;     // emptied and used as drive C:
  std::string tool;                 // the data tool (zantrel-db)
  uint32_t seed = 1;
  int kill_trials = 100;
  int ops_per_transaction = 300;    // about; each trial draws 40%..160% of it
  int stop_transactions = 2;        // small transactions stopped at every call
  int stop_ops = 24;
  int new_model_every = 25;         // trials on one model before it is rebuilt
  bool verbose = false;
};

// Runs the trials; answers the tally.
Tally RunTrials(const Options& options);

// One line of counts.
std::string Describe(const Tally& tally);

}  // namespace zan::crash_model
