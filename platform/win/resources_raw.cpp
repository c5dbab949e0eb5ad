// FORM and ASSET resources: FindResource answers index + 1 into the compiled raw table;
// LoadResource answers a handle of the reserved resource range (never a global memory
// handle) and counts loads; LockResource gives the embedded bytes, which are read-only.
#include <vector>

#include "platform/win/resource_data.h"
#include "platform/win/resource_lookup.h"
#include "platform/win/resources.h"

namespace {

using zan::resdata::kRawResourceCount;
using zan::resdata::kRawResources;

std::vector<int>& load_counts() {
  static std::vector<int> counts(kRawResourceCount, 0);
  return counts;
}

// The table index a loaded-resource handle stands for, or -1.
long loaded_index(HGLOBAL handle) {
  if (handle < kFirstResourceHandle) return -1;
  long index = handle - kFirstResourceHandle;
  if (index >= static_cast<long>(kRawResourceCount) || load_counts()[index] <= 0) return -1;
  return index;
}

}  // namespace

HRSRC FindResource(HINSTANCE, const char* name, const char* type) {
  if (name == nullptr || type == nullptr || IS_INTRESOURCE(name) || IS_INTRESOURCE(type)) return 0;
  for (std::size_t i = 0; i < kRawResourceCount; ++i) {
    const auto& r = kRawResources[i];
    if (zan::resdata::same_name_nocase(r.type, type) && zan::resdata::same_name_nocase(r.name, name)) {
      return static_cast<HRSRC>(i + 1);
    }
  }
  return 0;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  if (resource == 0 || resource > kRawResourceCount) return 0;
  std::size_t index = resource - 1u;
  ++load_counts()[index];
  return static_cast<HGLOBAL>(kFirstResourceHandle + index);
}

void* LockResource(HGLOBAL resource) {
  long index = loaded_index(resource);
  if (index < 0) return nullptr;
  return const_cast<char*>(kRawResources[index].data);
}

BOOL FreeResource(HGLOBAL resource) {
  long index = loaded_index(resource);
  if (index < 0) return TRUE;
  --load_counts()[index];
  return FALSE;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  if (resource == 0 || resource > kRawResourceCount) return 0;
  return kRawResources[resource - 1].size;
}

const char* ResourceBytes(const char* type, const char* name, std::size_t* size) {
  HRSRC r = FindResource(0, name, type);
  if (r == 0) return nullptr;
  if (size != nullptr) *size = kRawResources[r - 1].size;
  return kRawResources[r - 1].data;
}
