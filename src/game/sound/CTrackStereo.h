#ifndef VELMORA_GAME_SOUND_CTRACKSTEREO_H
#define VELMORA_GAME_SOUND_CTRACKSTEREO_H

// One OpenAL source with four queueable buffers: all of the sound code's
// OpenAL work goes through it. Errors are read after every call and dropped.

#include <AL/al.h>

#include "irrTypes.h"

class CTrackStereo
{
public:
    static const int BUFFERS = 4;

    CTrackStereo();
    ~CTrackStereo();
    CTrackStereo(const CTrackStereo&) = delete;
    CTrackStereo& operator=(const CTrackStereo&) = delete;

    //! Creates the source and buffers once (false when no source could be
    //! made, for instance without a current context) and empties the queue.
    bool Init(int channels, int rate, int bufferSize);
    //! Deletes the source and buffers.
    void Cleanup();
    //! Fills and queues one buffer: index 0-3 is an initial fill of that
    //! buffer, -1 refills a processed one (and restarts a source that ran
    //! dry). bytes -1 means the track's buffer size.
    void Update(irr::u64 time, irr::s16* data, int index, int bytes);
    void Play();
    void Pause();
    int Stop();
    //! AL_GAIN = v / 100, halved for a stereo track (set its format with
    //! Init first): the mono output then carries the mean of its channels.
    int SetVolume(int v);
    //! AL_GAIN = g clamped to 0-1, halved for a stereo track likewise.
    void SetVolumeGain(irr::f32 g);
    //! 0 no source (or another state), 1 initial, 2 playing, 3 paused, 4 stopped.
    int GetSourceState() const;
    int TranslateWaveState(int alState) const;
    int GetProcessedBuffer();
    int GetSoundSampleOffset();
    int GetSoundByteOffset();
    int SetSoundSampleOffset(int offset);
    void SetSoundByteOffset(int offset);
    //! Play position: byte offset x 250 / rate, plus 250 per unqueued buffer.
    int GetSoundPos();
    void setAlError(int);

    ALuint GetSource() const { return m_source; }
    ALuint GetBuffer(int i) const { return i >= 0 && i < BUFFERS ? m_buffers[i] : 0; }

private:
    //! An integer property of the source; 0 without one.
    int SourceInt(ALenum what) const;
    //! What the gain is multiplied by for the track's format.
    irr::f32 ChannelScale() const;

    irr::s32 m_unqueued;
    irr::u8 m_channels;
    irr::s32 m_rate;
    irr::s32 m_bufferSize;
    irr::u64 m_time;
    irr::s32 m_format;
    ALuint m_buffers[BUFFERS];
    ALuint m_current;
    ALuint m_source;
    bool m_initialised;
};

#endif
