// UTF-16LE text; see utf16_text.h.
#include "game/persistence/utf16_text.h"

namespace {
void PutUnit(std::vector<uint8_t>& out, uint32_t unit) {
  out.push_back(uint8_t(unit & 0xFF));
  out.push_back(uint8_t(unit >> 8));
}

void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Hex4(uint32_t unit) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "0000";
  for (int i = 3; i >= 0; --i, unit >>= 4) s[size_t(i)] = digits[unit & 0xF];
  return s;
}
}  // namespace

std::optional<std::vector<uint8_t>> Utf16Text::Encode(std::string_view utf8) {
  std::vector<uint8_t> out;
  out.reserve(utf8.size() * 2);
  size_t i = 0;
  while (i < utf8.size()) {
    auto lead = uint8_t(utf8[i]);
    uint32_t cp;
    size_t extra;
    uint32_t min;  // the smallest code point this length may carry (overlong forms are invalid)
    if (lead < 0x80) {
      cp = lead, extra = 0, min = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F, extra = 1, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F, extra = 2, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07, extra = 3, min = 0x10000;
    } else {
      return std::nullopt;
    }
    if (utf8.size() - i - 1 < extra) return std::nullopt;
    for (size_t k = 1; k <= extra; ++k) {
      auto b = uint8_t(utf8[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += extra + 1;
    if (cp < 0x10000) {
      PutUnit(out, cp);
    } else {
      cp -= 0x10000;
      PutUnit(out, 0xD800 | (cp >> 10));
      PutUnit(out, 0xDC00 | (cp & 0x3FF));
    }
  }
  return out;
}

Result<std::string> Utf16Text::Decode(std::span<const uint8_t> bytes) {
  if (bytes.size() % 2 != 0) return Failure{"odd byte count " + std::to_string(bytes.size()) + " for UTF-16 text"};
  std::string text;
  text.reserve(bytes.size() / 2);
  const size_t units = bytes.size() / 2;
  auto unit_at = [&](size_t k) { return uint32_t(bytes[2 * k]) | (uint32_t(bytes[2 * k + 1]) << 8); };
  for (size_t k = 0; k < units; ++k) {
    uint32_t u = unit_at(k);
    if (u >= 0xDC00 && u <= 0xDFFF)
      return Failure{"invalid UTF-16: unpaired low surrogate " + Hex4(u) + " at byte " + std::to_string(2 * k)};
    if (u >= 0xD800 && u <= 0xDBFF) {
      uint32_t next = k + 1 < units ? unit_at(k + 1) : 0;
      if (next < 0xDC00 || next > 0xDFFF)
        return Failure{"invalid UTF-16: unpaired high surrogate " + Hex4(u) + " at byte " + std::to_string(2 * k)};
      PutUtf8(text, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
      ++k;
      continue;
    }
    PutUtf8(text, u);
  }
  return text;
}
