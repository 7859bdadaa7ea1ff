// Resources by path without extension under one assets root: text ("Tables/simple_chapter" is
// Tables/simple_chapter.json), sprites (PNG) and audio clips (WAV, or Ogg Opus). A path that
// would leave the root (a ".." piece, an absolute path, a backslash) finds nothing. The root, and
// the sprites and clips decoded under it, are the current session's (runtime/core/session.h);
// until it sets one, the root is the working directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/resources/audio_clip.h"
#include "runtime/resources/sprite.h"

class Resources {
public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // The file a resource path names, tried with each extension in order; nothing when the path
  // is unsafe or no such file exists.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions);
  static bool IsSafePath(std::string_view path);

  // The largest text resource read unless a caller says otherwise: far above any the game has.
  static constexpr size_t kMaxTextBytes = size_t(4) << 20;

  // A text resource. A regular file that cannot be read, or is larger than `max_bytes`, gives
  // nothing and an error line naming it; the size is checked before anything is allocated.
  static std::optional<std::string> LoadText(std::string_view path, size_t max_bytes = kMaxTextBytes);

  // Sprites and clips are decoded once and kept for the session; the pointers stay valid until the
  // root changes or the session ends. Nothing (nullptr) when missing or unreadable, with an error line in the log.
  static const Sprite* LoadSprite(std::string_view path);
  static const AudioClip* LoadClip(std::string_view path);
};
