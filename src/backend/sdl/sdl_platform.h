// The window's device: the desktop's as it is (its files on disk, the per-user data and pictures
// folders, the fonts fontconfig finds, the machine's own network state and clock, threads). The
// window program's entry installs it on the game's session.
#pragma once

#include "backend/desktop/desktop_platform.h"

class SdlPlatform final : public DesktopPlatform {};
