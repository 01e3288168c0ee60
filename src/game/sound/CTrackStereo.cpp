/*
 * Plays 16-bit samples through one OpenAL source fed from a queue of buffers. Init has to succeed
 * first; then Update with index 0-3 fills the queue, Play starts it, and Update with index -1
 * swaps played buffers for new data. Until a source exists, m_source is 0 and the calls do
 * nothing. Reading the error after each call also clears OpenAL's error flag, so the codes
 * returned by Stop or SetVolume belong to their own call.
 */
#include "CTrackStereo.h"

CTrackStereo::CTrackStereo()
    : m_unqueued(0), m_channels(2), m_rate(44100), m_bufferSize(0), m_time(0), m_format(AL_FORMAT_MONO16),
      m_buffers{0, 0, 0, 0}, m_current(0), m_source(0), m_initialised(false)
{
}

CTrackStereo::~CTrackStereo()
{
    Cleanup();
}

bool CTrackStereo::Init(int channels, int rate, int bufferSize)
{
    m_bufferSize = bufferSize;
    m_format = static_cast<irr::u8>(channels) == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    m_rate = rate;
    m_channels = static_cast<irr::u8>(channels);
    // The names are kept over later Init calls, which then only take the new format and empty the
    // queue. After a failure m_initialised stays false, so the next Init tries again.
    if (!m_initialised)
    {
        // Without a current context OpenAL leaves the names as they were.
        m_source = 0;
        alGenSources(1, &m_source);
        alGetError();
        if (m_source == 0)
            return false;
        for (ALuint& b : m_buffers)
            b = 0;
        alGenBuffers(BUFFERS, m_buffers);
        alGetError();
    }
    // OpenAL refuses to change AL_BUFFER on a playing or paused source, so the stop comes first.
    // Buffer 0 then detaches the whole queue.
    alSourceStop(m_source);
    alGetError();
    alSourcei(m_source, AL_BUFFER, 0);
    alGetError();
    m_initialised = true;
    m_unqueued = 0;
    return true;
}

void CTrackStereo::Cleanup()
{
    m_unqueued = 0;
    if (m_initialised)
    {
        // OpenAL does not delete a buffer that is still attached to a source, so the source is
        // emptied and deleted before the buffers.
        alSourceStop(m_source);
        alGetError();
        alSourcei(m_source, AL_BUFFER, 0);
        alGetError();
        alDeleteSources(1, &m_source);
        alGetError();
        alDeleteBuffers(BUFFERS, m_buffers);
        alGetError();
    }
    for (ALuint& b : m_buffers)
        b = 0;
    m_current = 0;
    m_source = 0;
    m_initialised = false;
}

void CTrackStereo::Update(irr::u64 time, irr::s16* data, int index, int bytes)
{
    if (!m_source)
        return;
    m_time = time;
    m_current = 0;
    if (index == -1)
    {
        if (GetProcessedBuffer() == 0)
        {
            // Move the play position to where the time says, hoping a buffer gets processed.
            if (m_bufferSize > 0)
            {
                // The target lies in the second queued buffer, so that the first counts as passed.
                // With 18432-byte buffers, mono at 22050 Hz and time 1000, 44100 bytes have
                // played; 44100 % 18432 is 7236, and the offset becomes 25668.
                const irr::u64 size = static_cast<irr::u64>(m_bufferSize);
                const irr::u64 offset = size + (time * 2 * static_cast<irr::u64>(m_rate) * m_channels / 1000) % size;
                alSourcei(m_source, AL_BYTE_OFFSET, static_cast<ALint>(offset));
                alGetError();
            }
            if (GetProcessedBuffer() == 0)
                return;
        }
        alSourceUnqueueBuffers(m_source, 1, &m_current);
        alGetError();
        ++m_unqueued;
    }
    else if (index >= 0 && index < BUFFERS)
        m_current = m_buffers[index];
    // No buffer came back (or a slot outside the four): nothing to fill.
    if (!m_current)
        return;

    if (bytes == -1)
        bytes = m_bufferSize;
    // OpenAL copies the samples, so the caller may reuse data at once. The buffer must not be
    // queued at this point: an initial fill of a slot belongs after Init and before that slot is
    // queued.
    alBufferData(m_current, m_format, data, bytes, m_rate);
    alGetError();
    alSourceQueueBuffers(m_source, 1, &m_current);
    alGetError();
    const int state = SourceInt(AL_SOURCE_STATE);
    // The source ran dry while data remained: start it again.
    if (index == -1 && state != AL_PLAYING && SourceInt(AL_BUFFERS_QUEUED) != 0)
    {
        alSourcePlay(m_source);
        alGetError();
    }
}

void CTrackStereo::Play()
{
    if (!m_source)
        return;
    alGetError();
    alSourcePlay(m_source);
    alGetError();
}

void CTrackStereo::Pause()
{
    if (!m_source)
        return;
    alSourcePause(m_source);
    alGetError();
}

int CTrackStereo::Stop()
{
    if (!m_source)
        return 0;
    alSourceStop(m_source);
    return alGetError();
}

irr::f32 CTrackStereo::ChannelScale() const
{
    // The output is mono, and OpenAL adds the two channels of a stereo
    // source into it: at half gain the output is their mean, at the level
    // a mono track of the same amplitude has.
    return m_format == AL_FORMAT_STEREO16 ? 0.5f : 1.0f;
}

int CTrackStereo::SetVolume(int v)
{
    if (!m_source)
        return 0;
    alSourcef(m_source, AL_GAIN, static_cast<ALfloat>(v / 100.0 * ChannelScale()));
    return alGetError();
}

// Writes the same AL_GAIN as SetVolume, so the later of the two calls wins. Not-a-number fails the
// first test and becomes 0.
void CTrackStereo::SetVolumeGain(irr::f32 g)
{
    if (!m_source)
        return;
    if (!(g > 0.0f))
        g = 0.0f;
    else if (g > 1.0f)
        g = 1.0f;
    alSourcef(m_source, AL_GAIN, g * ChannelScale());
    alGetError();
}

int CTrackStereo::SourceInt(ALenum what) const
{
    if (!m_source)
        return 0;
    ALint v = 0;
    alGetSourcei(m_source, what, &v);
    alGetError();
    return v;
}

int CTrackStereo::GetSourceState() const
{
    return TranslateWaveState(SourceInt(AL_SOURCE_STATE));
}

// Relies on the four AL states having consecutive values: AL_PLAYING is AL_INITIAL + 1 and gives
// 2. The 0 that SourceInt returns without a source falls below the range and gives 0.
int CTrackStereo::TranslateWaveState(int alState) const
{
    static const int states[4] = {1, 2, 3, 4}; // initial, playing, paused, stopped
    const int i = alState - AL_INITIAL;
    return i >= 0 && i < 4 ? states[i] : 0;
}

int CTrackStereo::GetProcessedBuffer()
{
    return SourceInt(AL_BUFFERS_PROCESSED);
}

int CTrackStereo::GetSoundSampleOffset()
{
    return SourceInt(AL_SAMPLE_OFFSET);
}

int CTrackStereo::GetSoundByteOffset()
{
    return SourceInt(AL_BYTE_OFFSET);
}

int CTrackStereo::SetSoundSampleOffset(int offset)
{
    if (!m_source)
        return 0;
    alSourcei(m_source, AL_SAMPLE_OFFSET, offset);
    return alGetError();
}

void CTrackStereo::SetSoundByteOffset(int offset)
{
    if (!m_source)
        return;
    alSourcei(m_source, AL_BYTE_OFFSET, offset);
    alGetError();
}

// At rate 22050, byte offset 44100 gives 500, and two unqueued buffers bring it to 1000. The
// 64-bit product keeps offsets above 8589934 bytes from overflowing.
int CTrackStereo::GetSoundPos()
{
    const irr::s64 bytes = GetSoundByteOffset();
    const irr::s64 played = m_rate > 0 ? bytes * 250 / m_rate : 0;
    return static_cast<int>(played + static_cast<irr::s64>(m_unqueued) * 250);
}

void CTrackStereo::setAlError(int)
{
}
