// The headless driver's device: the desktop's (its files on disk, its data folder, its fonts for
// the screenshots, its network and clock), with no pictures folder of its own: a run without a
// window takes its pictures where its script names them (`shot FILE`).
#pragma once

#include "backend/desktop/desktop_platform.h"

class HeadlessPlatform final : public DesktopPlatform {
public:
  std::optional<std::filesystem::path> PicturesFolder() override { return std::nullopt; }
};
