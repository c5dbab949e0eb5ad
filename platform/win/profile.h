// The profile: WIN.INI in the configuration folder, an INI file of [sections] and
// key=value lines. Sections and keys are found without regard to case; values are kept
// as written (only blanks around the key and the value are not part of them). Writes go
// to the file at once (written whole to a temporary file, synced and renamed, so a crash
// never leaves half a file), under a lock that two program copies writing at once share,
// and keep comments, blank lines, unknown lines and the file's line ends. Every read sees
// the file as it is now (another copy may have changed it).
#pragma once
#include <string>

#include "platform/win/win_types.h"

// Copies the value (or the default) into `buffer`, at most size-1 characters and a zero;
// answers the length copied. With a null key: the section's keys, each ended by a zero,
// the list by one more (keys that do not fit whole are left out).
int GetProfileString(const char* section, const char* key, const char* default_value, char* buffer,
                     int size);
// The value read as a decimal number (leading digits; "12abc" is 12); the default when
// the key is missing or does not start with a digit.
UINT GetProfileInt(const char* section, const char* key, int default_value);
// A null value deletes the key; a null key deletes the section. FALSE when the file
// cannot be written, or for a key with '=' or a line break, or a value with a line break.
BOOL WriteProfileString(const char* section, const char* key, const char* value);

// The configuration folder holding WIN.INI (set at start-up from --config).
void SetProfileFolder(const std::string& folder);
const std::string& ProfileFolder();
std::string ProfilePath();
