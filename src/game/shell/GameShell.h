#ifndef VELMORA_GAME_SHELL_H
#define VELMORA_GAME_SHELL_H

// The program's start-up and frame loop, apart from main() so that a test
// can run the real thing with its own install folder and look at every frame.

#include <functional>

//! Called once per due frame (at most every 30 ms), after the frame's events
//! were taken in and before the game's frame (which runs unless paused).
using FrameHook = std::function<void()>;

//! Starts the sound output, the engine device (320 x 480, OpenGL ES), the
//! accelerometer and the platform settings, changes to installFolder,
//! installs the event receiver and the game singleton, then runs one game
//! frame at most every 30 ms until the device is asked to quit. Returns 0
//! then, or 1, after printing the reason, when the device could not be made
//! (SDL's video driver, x11 unless SDL_VIDEODRIVER names another, must be
//! x11 or dummy) or the install folder cannot be entered.
int RunGameShell(const char* installFolder, const FrameHook& frameHook = FrameHook());

#endif
