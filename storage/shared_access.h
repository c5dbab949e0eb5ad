// The process-wide settings of the storage engine taken from the profile (WIN.INI,
// section "ZAN"):
//
// | Key          | Default | Meaning                                                        |
// |--------------|---------|----------------------------------------------------------------|
// | Share        | Yes     | at most 4 characters, upper-cased; "NO" turns shared access    |
// |              |         | off: no lock call is made and no shared-access test happens    |
// | CommitToDisk | No      | "YES" in any case: every commit is forced to the disk, and     |
// |              |         | transactions sync their files and the directory, so that a     |
// |              |         | power cut, not only a crash, is rolled back                    |
#pragma once

namespace zan {

enum class CommitDurability : bool { kVisible, kOnDisk };

// Reads both keys and sets the engine's state (page file layer and DOS services).
void LoadStorageSettings();
// The state as set last (by LoadStorageSettings or SetCommitDurability).
CommitDurability GetCommitDurability();
void SetCommitDurability(CommitDurability durability);

}  // namespace zan
