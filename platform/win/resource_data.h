// The tables that the resource compiler (tools/rescomp) generates from resources/.
// Runtime lookups (LoadString, LoadMenu, FindResource, ...) read only these tables.
#pragma once
#include <cstddef>
#include <cstdint>

namespace zan::resdata {

// String table entry; the table is sorted by id, ids are unique.
struct StringResource {
  uint16_t id;
  const char* text;
};

extern const StringResource kStrings[];
extern const std::size_t kStringCount;

}  // namespace zan::resdata
