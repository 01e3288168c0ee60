#ifndef VELMORA_GAME_SOUND_SDLSOUNDBACKEND_H
#define VELMORA_GAME_SOUND_SDLSOUNDBACKEND_H

// The game's sound output: OpenAL Soft mixes every source into a loopback
// device (11025 Hz, mono, 16-bit) and SDL's audio callback pulls that mix
// into SDL's buffer. OpenAL's own backends are not used.

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL/SDL.h>

//! The device and context the game's start-up opens; null when silent.
extern ALCdevice* g_sndDevice;
extern ALCcontext* g_sndContext;

//! Bytes per output frame of the open device; 0 before playback was reset.
extern int sdl_al_framesize;

//! Set-up of the sound output (the program entry calls it first).
void alc_init();
//! Shut-down: SDL audio is closed first, so the audio thread no longer
//! renders, then the context is unset and destroyed, then the device closed.
//! OpenAL calls made afterwards fail harmlessly.
void alc_deinit();

//! Opens the loopback output device into g_sndDevice (any name).
ALCdevice* SDLSoundOpenDevice(const char* name);
//! Creates the device's context at 11025 Hz mono 16-bit into g_sndContext and
//! starts SDL audio feeding it. When SDL audio cannot be opened the context is
//! destroyed and the device closed: null, and the game runs silent.
ALCcontext* SDLSoundCreateContext(ALCdevice* device);

// Playback functions of the backend.
bool SDLSoundOpenPlayback(ALCdevice* device, const char* name);
void SDLSoundClosePlayback(ALCdevice* device);
bool SDLSoundResetPlayback(ALCdevice* device);
void SDLSoundStopPlayback(ALCdevice* device);

// The backend has no capture side.
bool SDLSoundOpenCapture(ALCdevice* device, const char* name);
void SDLSoundCloseCapture(ALCdevice* device);
void SDLSoundStartCapture(ALCdevice* device);
void SDLSoundStopCapture(ALCdevice* device);
void SDLSoundCaptureSamples(ALCdevice* device, void* buffer, ALCuint samples);
ALCuint SDLSoundAvailableSamples(ALCdevice* device);

//! Bytes per frame of an OpenAL buffer format (channels x bytes per sample);
//! 0 for a format not listed.
int SDLSoundFrameSize(ALenum format);

//! SDL's audio callback (user data: the OpenAL device): the mixer renders
//! len / sdl_al_framesize frames into stream; silence when no frame size is known.
void mixAudio(void* device, Uint8* stream, int len);

#endif
