// Matching a resource's number or name against what a caller passes: a text (found
// without regard to case) or MAKEINTRESOURCE(number). A text "#123" names number 123,
// as classic resource names may. Internal to the resource runtime.
#pragma once
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/win/win_types.h"

namespace zan::resdata {

inline bool same_name_nocase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// The number `name` stands for, or -1 when it is a plain text (or null).
inline long requested_number(const char* name) {
  if (name == nullptr) return -1;
  if (IS_INTRESOURCE(name)) return static_cast<long>(reinterpret_cast<uintptr_t>(name));
  if (name[0] == '#' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    char* end = nullptr;
    long n = std::strtol(name + 1, &end, 10);
    if (*end == '\0' && n <= 65535) return n;
  }
  return -1;
}

// Whether a resource with `number` (-1: named) and `resource_name` is the one asked for.
inline bool resource_matches(int32_t number, const char* resource_name, const char* requested) {
  long n = requested_number(requested);
  if (n >= 0) return number == n;
  if (requested == nullptr) return false;
  return number < 0 && same_name_nocase(resource_name, requested);
}

}  // namespace zan::resdata
