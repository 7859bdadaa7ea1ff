// The game's sound clips, each a short arrangement of synthesised notes: the four rising
// connection tones, the button click, win, lose, cancel, and the calm background-music loop.
// Used by the asset set (asset_set.cpp), which writes them under Audios/.
#pragma once

#include "synth.h"

namespace sounds {

synth::Buffer Connection(int step);  // step 1..4, each a step higher than the one before
synth::Buffer Click();
synth::Buffer Win();
synth::Buffer Lose();
synth::Buffer Cancel();
synth::Buffer Music();  // loops seamlessly: its last sample runs on into its first

}  // namespace sounds
