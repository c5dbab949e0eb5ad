/*
 * Converts party IDs between text and fixed NUL-padded arrays, and reads a stored choice's item
 * number.
 */
#include "arap/arap_params.h"

namespace zan::arap {

std::string IdText(const PartyId& id) { return std::string(id.data(), strnlen(id.data(), id.size())); }

void SetId(PartyId& id, const std::string& text) {
  id.fill(0);
  // Stops at 8 characters, so the last zero still ends a longer text.
  std::memcpy(id.data(), text.data(), std::min(text.size(), id.size() - 1));
}

void SetEndId(PartyId& id, const std::string& text) { SetId(id, text.empty() ? kOpenEnd : text); }

uint16_t StoredItem(const ReportParams& block) {
  if (block.length < 2) return 0;
  uint16_t item = 0;
  std::memcpy(&item, block.choice.data(), 2);
  return item;
}

}  // namespace zan::arap
