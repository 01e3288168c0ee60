/*
 * Has OpenAL Soft mix on demand inside SDL's audio thread. The device is opened first, then its
 * context is created; creating the context also fixes the render format and opens SDL audio. From
 * then on SDL calls mixAudio, which turns a byte count into frames with sdl_al_framesize and lets
 * the device render them straight into SDL's buffer. Playback set-up writes that size before SDL
 * audio opens and alc_deinit clears it after SDL audio is closed, so the callback does not see it
 * change.
 */
#include "SDLSoundBackend.h"

#include <cstring>

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

ALCdevice* g_sndDevice = nullptr;
ALCcontext* g_sndContext = nullptr;
int sdl_al_framesize = 0;

namespace
{
// Used for both the context's frequency and SDL's. The callback hands frames over without
// resampling, so two different values would change the pitch.
const int OUTPUT_RATE = 11025;
// Frames per callback: 512 at 11025 Hz is about 46 ms of sound.
const Uint16 OUTPUT_SAMPLES = 512;

// The OpenAL buffer format that matches the device's render format.
ALenum deviceFormat(ALCdevice* device)
{
    // Zero matches neither a table row nor a sample type, so a query that writes nothing ends in
    // format 0.
    ALCint channels = 0, type = 0;
    alcGetIntegerv(device, ALC_FORMAT_CHANNELS_SOFT, 1, &channels);
    alcGetIntegerv(device, ALC_FORMAT_TYPE_SOFT, 1, &type);
    static const struct
    {
        ALCint channels;
        ALenum byType[3]; // unsigned byte, short, float
    } formats[] = {
        {ALC_MONO_SOFT, {AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_MONO_FLOAT32}},
        {ALC_STEREO_SOFT, {AL_FORMAT_STEREO8, AL_FORMAT_STEREO16, AL_FORMAT_STEREO_FLOAT32}},
        {ALC_QUAD_SOFT, {AL_FORMAT_QUAD8, AL_FORMAT_QUAD16, AL_FORMAT_QUAD32}},
        {ALC_5POINT1_SOFT, {AL_FORMAT_51CHN8, AL_FORMAT_51CHN16, AL_FORMAT_51CHN32}},
        {ALC_6POINT1_SOFT, {AL_FORMAT_61CHN8, AL_FORMAT_61CHN16, AL_FORMAT_61CHN32}},
        {ALC_7POINT1_SOFT, {AL_FORMAT_71CHN8, AL_FORMAT_71CHN16, AL_FORMAT_71CHN32}},
    };
    // The column of byType: short gives 1, so a mono device yields AL_FORMAT_MONO16.
    const int t = type == ALC_UNSIGNED_BYTE_SOFT ? 0 : type == ALC_SHORT_SOFT ? 1 : type == ALC_FLOAT_SOFT ? 2 : -1;
    if (t < 0)
        return 0;
    for (const auto& f : formats)
        if (f.channels == channels)
            return f.byType[t];
    return 0;
}
} // namespace

void alc_init()
{
    // Forgets the pointers without releasing anything, so it must run before a device is opened.
    g_sndDevice = nullptr;
    g_sndContext = nullptr;
    sdl_al_framesize = 0;
}

void alc_deinit()
{
    SDL_CloseAudio();
    if (g_sndContext)
    {
        // Our context is unset before it is destroyed; another one that happens to be current is
        // left alone.
        if (alcGetCurrentContext() == g_sndContext)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_sndContext);
        g_sndContext = nullptr;
    }
    if (g_sndDevice)
    {
        SDLSoundClosePlayback(g_sndDevice);
        alcCloseDevice(g_sndDevice);
        g_sndDevice = nullptr;
    }
    sdl_al_framesize = 0;
}

ALCdevice* SDLSoundOpenDevice(const char* name)
{
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device && !SDLSoundOpenPlayback(device, name))
    {
        alcCloseDevice(device);
        device = nullptr;
    }
    g_sndDevice = device;
    return device;
}

ALCcontext* SDLSoundCreateContext(ALCdevice* device)
{
    if (!device)
        return nullptr;
    // Key and value pairs ended by 0. A loopback device has no hardware to take a format from, so
    // the context has to name it.
    const ALCint attributes[] = {ALC_FREQUENCY, OUTPUT_RATE, ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // Playback is reset after the context exists, because it reads the render format that these
    // attributes set.
    if (!context || !SDLSoundResetPlayback(device))
    {
        if (context)
            alcDestroyContext(context);
        SDLSoundClosePlayback(device);
        alcCloseDevice(device);
        if (g_sndDevice == device)
            g_sndDevice = nullptr;
        return nullptr;
    }
    g_sndContext = context;
    return context;
}

bool SDLSoundOpenPlayback(ALCdevice*, const char*)
{
    // Nothing to open yet: SDL audio is opened in SDLSoundResetPlayback, once the format is known.
    return true;
}

void SDLSoundClosePlayback(ALCdevice*)
{
}

bool SDLSoundResetPlayback(ALCdevice* device)
{
    // SDL_OpenAudio starts SDL's audio subsystem itself when nobody did.
    SDL_AudioSpec desired;
    std::memset(&desired, 0, sizeof(desired));
    desired.freq = OUTPUT_RATE;
    desired.format = AUDIO_S16SYS;
    desired.channels = 1;
    desired.samples = OUTPUT_SAMPLES;
    desired.callback = mixAudio;
    desired.userdata = device;
    // Set before SDL starts its audio thread, which reads it.
    sdl_al_framesize = SDLSoundFrameSize(deviceFormat(device));
    // Without a second spec SDL converts to the hardware's format itself, so the callback keeps
    // getting the requested one.
    if (SDL_OpenAudio(&desired, nullptr) < 0)
    {
        sdl_al_framesize = 0;
        return false;
    }
    // SDL opens audio paused; the callbacks begin here.
    SDL_PauseAudio(0);
    return true;
}

void SDLSoundStopPlayback(ALCdevice*)
{
    SDL_CloseAudio();
}

bool SDLSoundOpenCapture(ALCdevice*, const char*)
{
    return false;
}

void SDLSoundCloseCapture(ALCdevice*)
{
}

void SDLSoundStartCapture(ALCdevice*)
{
}

void SDLSoundStopCapture(ALCdevice*)
{
}

void SDLSoundCaptureSamples(ALCdevice*, void*, ALCuint)
{
}

ALCuint SDLSoundAvailableSamples(ALCdevice*)
{
    return 0;
}

int SDLSoundFrameSize(ALenum format)
{
    static const struct
    {
        ALenum format;
        int channels;
        int bytes;
    } table[] = {
        {AL_FORMAT_MONO8, 1, 1},          {AL_FORMAT_MONO16, 1, 2},          {AL_FORMAT_MONO_FLOAT32, 1, 4},
        {AL_FORMAT_STEREO8, 2, 1},        {AL_FORMAT_STEREO16, 2, 2},        {AL_FORMAT_STEREO_FLOAT32, 2, 4},
        {AL_FORMAT_QUAD8, 4, 1},          {AL_FORMAT_QUAD16, 4, 2},          {AL_FORMAT_QUAD32, 4, 4},
        {AL_FORMAT_QUAD8_LOKI, 4, 1},     {AL_FORMAT_QUAD16_LOKI, 4, 2},
        {AL_FORMAT_51CHN8, 6, 1},         {AL_FORMAT_51CHN16, 6, 2},         {AL_FORMAT_51CHN32, 6, 4},
        {AL_FORMAT_61CHN8, 7, 1},         {AL_FORMAT_61CHN16, 7, 2},         {AL_FORMAT_61CHN32, 7, 4},
        {AL_FORMAT_71CHN8, 8, 1},         {AL_FORMAT_71CHN16, 8, 2},         {AL_FORMAT_71CHN32, 8, 4},
    };
    // For example, 16-bit 5.1 gives 6 x 2 = 12 bytes.
    for (const auto& e : table)
        if (e.format == format)
            return e.channels * e.bytes;
    return 0;
}

void mixAudio(void* device, Uint8* stream, int len)
{
    if (!stream || len <= 0)
        return;
    // Whole frames only: 1024 bytes at 2 bytes a frame are 512 frames. Bytes beyond the last whole
    // frame are zeroed below.
    const int frames = sdl_al_framesize > 0 && device ? len / sdl_al_framesize : 0;
    const int rendered = frames * sdl_al_framesize;
    if (frames > 0)
        alcRenderSamplesSOFT(static_cast<ALCdevice*>(device), stream, frames);
    // Nothing to render from: silence rather than what the buffer held.
    if (rendered < len)
        std::memset(stream + rendered, 0, static_cast<size_t>(len - rendered));
}
