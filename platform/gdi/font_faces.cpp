/*
 * Picks the face for a logical font and finds its file through fontconfig. InstalledFaces tests
 * the known families once and keeps those that are there; ChooseFace searches that list by name,
 * by alias and then by pitch and family. FindFaceFile builds on both: it asks fontconfig for the
 * file in the wanted style, notes what has to be synthesised and caches the answer per face and
 * style.
 */
#include "platform/gdi/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>
#include <tuple>

namespace zan::gdi {
namespace {

struct KnownFace {
  const char* name;
  uint8_t pitch_and_family;
};
// The order matters: InstalledFaces keeps it, and ChooseFace falls back on the first installed
// entry.
constexpr KnownFace kKnownFaces[] = {
    {"DejaVu Sans", VARIABLE_PITCH | FF_SWISS},    {"DejaVu Sans Mono", FIXED_PITCH | FF_MODERN},
    {"DejaVu Serif", VARIABLE_PITCH | FF_ROMAN},   {"Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"Liberation Mono", FIXED_PITCH | FF_MODERN},  {"Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
};

struct Alias {
  const char* name;
  const char* face;
};
constexpr Alias kAliases[] = {
    {"Courier", "Liberation Mono"},       {"Courier New", "Liberation Mono"},
    {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
    {"Helv", "Liberation Sans"},          {"Times", "Liberation Serif"},
    {"Times New Roman", "Liberation Serif"}, {"Tms Rmn", "Liberation Serif"},
};

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Asks fontconfig for a family with a style; answers the match when its family is the
// one asked (fontconfig substitutes silently otherwise).
FcPattern* MatchFamily(const char* family, int weight, int slant) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, slant);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
  // configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return nullptr;
  FcChar8* found = nullptr;
  // A font can carry several family names, so each is compared. The caller owns the pattern
  // returned and must destroy it.
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i) {
    if (SameName(reinterpret_cast<const char*>(found), family)) return match;
  }
  FcPatternDestroy(match);
  return nullptr;
}

const FaceInfo* FindInstalled(const char* name) {
  for (const FaceInfo& face : InstalledFaces()) {
    if (SameName(face.name.c_str(), name)) return &face;
  }
  return nullptr;
}

const FaceInfo* FirstInstalled(const char* first, const char* second) {
  if (const FaceInfo* face = FindInstalled(first)) return face;
  return FindInstalled(second);
}

}  // namespace

const std::vector<FaceInfo>& InstalledFaces() {
  // Filled on the first call and not changed afterwards, so pointers into it stay valid while the
  // program runs, and fonts installed later are not noticed.
  static const std::vector<FaceInfo> faces = [] {
    std::vector<FaceInfo> found;
    FcInit();
    for (const KnownFace& known : kKnownFaces) {
      if (FcPattern* match = MatchFamily(known.name, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN)) {
        found.push_back(FaceInfo{known.name, known.pitch_and_family});
        FcPatternDestroy(match);
      }
    }
    return found;
  }();
  return faces;
}

const FaceInfo* ChooseFace(const LOGFONT& font) {
  // The name may fill lfFaceName without a terminating zero; the extra zeroed byte ends the copy
  // in that case.
  char name[sizeof(font.lfFaceName) + 1] = {};
  std::copy(font.lfFaceName, font.lfFaceName + sizeof(font.lfFaceName), name);
  if (name[0] != 0) {
    if (const FaceInfo* face = FindInstalled(name)) return face;
    for (const Alias& alias : kAliases) {
      if (SameName(alias.name, name)) {
        // An alias whose face is not installed is no failure; the choice goes on by pitch and
        // family.
        if (const FaceInfo* face = FindInstalled(alias.face)) return face;
      }
    }
  }
  const uint8_t pitch = font.lfPitchAndFamily & 0x03;
  const uint8_t family = font.lfPitchAndFamily & 0xF0;
  const FaceInfo* face = nullptr;
  // Fixed pitch is tested first, so a fixed pitch font with FF_ROMAN still gets a monospaced face.
  if (pitch == FIXED_PITCH || family == FF_MODERN) {
    face = FirstInstalled("DejaVu Sans Mono", "Liberation Mono");
  } else if (family == FF_ROMAN) {
    face = FirstInstalled("Liberation Serif", "DejaVu Serif");
  } else {
    face = FirstInstalled("DejaVu Sans", "Liberation Sans");
  }
  if (face == nullptr && !InstalledFaces().empty()) face = &InstalledFaces().front();
  return face;
}

FaceFile FindFaceFile(const LOGFONT& font) {
  const bool bold = font.lfWeight >= 600;
  const bool italic = font.lfItalic != 0;
  const FaceInfo* face = ChooseFace(font);
  FaceFile file;
  if (face == nullptr) {
    // Neither package is installed: take whatever fontconfig offers for the pitch.
    file.face = (font.lfPitchAndFamily & 0x03) == FIXED_PITCH ? "monospace" : "sans-serif";
    file.pitch_and_family = (font.lfPitchAndFamily & 0x03) == FIXED_PITCH ? FIXED_PITCH | FF_MODERN
                                                                          : VARIABLE_PITCH | FF_SWISS;
  } else {
    file.face = face->name;
    file.pitch_and_family = face->pitch_and_family;
  }

  using Key = std::tuple<std::string, bool, bool>;
  static std::map<Key, FaceFile> cache;
  // The key holds the resolved face, not the name asked, so Arial and Helvetica share an entry
  // when both resolve to Liberation Sans.
  const Key key{file.face, bold, italic};
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  FcPattern* match = nullptr;
  if (face != nullptr) {
    match = MatchFamily(face->name.c_str(), bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                        italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  } else {
    // A generic name comes back as some other family, which MatchFamily would refuse, so the match
    // is taken as it is. Weight and slant are left out of the pattern; the checks below make up
    // for them.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(file.face.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
  }
  if (match != nullptr) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      file.path = reinterpret_cast<const char*>(path);
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // The match may be only the nearest style, so its own weight and slant decide: bold asked and
    // a regular file found sets `embolden`, while a demibold file passes as bold. An oblique file
    // counts as slanted already.
    file.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
    file.oblique = italic && slant == FC_SLANT_ROMAN;
    FcPatternDestroy(match);
  }
  // A failed match is cached too, with an empty `path`; FaceFor then goes by the family name.
  cache.emplace(key, file);
  return file;
}

}  // namespace zan::gdi

// Fontconfig loses a few hundred bytes while it parses its configuration files, once
// per process. The library has no frame pointers, so the leak checker of the sanitizer
// builds sees only the library in the allocation stack and is told to overlook blocks
// allocated there. (Our own patterns are few: each FcPatternCreate above is paired with
// FcPatternDestroy on every path.) Without a sanitizer nobody calls this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
