#ifndef VELMORA_GAME_SOUND_SDLAUDIOPLAYER_H
#define VELMORA_GAME_SOUND_SDLAUDIOPLAYER_H

// A small mixer of WAV sounds straight on SDL audio (no OpenAL): sounds are
// loaded into numbered slots, converted once to the output format (11025 Hz
// mono 16-bit), and up to six play at a time. It opens SDL's one audio
// output, so it cannot run next to the OpenAL output.

#include <SDL/SDL.h>

#include "irrTypes.h"

class SDLAudioPlayer
{
public:
    static const int CHANNELS = 6;
    static const int SLOTS = 1024;

    SDLAudioPlayer();
    ~SDLAudioPlayer();
    SDLAudioPlayer(const SDLAudioPlayer&) = delete;
    SDLAudioPlayer& operator=(const SDLAudioPlayer&) = delete;

    //! Loads a WAV file into slot (0-1023); returns slot, or 0 on failure.
    int load(const char* path, int slot);
    //! Starts the slot's sound on the first free channel; 0 when the slot is
    //! empty, else 1 (also when all channels are busy and nothing starts).
    int play(int slot, int volume, int loop);
    int stop(int slot);
    int pause(int slot);
    int resume(int slot);
    int setVolume(int slot, irr::f32 v);
    bool isPlaying(int slot);
    void stopAll();
    void pauseAll();
    void resumeAll();
    void setVolumeAll(irr::f32 v);
    int getNumberPlayingFiles();
    void setChannel(int, int);
    void freeSound(int slot);
    void freeAll();

    //! SDL's audio callback (user data: the player).
    static void mixAudio(void* player, Uint8* stream, int len);

private:
    struct Slot
    {
        Uint8* data;
        Uint32 length;
    };
    struct Channel
    {
        bool playing;
        Uint8* position;
        irr::s32 volume;
        bool loop;
        irr::s32 slot;
        Slot* slots;
    };

    Channel* findChannel(int slot);
    void freeChannel(Channel& c);
    void freeSlot(int slot);
    void mix(Uint8* stream, int len);

    Channel Channels[CHANNELS];
    Slot Slots[SLOTS];
    irr::s32 SlotCount;
    bool Open;
};

#endif
