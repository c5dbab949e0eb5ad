/*
 * Turns two profile settings into engine state: the sharing switch goes straight to the page file
 * layer, while commit durability passes through SetCommitDurability, which keeps a copy here for
 * GetCommitDurability and tells the DOS services.
 */
#include "storage/shared_access.h"

#include <strings.h>

#include "platform/dos/dos.h"
#include "platform/win/profile.h"
#include "storage/page_lock.h"

namespace zan {
namespace {

constexpr const char* kSection = "ZAN";
CommitDurability g_durability = CommitDurability::kVisible;

}  // namespace

void LoadStorageSettings() {
  char share[5] = {};  // at most 4 characters are read
  // Only "NO" in any case turns sharing off; a longer value is cut first, so "NOTHING" is compared
  // as "NOTH" and leaves it on.
  GetProfileString(kSection, "Share", "Yes", share, sizeof share);
  pf::SetSharedAccess(strcasecmp(share, "NO") == 0 ? pf::SharedAccess::kOff
                                                   : pf::SharedAccess::kOn);
  char commit[5] = {};
  GetProfileString(kSection, "CommitToDisk", "No", commit, sizeof commit);
  SetCommitDurability(strcasecmp(commit, "YES") == 0 ? CommitDurability::kOnDisk
                                                     : CommitDurability::kVisible);
}

CommitDurability GetCommitDurability() { return g_durability; }

void SetCommitDurability(CommitDurability durability) {
  g_durability = durability;
  dos::SetCommitToDisk(durability == CommitDurability::kOnDisk);
}

}  // namespace zan
