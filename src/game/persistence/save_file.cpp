// The save file's bytes; see save_file.h.
#include "game/persistence/save_file.h"

#include "game/board/player_data.h"
#include "game/persistence/byte_array_stream.h"
#include "game/persistence/player_data_json.h"
#include "game/persistence/utf16_text.h"

std::vector<uint8_t> SaveFile::Encode(const PlayerData& data) {
  // The JSON of the record is plain ASCII, so the encoding cannot fail.
  auto text = Utf16Text::Encode(PlayerDataJson::Write(data));
  return ByteArrayStream::Write(text ? *text : std::vector<uint8_t>{});
}

std::string SaveFile::TooLarge(size_t bytes) {
  if (bytes <= kMaxBytes) return {};
  return std::to_string(bytes) + " bytes, more than a save can be (" + std::to_string(kMaxBytes) + ")";
}

Result<> SaveFile::Decode(std::span<const uint8_t> file, PlayerData& out) {
  if (std::string why = TooLarge(file.size()); !why.empty()) return Failure{"file is " + why};
  Result<std::span<const uint8_t>> stream = ByteArrayStream::Read(file);
  if (!stream) return Failure{stream.error()};
  Result<std::string> text = Utf16Text::Decode(*stream);
  if (!text) return Failure{text.error()};
  // The game never writes an empty text; reading it as "no progress" would let the next save
  // replace whatever this file was meant to be.
  if (text->empty()) return Failure{"the text is empty"};
  return PlayerDataJson::Read(*text, out);
}
