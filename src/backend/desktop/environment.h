// Directories named by environment variables, as the desktop's data folder and pictures folder look
// them up.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>

// An environment variable that names an absolute directory; nothing when it is unset, empty or
// relative. Relative values are ignored, as the XDG base directory rules ask, so nothing the game
// writes lands beside wherever it was started.
inline std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}
