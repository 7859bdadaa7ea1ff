// The full set of generated assets and where each goes below the assets root: the clips in
// Audios/ and the sprites in Elements/. The command-line tool and its test both write it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/result.h"

namespace assetgen {

// Relative paths of every file the set writes, in writing order.
std::vector<std::string> AssetPaths();

// Writes every asset below `root`, creating the folders, and calls `written` after each file
// with its path and size. Stops at the first failure, saying why.
Result<> WriteAssets(const std::filesystem::path& root, const std::function<void(const std::filesystem::path&, size_t)>& written);

}  // namespace assetgen
