// The profile: WIN.INI in the configuration folder, an INI file of [sections] and
// key=value lines. Sections and keys are found without regard to case; values are kept
// as written. Writes go to the file at once (written whole to a temporary file and
// renamed, so a crash never leaves half a file).
#pragma once
#include <string>

#include "platform/win/win_types.h"

// Copies the value (or the default) into `buffer`, at most size-1 characters and a zero;
// answers the length copied.
int GetProfileString(const char* section, const char* key, const char* default_value, char* buffer,
                     int size);
// The value read as a decimal number (leading digits; "12abc" is 12); the default when
// the key is missing or does not start with a digit.
UINT GetProfileInt(const char* section, const char* key, int default_value);
// A null value deletes the key; a null key deletes the section.
BOOL WriteProfileString(const char* section, const char* key, const char* value);

// The configuration folder holding WIN.INI (set at start-up from --config).
void SetProfileFolder(const std::string& folder);
const std::string& ProfileFolder();
std::string ProfilePath();
