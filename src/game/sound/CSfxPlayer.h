#ifndef VELMORA_GAME_SOUND_CSFXPLAYER_H
#define VELMORA_GAME_SOUND_CSFXPLAYER_H

// The game's one way to make a sound: one CSfx per entry of the sound table,
// addressed by sound id; effects and one current music, two gains and two
// switches; updated once per frame.

#include "irrTypes.h"

class CSfx;

//! The sound table: sound id n plays "sound/<entry n>.mpc". Ids 69-101 are
//! music, the others effects.
extern const char k_strMpcFiles[179][40];

class CSfxPlayer
{
public:
    static const int SOUND_COUNT = 179;

    static CSfxPlayer m_instance;
    static irr::f32 g_sfxVolumeGain;
    static irr::f32 g_bgmVolumeGain;
    static bool g_isSfxEnable;
    static bool g_isMusicEnable;

    CSfxPlayer();
    ~CSfxPlayer();
    CSfxPlayer(const CSfxPlayer&) = delete;
    CSfxPlayer& operator=(const CSfxPlayer&) = delete;

    int Init(int n);
    void Cleanup();
    void Update(irr::u32 time);
    int Play(int id, int loops, int volume);
    int PlayMusic(int id, int loops);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    void Stop(int id);
    void StopAll();
    void PauseAll();
    void UnpauseAll();
    bool IsSfxPlaying(int id);
    bool IsMusicPlaying(int id);
    int ReadWholeBuffer(int id);
    void EmptyBuffer();
    void SetSFXGlobalVolumeGain(irr::f32 gain);
    void SetBGMGlobalVolumeGain(irr::f32 gain);
    irr::f32 GetSFXGlobalVolumeGain();
    irr::f32 GetBGMGlobalVolumeGain();
    void SetIsSFXEnalbe(bool enable);
    bool GetIsSFXEnalbe();
    void SetIsMusicEnalbe(bool enable);
    bool GetIsMusicEnalbe();
    void DeviceSuspend();
    void DeviceResume();

    //! The sound of an id; null outside 0..count-1 or before Init.
    CSfx* GetSound(int id);

private:
    //! Starts a sound, or with the sound switch off starts it paused (a
    //! single play is skipped).
    void Start(CSfx& sound, int loops, int volume);
    //! Hands the gain to the sounds of ids first..last - 1 below count.
    void ApplyGain(int first, int last, int gain);

    CSfx* m_sounds;
    irr::s32 m_count;
    irr::s32 m_music;
};

#endif
