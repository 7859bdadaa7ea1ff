// Short quotes of outside data; see excerpt.h.
#include "runtime/core/excerpt.h"

#include <cstdint>

std::string Excerpt(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  size_t cut = max >= 3 ? max - 3 : 0;
  while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 sequence
  return std::string(text.substr(0, cut)) + "...";
}
