// The faces we draw with, and how a logical font finds one.
//
// The faces are those of the fonts-dejavu-core and fonts-liberation2 packages that
// fontconfig finds on this machine. A logical font takes the face it names (without
// regard to case); a few classic face names stand for their metric twins (Courier ->
// Liberation Mono, Arial and Helvetica -> Liberation Sans, Times -> Liberation Serif);
// any other name, or none, chooses by pitch and family:
//   fixed pitch or FF_MODERN      -> DejaVu Sans Mono, else Liberation Mono
//   FF_ROMAN                      -> Liberation Serif, else DejaVu Serif
//   anything else (proportional)  -> DejaVu Sans, else Liberation Sans
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace zan::gdi {

struct FaceInfo {
  std::string name;              // the family name as fontconfig spells it
  uint8_t pitch_and_family = 0;  // FIXED_PITCH|FF_MODERN, VARIABLE_PITCH|FF_SWISS, ...
};

// The installed faces, in a fixed order (DejaVu first, then Liberation; sans, mono, serif).
const std::vector<FaceInfo>& InstalledFaces();

// One font file of a face, with what has to be synthesised for the style asked.
struct FaceFile {
  std::string face;      // the face chosen
  uint8_t pitch_and_family = VARIABLE_PITCH | FF_SWISS;
  std::string path;      // empty when fontconfig found no file at all
  int index = 0;
  bool embolden = false;  // bold asked, the face has no bold file
  bool oblique = false;   // italic asked, the face has no italic file
};

// The face a logical font draws with (name, then alias, then pitch and family).
const FaceInfo* ChooseFace(const LOGFONT& font);
FaceFile FindFaceFile(const LOGFONT& font);

}  // namespace zan::gdi
