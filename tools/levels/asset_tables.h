// The level tool's reach into an assets folder: the shipped set read through the game's own
// table loader and checked, and a generated set written out as the tables the game reads.
#pragma once

#include <filesystem>

#include "game/puzzles/checker.h"
#include "game/puzzles/generator.h"
#include "runtime/core/result.h"

namespace levels {

// Reads the chapter table and every node table below assets/Tables through ReadeData (the
// game's loader), with its log lines turned into problems.
SetCheck CheckAssets(const std::filesystem::path& assets);

// Writes the chapter table and every node table to assets/Tables.
Result<> WriteSet(const GeneratedSet& set, const std::filesystem::path& assets);

}  // namespace levels
