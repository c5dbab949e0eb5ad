// System date, time of day and temporary file names.
#include <sys/time.h>

#include <cstdio>
#include <ctime>

#include "platform/dos/dos_internal.h"

namespace zan::dos {
namespace {
// Zero means that no temporary drive was chosen.
char g_temp_drive = 0;

tm Now(int* hundredths) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  tm local{};
  time_t seconds = tv.tv_sec;
  localtime_r(&seconds, &local);
  // Whole hundredths, rounded down: 987654 microseconds give 98, so the result stays within 0 to
  // 99.
  if (hundredths) *hundredths = static_cast<int>(tv.tv_usec / 10000);
  return local;
}
}  // namespace

DosDate GetDate() {
  tm t = Now(nullptr);
  return DosDate{static_cast<uint16_t>(t.tm_year + 1900), static_cast<uint8_t>(t.tm_mon + 1),
                 static_cast<uint8_t>(t.tm_mday), static_cast<uint8_t>(t.tm_wday)};
}

DosTime GetTime() {
  int hundredths = 0;
  tm t = Now(&hundredths);
  // tm_sec can be 60 in a leap second, which is held at 59.
  return DosTime{static_cast<uint8_t>(t.tm_hour), static_cast<uint8_t>(t.tm_min),
                 static_cast<uint8_t>(t.tm_sec > 59 ? 59 : t.tm_sec),
                 static_cast<uint8_t>(hundredths)};
}

// Packs one field per byte with the hour on top, so stamps of one day compare in time order:
// 13:05:09.50 gives 0x0D050932.
uint32_t GetTimeStamp() {
  DosTime t = GetTime();
  return uint32_t{t.hour} << 24 | uint32_t{t.minute} << 16 | uint32_t{t.second} << 8 |
         t.hundredths;
}

char GetTempDrive() {
  // The folder is looked up at each call, so a chosen drive that has none falls back to the
  // current drive.
  if (g_temp_drive != 0 && !DriveFolder(g_temp_drive).empty()) return g_temp_drive;
  return GetCurrentDrive();
}

void SetTempDrive(char letter) {
  g_temp_drive = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

uint16_t GetTempFileName(char drive, std::string_view prefix, uint16_t unique, std::string* name) {
  char letter = drive == 0 ? GetTempDrive() : drive;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter == 0 || DriveFolder(letter).empty()) return 0;
  // "~", up to three prefix characters and four hex digits fit the eight characters of an 8.3
  // name.
  std::string pre(prefix.substr(0, 3));
  auto make = [&](uint16_t n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%c:\\~%s%04X.TMP", letter, pre.c_str(), n);
    return std::string(buffer);
  };
  // A number given by the caller is only formatted: no file is created and none is looked for.
  if (unique != 0) {
    *name = make(unique);
    return unique;
  }
  // Start from the clock so that two copies rarely probe the same numbers.
  uint16_t start = static_cast<uint16_t>(GetTimeStamp() ^ (GetTimeStamp() >> 16));
  for (uint32_t i = 0; i < 0x10000; ++i) {
    uint16_t n = static_cast<uint16_t>(start + i);
    // Zero is the failure answer, so it cannot be a file's number.
    if (n == 0) continue;
    std::string candidate = make(n);
    DosHandle h = 0;
    // Creating the file is what claims the name, and the file stays behind for the caller. Only
    // "exists" moves on to the next number; another error ends the search with `name` untouched.
    DosError e = CreateNew(candidate, 0, &h);
    if (e == DosError::kFileExists) continue;
    if (Failed(e)) return 0;
    (void)Close(h);
    *name = candidate;
    return n;
  }
  return 0;
}

}  // namespace zan::dos
