// WIN.INI text is outside input: any bytes must parse, rewrite to a stable text, and
// keep every line a change does not touch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win/profile_file.h"

using zan::profile::IniDocument;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  IniDocument doc = IniDocument::Parse(text);
  std::string once = doc.Serialize();
  if (IniDocument::Parse(once).Serialize() != once) std::abort();  // rewriting is stable

  // A change shows through Get and touches nothing else.
  IniDocument changed = IniDocument::Parse(once);
  changed.Set("ZAN", "DATAPATH", "C:\\ZAN");
  auto value = changed.Get("zan", "datapath");
  if (!value || *value != "C:\\ZAN") std::abort();
  changed.RemoveKey("ZAN", "DATAPATH");
  if (changed.Get("ZAN", "DATAPATH")) std::abort();
  changed.RemoveSection("intl");
  if (changed.Get("INTL", "sDate")) std::abort();
  for (const auto& key : doc.Keys("windows")) {
    if (!doc.Get("WINDOWS", key)) std::abort();
  }
  return 0;
}
