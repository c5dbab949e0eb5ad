/*
 * Supplies the compare routine for each index part of a keyed file, and fetches the specification
 * from the file itself by an open, stat and close.
 */
#include "storage/keyed_file_check.h"

#include "storage/key_routines.h"
#include "storage/recmgr.h"

namespace zan {

pf::CompareProvider KeyedFileCompares(const FileSpec& spec) {
  const std::optional<KeyLayout> layout = DeriveKeys(spec, SpecCheck::kStored);
  return [layout](uint16_t part, const pf::PartSummary&) -> pf::KeyCompare {
    if (part == 2) return [](const uint8_t*, const uint8_t*, uint16_t) { return pf::kKeyEqual; };
    // Part 4 is key 0 and part 5 is key 1. Other parts, or a specification that DeriveKeys
    // refused, get an empty compare.
    if (!layout || part < 4 || part - 4 >= layout->key_count) return {};
    return MakeKeyCompare(layout->keys[part - 4]);
  };
}

uint16_t ReadKeyedFileSpec(const std::string& dos_path, FileSpec* spec) {
  PositionBlock block;
  if (!SetFileName(block, dos_path)) return kStatusFileNotFound;
  uint8_t identity[2] = {0, 0};
  uint16_t status = RECMGR(kOpOpen, block, identity, sizeof identity, kOpenReadOnly);
  if (status != kStatusSuccess) return status;
  status = RECMGR(kOpStat, block, spec->data(), static_cast<uint16_t>(spec->size()), 0);
  (void)RECMGR(kOpClose, block, nullptr, 0, 0);
  return status;
}

}  // namespace zan
