/*
 * Looks up compiled strings by binary search, which depends on the table being sorted by id, and
 * copies them into caller buffers.
 */
#include <algorithm>
#include <cstring>

#include "platform/win/resource_data.h"
#include "platform/win/resources.h"

const char* FindStringResource(UINT id) {
  const auto* begin = zan::resdata::kStrings;
  const auto* end = begin + zan::resdata::kStringCount;
  const auto* it = std::lower_bound(begin, end, id, [](const zan::resdata::StringResource& s, UINT v) { return s.id < v; });
  if (it == end || it->id != id) return nullptr;
  return it->text;
}

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::memset(buffer, 0, static_cast<size_t>(size));
  const char* text = FindStringResource(id);
  if (text == nullptr) return 0;
  // One byte stays back for the zero written by memset: with size 4, "Hello" is cut to "Hel" and 3
  // is returned.
  int n = static_cast<int>(std::min<size_t>(std::strlen(text), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, text, static_cast<size_t>(n));
  return n;
}
