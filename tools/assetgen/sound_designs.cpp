// The clip designs. Timbres stay close to sine tones with a little harmonic colour and every
// note has a soft attack, so sounds heard hundreds of times in a session never grate.
#include "sound_designs.h"

#include <algorithm>
#include <array>

namespace sounds {
using synth::Buffer;
using synth::MidiFreq;
using synth::Note;
using synth::Timbre;

namespace {
// A soft struck bar: the overtones die away well before the fundamental.
const Timbre kBell = {{1, 1.0, 0}, {2, 0.22, 14}, {3, 0.07, 24}, {4, 0.03, 34}};
// A warm, nearly triangular tone for the lose sound.
const Timbre kWarm = {{1, 1.0, 0}, {2, 0.12, 4}, {3, 0.09, 6}, {5, 0.03, 10}};
// A sustained pad: almost a pure sine, a hint of octave and twelfth.
const Timbre kPad = {{1, 1.0, 0}, {2, 0.10, 0}, {3, 0.03, 0}};
const Timbre kSine = {{1, 1.0, 0}};
}  // namespace

Buffer Connection(int step) {
  // Major-pentatonic steps E5 G5 A5 C6: any run of them sounds consonant, and the counter
  // wrapping from the fourth back to the first lands on a pleasant interval too.
  static constexpr std::array<int, 4> kMidi = {76, 79, 81, 84};
  const int index = std::clamp(step, 1, 4) - 1;
  Buffer out(0.11);
  Note note;
  note.length = 0.11;
  note.freq = MidiFreq(kMidi[size_t(index)]);
  note.attack = 0.006;
  note.decay = 0.07;
  note.release = 0.03;
  out.Add(note, kBell);
  out.Normalize(0.6);
  return out;
}

Buffer Click() {
  Buffer out(0.04);
  Note tick;  // the bright top of the tick
  tick.length = 0.04;
  tick.freq = 1500;
  tick.attack = 0.0015;
  tick.decay = 0.007;
  tick.release = 0.01;
  out.Add(tick, {{1, 1.0, 0}, {2.01, 0.15, 60}});
  Note body = tick;  // a rounder body under it, so it is a tap and not a beep
  body.freq = 750;
  body.decay = 0.01;
  body.gain = 0.7;
  out.Add(body, kSine);
  out.Normalize(0.4);
  return out;
}

Buffer Win() {
  // A rising C-major arpeggio ending on a held octave with its third above.
  Buffer out(0.8);
  const std::array<int, 4> midi = {72, 76, 79, 84};
  for (size_t i = 0; i < midi.size(); ++i) {
    Note note;
    note.start = 0.09 * double(i);
    note.freq = MidiFreq(midi[i]);
    note.attack = 0.006;
    const bool last = i + 1 == midi.size();
    note.length = last ? 0.8 - note.start : 0.4;
    note.decay = last ? 0.28 : 0.14;
    note.release = last ? 0.2 : 0.08;
    note.gain = last ? 1.0 : 0.8;
    out.Add(note, kBell);
    if (last) {
      note.freq = MidiFreq(88);
      note.gain = 0.35;
      out.Add(note, kBell);
    }
  }
  out.Normalize(0.6);
  return out;
}

Buffer Lose() {
  // Three notes stepping down G4 E-flat4 C4, the last one sagging a little: a sigh, not a buzzer.
  Buffer out(0.7);
  const std::array<int, 3> midi = {67, 63, 60};
  for (size_t i = 0; i < midi.size(); ++i) {
    Note note;
    note.start = 0.18 * double(i);
    note.freq = MidiFreq(midi[i]);
    note.attack = 0.012;
    const bool last = i + 1 == midi.size();
    note.length = last ? 0.7 - note.start : 0.26;
    note.decay = last ? 0.22 : 0.16;
    note.release = last ? 0.12 : 0.08;
    note.glide = last ? 0.94 : 1.0;
    out.Add(note, kWarm);
  }
  out.Normalize(0.55);
  return out;
}

Buffer Cancel() {
  Buffer out(0.15);
  Note note;
  note.length = 0.15;
  note.freq = 300;
  note.glide = 0.75;
  note.attack = 0.008;
  note.decay = 0.07;
  note.release = 0.05;
  out.Add(note, {{1, 1.0, 0}, {2, 0.18, 10}});
  out.Normalize(0.45);
  return out;
}

Buffer Music() {
  // Four bars of four seconds (60 beats a minute): Cmaj7, Am7, Fmaj7, G6. A sustained pad,
  // a bass note on each bar and a slow bell arpeggio in eighths. Every note is mixed into the
  // buffer circularly, so tails that run past the end sound at the start of the next pass.
  constexpr double kBar = 4.0;
  Buffer out(4 * kBar);
  struct Chord {
    int bass;
    std::array<int, 4> tones;
  };
  const std::array<Chord, 4> chords = {{
      {48, {60, 64, 67, 71}},
      {45, {57, 60, 64, 67}},
      {41, {53, 57, 60, 64}},
      {43, {55, 59, 62, 64}},
  }};
  // Which chord tone (0-3, 4 = the root an octave up) each eighth of a bar plays.
  const std::array<std::array<int, 8>, 4> patterns = {{
      {0, 2, 4, 2, 3, 2, 1, 2},
      {0, 2, 3, 2, 4, 2, 1, 2},
      {0, 1, 2, 4, 3, 2, 1, 2},
      {0, 2, 4, 3, 2, 1, 2, 1},
  }};
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    const double start = kBar * double(bar);
    const Chord& chord = chords[bar];
    for (int tone : chord.tones) {
      Note pad;
      pad.start = start;
      pad.length = kBar + 1.6;  // overlaps the next chord while it swells in
      pad.freq = MidiFreq(tone);
      pad.attack = 1.0;
      pad.decay = 9.0;
      pad.release = 2.0;
      pad.gain = 0.16;
      out.Add(pad, kPad, true);
    }
    Note bass;
    bass.start = start;
    bass.length = kBar;
    bass.freq = MidiFreq(chord.bass);
    bass.attack = 0.04;
    bass.decay = 2.2;
    bass.release = 0.8;
    bass.gain = 0.5;
    out.Add(bass, {{1, 1.0, 0}, {2, 0.25, 0.5}}, true);
    for (size_t eighth = 0; eighth < 8; ++eighth) {
      const int which = patterns[bar][eighth];
      const int midi = (which == 4 ? chord.tones[0] + 12 : chord.tones[size_t(which)]) + 12;
      Note bell;
      bell.start = start + 0.5 * double(eighth);
      bell.length = 1.5;
      bell.freq = MidiFreq(midi);
      bell.attack = 0.01;
      bell.decay = 0.45;
      bell.release = 0.4;
      bell.gain = eighth == 0 ? 0.34 : 0.26;  // the downbeat a little stronger
      out.Add(bell, kBell, true);
    }
  }
  out.RotateToZeroCrossing(0.01);
  out.Normalize(0.5);
  return out;
}

}  // namespace sounds
