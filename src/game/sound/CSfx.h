#ifndef VELMORA_GAME_SOUND_CSFX_H
#define VELMORA_GAME_SOUND_CSFX_H

// One sound of the sound table made audible: static (decoded whole once into
// one mono buffer, replayed without decoding) or streamed (the file opened
// again by every Play and decoded piece by piece into four circulating
// buffers, one refilled per frame).

#include "irrTypes.h"

class CMpcStream;
class CTrackStereo;

class CSfx
{
public:
    static const int STREAM_BUFFER_SIZE = 18432; // bytes
    static const int STREAM_BUFFERS = 4;
    static const int EFFECT_RATE = 22050;

    CSfx();
    ~CSfx();
    CSfx(const CSfx&) = delete;
    CSfx& operator=(const CSfx&) = delete;

    void Init(int id, bool decodeNow);
    void ReadWholeBuffer();
    //! 1 plays once, n > 1 n times, -1 endlessly (0 once, then stays status 1).
    void Play(int loops);
    void Pause();
    void Unpause();
    void Stop();
    void Restart();
    void RestartStream();
    void RestartStatic();
    void PlayStatic();
    void SetVolume(int volume);
    void SetVolumeGain(int gain);
    void EmptyBuffer();
    void CleanUp();
    int GetStatus() const { return m_status; }
    void Update(irr::u32 time);
    void DeviceSuspend();
    void DeviceResume();
    void InitStatic();
    void InitStream();
    void PlayStream();

    bool IsStatic() const { return m_static; }
    CTrackStereo* GetTrack() const { return m_track; }

private:
    bool IsMusic() const;
    //! "sound/<name>.mpc" of the id; false for an id outside the table.
    bool FilePath(char* path, int size) const;
    //! Opens the file into a new stream and track (steps shared by the
    //! static and streamed set-ups); false, with everything released, when
    //! it cannot be read.
    bool OpenStream(int rate);
    void FreeBuffers();
    void SendVolume();
    void UpdatePlayTime();
    void FillStreamBuffers();

    irr::s32 m_id;
    CMpcStream* m_stream;
    CTrackStereo* m_track;
    irr::s16* m_buffers[STREAM_BUFFERS];
    irr::s32 m_bufferSize;
    irr::s32 m_currentBuffer;
    irr::s32 m_channels;
    irr::s32 m_rate;
    irr::s32 m_loop;
    bool m_static;
    irr::u32 m_start;
    irr::u32 m_playTime;
    bool m_ended;
    irr::s32 m_status;
    irr::s32 m_volume;
    irr::s32 m_gain;
};

#endif
