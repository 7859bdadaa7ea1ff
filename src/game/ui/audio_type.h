// The game's sound effects. Each value selects one clip below "Audios/"; path building, judging,
// the challenge countdown and every click-sound button ask the sound service for them.
#pragma once

#include <cstdint>

enum class AudioType : int32_t { OnLine = 0, OnClick = 1, Win = 2, Lose = 3, cancel = 4 };
