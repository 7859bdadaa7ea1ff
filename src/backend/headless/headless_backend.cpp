// The headless backend: no window and no audio device; the game runs on a fixed-step clock.
