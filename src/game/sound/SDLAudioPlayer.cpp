/*
 * Plays WAV files from numbered slots through a fixed set of channels mixed in SDL's audio
 * callback. load converts a file to the device format, 11025 Hz mono 16-bit, and stores it in a
 * slot; play points a free channel at those samples, and mix moves the channel forward on each
 * callback. A channel with slot -1 is free. The callback runs on SDL's audio thread, so methods
 * that change channels while the device is open take AudioLock. If the device cannot be opened,
 * load refuses and the slots stay empty.
 */
#include "SDLAudioPlayer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
bool validSlot(int slot)
{
    return slot >= 0 && slot < SDLAudioPlayer::SLOTS;
}

// SDL's mixing volume is 0-128; beyond that its sums overflow.
irr::s32 mixVolume(double v)
{
    // Written as a negated test so that not-a-number also gives 0.
    if (!(v > 0.0))
        return 0;
    return v < SDL_MIX_MAXVOLUME ? static_cast<irr::s32>(v) : SDL_MIX_MAXVOLUME;
}

// Holds SDL's audio lock for a scope.
struct AudioLock
{
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }
};
} // namespace

SDLAudioPlayer::SDLAudioPlayer() : SlotCount(0), Open(false)
{
    // Cleared first: a player whose device failed stays empty and harmless.
    std::memset(Channels, 0, sizeof(Channels));
    std::memset(Slots, 0, sizeof(Slots));
    for (Channel& c : Channels)
    {
        c.slot = -1;
        c.volume = SDL_MIX_MAXVOLUME;
        // Channels must be complete before SDL_OpenAudio, since the callback works on them from
        // another thread.
        c.slots = Slots;
    }

    SDL_AudioSpec desired;
    std::memset(&desired, 0, sizeof(desired));
    desired.freq = 11025;
    desired.format = AUDIO_S16SYS;
    desired.channels = 1;
    desired.samples = 512;
    desired.callback = mixAudio;
    desired.userdata = this;
    // With null for the obtained format, SDL converts to the hardware itself, and mix can count on
    // exactly the format asked for.
    if (SDL_OpenAudio(&desired, nullptr) < 0)
    {
        std::printf("Can't open audio device\n");
        return;
    }
    Open = true;
    // SDL opens the device paused; this starts the callbacks.
    SDL_PauseAudio(0);
}

SDLAudioPlayer::~SDLAudioPlayer()
{
    // Closing the device ends the callbacks, so the channels and slots below can be released
    // without the lock.
    if (Open)
        SDL_CloseAudio();
    for (Channel& c : Channels)
        freeChannel(c);
    for (int i = 0; i < SlotCount; ++i)
        freeSlot(i);
}

int SDLAudioPlayer::load(const char* path, int slot)
{
    // Without a device the player stays empty.
    if (!Open || !validSlot(slot))
        return 0;
    SDL_AudioSpec spec;
    Uint8* wav = nullptr;
    Uint32 wavLength = 0;
    if (!path || !SDL_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1, &spec, &wav, &wavLength))
    {
        std::fprintf(stderr, "Can't open file %s: %s\n", path ? path : "", SDL_GetError());
        return 0;
    }

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, 11025) < 0)
    {
        SDL_FreeWAV(wav);
        return 0;
    }
    // The converter works in place in a buffer of len x len_mult bytes; its
    // result length (len_cvt) must fit SDL's 32-bit lengths.
    const uint64_t bufferSize = static_cast<uint64_t>(wavLength) * static_cast<uint64_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    if (bufferSize == 0 || bufferSize > INT32_MAX)
    {
        SDL_FreeWAV(wav);
        return 0;
    }
    // The samples move to malloc memory because freeSlot releases them with std::free, while SDL's
    // own block needs SDL_FreeWAV.
    Uint8* buffer = static_cast<Uint8*>(std::malloc(static_cast<size_t>(bufferSize)));
    if (!buffer)
    {
        SDL_FreeWAV(wav);
        return 0;
    }
    std::memcpy(buffer, wav, wavLength);
    SDL_FreeWAV(wav);
    cvt.buf = buffer;
    cvt.len = static_cast<int>(wavLength);
    if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt < 0 || static_cast<uint64_t>(cvt.len_cvt) > bufferSize)
    {
        std::free(buffer);
        return 0;
    }

    // The old sound is released only now that the new one is ready, so a failed load leaves the
    // slot as it was. SlotCount becomes one past the highest slot loaded and bounds the freeing
    // loops.
    if (slot + 1 > SlotCount)
        SlotCount = slot + 1;
    freeSound(slot);
    Slots[slot].data = buffer;
    Slots[slot].length = static_cast<Uint32>(cvt.len_cvt);
    return slot;
}

// volume is in SDL's 0-128 units here, unlike setVolume, where 1.0 is full. When no channel is
// free the sound is dropped and the result is still 1.
int SDLAudioPlayer::play(int slot, int volume, int loop)
{
    if (!validSlot(slot) || !Slots[slot].data)
        return 0;
    AudioLock lock;
    for (Channel& c : Channels)
        if (c.slot == -1)
        {
            c.playing = true;
            c.slot = slot;
            c.loop = loop != 0;
            c.volume = mixVolume(volume);
            c.position = Slots[slot].data;
            break;
        }
    return 1;
}

// Callers check the slot first, because -1 would match a free channel. A slot played twice sits in
// two channels, and the first in array order is returned.
SDLAudioPlayer::Channel* SDLAudioPlayer::findChannel(int slot)
{
    for (Channel& c : Channels)
        if (c.slot == slot)
            return &c;
    return nullptr;
}

void SDLAudioPlayer::freeChannel(Channel& c)
{
    c.playing = false;
    c.slot = -1;
}

int SDLAudioPlayer::stop(int slot)
{
    AudioLock lock;
    if (Channel* c = validSlot(slot) ? findChannel(slot) : nullptr)
        freeChannel(*c);
    return 1;
}

// The channel keeps its slot and position, so it stays occupied and resume goes on from the same
// sample.
int SDLAudioPlayer::pause(int slot)
{
    AudioLock lock;
    if (Channel* c = validSlot(slot) ? findChannel(slot) : nullptr)
        c->playing = false;
    return 1;
}

int SDLAudioPlayer::resume(int slot)
{
    AudioLock lock;
    if (Channel* c = validSlot(slot) ? findChannel(slot) : nullptr)
        c->playing = true;
    return 1;
}

int SDLAudioPlayer::setVolume(int slot, irr::f32 v)
{
    AudioLock lock;
    // Scales 0-1 to SDL's range: 0.5 gives 64, and 1.0 or more gives 128.
    if (Channel* c = validSlot(slot) ? findChannel(slot) : nullptr)
        c->volume = mixVolume(static_cast<double>(v) * 128);
    return 1;
}

bool SDLAudioPlayer::isPlaying(int slot)
{
    Channel* c = validSlot(slot) ? findChannel(slot) : nullptr;
    return c && c->playing;
}

void SDLAudioPlayer::stopAll()
{
    AudioLock lock;
    for (Channel& c : Channels)
        freeChannel(c);
}

void SDLAudioPlayer::pauseAll()
{
    AudioLock lock;
    for (Channel& c : Channels)
        c.playing = false;
}

void SDLAudioPlayer::resumeAll()
{
    AudioLock lock;
    // Free channels get the flag too, which is why mix also tests for a slot below 0.
    for (Channel& c : Channels)
        c.playing = true;
}

void SDLAudioPlayer::setVolumeAll(irr::f32 v)
{
    AudioLock lock;
    for (Channel& c : Channels)
        c.volume = mixVolume(static_cast<double>(v) * 128);
}

int SDLAudioPlayer::getNumberPlayingFiles()
{
    return CHANNELS;
}

void SDLAudioPlayer::setChannel(int, int)
{
}

void SDLAudioPlayer::freeSound(int slot)
{
    if (!validSlot(slot))
        return;
    {
        AudioLock lock;
        if (Channel* c = findChannel(slot))
            freeChannel(*c);
    }
    freeSlot(slot);
}

void SDLAudioPlayer::freeSlot(int slot)
{
    std::free(Slots[slot].data);
    Slots[slot].data = nullptr;
    Slots[slot].length = 0;
}

void SDLAudioPlayer::freeAll()
{
    {
        AudioLock lock;
        for (Channel& c : Channels)
            freeChannel(c);
    }
    for (int i = 0; i < SlotCount; ++i)
        freeSlot(i);
}

void SDLAudioPlayer::mixAudio(void* player, Uint8* stream, int len)
{
    if (player && stream && len > 0)
        static_cast<SDLAudioPlayer*>(player)->mix(stream, len);
}

// SDL holds its audio lock during the callback, so none is taken here.
void SDLAudioPlayer::mix(Uint8* stream, int len)
{
    for (Channel& c : Channels)
    {
        if (!c.playing || c.slot < 0)
            continue;
        const Slot& s = c.slots[c.slot];
        const uint64_t used = static_cast<uint64_t>(c.position - s.data);
        const uint64_t left = s.length > used ? s.length - used : 0;
        // A block takes at most what is left of the sound: 3000 bytes in blocks of 1024 go out as
        // 1024, 1024 and 952.
        const Uint32 n = static_cast<Uint32>(left < static_cast<uint64_t>(len) ? left : static_cast<uint64_t>(len));
        if (n > 0)
        {
            SDL_MixAudio(stream, c.position, n, c.volume);
            c.position += n;
        }
        if (c.position >= s.data + s.length)
        {
            // A looping sound goes back to its first sample and is heard again from the next
            // callback; the others give their channel back.
            if (c.loop)
                c.position = s.data;
            else
                freeChannel(c);
        }
    }
}
