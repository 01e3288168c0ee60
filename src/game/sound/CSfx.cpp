/*
 * Plays one sound, chosen by id, in one of two ways. A static sound is decoded whole into a single
 * mono buffer and keeps it between plays; a streamed one opens its file at each Play, fills a ring
 * of buffers and has Update refill them as the track uses them up. Init sets the id and must come
 * before Play, and Update has to be called regularly to feed streams, count repeats and notice the
 * end. CleanUp is the common way back to an unloaded sound, also after a failed open.
 */
#include "CSfx.h"

#include <climits>
#include <cstdio>
#include <new>
#include <vector>

#include "CMpcStream.h"
#include "CSfxPlayer.h"
#include "CTrackStereo.h"
#include "GameUtils.h"

namespace
{
// Together these make ids 69 to 101 the music range.
const int FIRST_MUSIC = 69;
const int MUSIC_COUNT = 33;
} // namespace

CSfx::CSfx()
    : m_id(-1), m_stream(nullptr), m_track(nullptr), m_buffers{nullptr, nullptr, nullptr, nullptr},
      m_bufferSize(0), m_currentBuffer(0), m_channels(0), m_rate(0), m_loop(0), m_static(false), m_start(0),
      m_playTime(0), m_ended(false), m_status(0), m_volume(100), m_gain(100)
{
}

CSfx::~CSfx()
{
    CleanUp();
}

bool CSfx::IsMusic() const
{
    // One unsigned comparison tests both ends: id 68 gives -1, which wraps to a huge value and
    // fails, 101 gives 32 and passes, 102 gives 33 and fails.
    return static_cast<unsigned>(m_id - FIRST_MUSIC) < static_cast<unsigned>(MUSIC_COUNT);
}

bool CSfx::FilePath(char* path, int size) const
{
    // Keeps the index below within the table of file names.
    if (m_id < 0 || m_id >= CSfxPlayer::SOUND_COUNT)
        return false;
    std::snprintf(path, static_cast<size_t>(size), "sound/%s.mpc", k_strMpcFiles[m_id]);
    return true;
}

void CSfx::FreeBuffers()
{
    for (irr::s16*& b : m_buffers)
    {
        delete[] b;
        b = nullptr;
    }
}

bool CSfx::OpenStream(int rate)
{
    delete m_track;
    delete m_stream;
    m_track = new CTrackStereo();
    m_stream = new CMpcStream();
    char path[64];
    if (!FilePath(path, sizeof(path)) || !m_stream->Load(path, rate, 16))
    {
        // Leaves m_stream null, which is how PlayStream sees that the open failed.
        CleanUp();
        return false;
    }
    m_channels = m_stream->GetChannels();
    // Sounds outside the music range play at EFFECT_RATE, whatever rate the file or the caller
    // gives.
    m_rate = IsMusic() ? m_stream->GetRate() : EFFECT_RATE;
    return true;
}

void CSfx::Init(int id, bool decodeNow)
{
    if (m_id != -1 && m_track)
    {
        m_status = 0;
        m_track->Stop();
        // A static sound keeps its track and buffer for now; they are replaced when the new id is
        // decoded or streamed.
        if (!m_static)
            CleanUp();
    }
    m_id = id;
    m_static = false;
    if (decodeNow)
        InitStatic();
    m_status = 0;
}

void CSfx::ReadWholeBuffer()
{
    if (m_id != -1 && !m_static)
        InitStatic();
}

void CSfx::InitStatic()
{
    FreeBuffers();
    if (!OpenStream(EFFECT_RATE))
        return;

    // Decoded in pieces, so the buffer holds what the file really gives (a
    // cut or lying header is not trusted), and only the first channel kept.
    const int channels = m_channels;
    // Keeps the byte size, two per sample, within 32 bits. A piece that would pass the limit is
    // dropped and decoding stops.
    const irr::s64 maxFrames = INT_MAX / 2;
    std::vector<irr::s16> mono;
    std::vector<irr::s16> piece(static_cast<size_t>(4608) * channels);
    int n;
    while ((n = m_stream->Decode(piece.data(), 4608)) > 0 && static_cast<irr::s64>(mono.size()) + n <= maxFrames)
        for (int i = 0; i < n; ++i)
            mono.push_back(piece[static_cast<size_t>(i) * channels]);

    // At least one element, so a file without samples still gives a buffer, with a byte size of 0.
    m_buffers[0] = new (std::nothrow) irr::s16[mono.size() ? mono.size() : 1];
    if (!m_buffers[0])
    {
        CleanUp();
        return;
    }
    std::copy(mono.begin(), mono.end(), m_buffers[0]);
    m_bufferSize = static_cast<irr::s32>(mono.size() * 2);
    // From here on the data is mono. The loop above needed the file's own count to step over the
    // other channels: with stereo it reads values 0, 2, 4 and so on.
    m_channels = 1;
    m_track->Cleanup();
    m_track->Init(1, m_rate, m_bufferSize);
    m_track->Update(0, m_buffers[0], 0, m_bufferSize);
    delete m_stream;
    // All samples are in memory. The null stream also keeps Update from trying to refill.
    m_stream = nullptr;
    m_static = true;
}

// Decodes from the stream's current place into the slots in order. After a full round
// m_currentBuffer is back at 0, the oldest buffer and so the first one Update refills. A short
// file leaves later slots without data.
void CSfx::FillStreamBuffers()
{
    m_currentBuffer = 0;
    for (int slot = 0; slot < STREAM_BUFFERS; ++slot)
    {
        // Frames that fit the buffer whatever the channel count.
        const int n = m_stream->Decode(m_buffers[m_currentBuffer], m_bufferSize / (m_channels * 2));
        if (n > 0)
        {
            m_track->Update(0, m_buffers[m_currentBuffer], slot, n * m_channels * 2);
            m_currentBuffer = (m_currentBuffer + 1) % STREAM_BUFFERS;
        }
    }
}

void CSfx::InitStream()
{
    if (m_id < 0 || m_id >= CSfxPlayer::SOUND_COUNT || !OpenStream(-1))
        return;
    m_bufferSize = STREAM_BUFFER_SIZE;
    for (irr::s16*& b : m_buffers)
    {
        delete[] b;
        // STREAM_BUFFER_SIZE is in bytes and a sample takes two.
        b = new irr::s16[STREAM_BUFFER_SIZE / 2];
    }
    m_track->Cleanup();
    m_track->Init(m_channels, m_rate, m_bufferSize);
    m_currentBuffer = 0;
}

void CSfx::PlayStream()
{
    if (m_id == -1)
        return;
    InitStream();
    if (!m_stream)
        return;
    FillStreamBuffers();
    m_track->Play();
}

void CSfx::Play(int loops)
{
    // Counts the repeats still to come: Play(3) stores 2, and the sound runs three times. INT_MIN
    // is kept as it is, since subtracting 1 would overflow.
    m_loop = loops == INT_MIN ? INT_MIN : loops - 1;
    m_start = GetCurrentTimeMiliseconds();
    m_ended = false;
    m_playTime = 0;
    // Set before PlayStream, so that a failed open, which ends in CleanUp, leaves the status at 0.
    m_status = 1;
    if (!m_static)
        PlayStream();
    else if (m_track)
        m_track->Play();
}

void CSfx::Pause()
{
    // With no repeat or one repeat left the sound is ended and not paused; Unpause leaves the same
    // cases out.
    if (m_loop == 0 || m_loop == 1)
        Stop();
    else if (m_track)
        m_track->Pause();
}

void CSfx::Unpause()
{
    // Only a paused source resumes: playing one again would restart a
    // playing sound from the start of its queue and bring back a looping
    // sound that was stopped.
    if (m_track && m_loop != 0 && m_loop != 1 && m_track->GetSourceState() == 3)
        m_track->Play();
}

void CSfx::Stop()
{
    if (!m_track)
        return;
    m_status = 0;
    m_track->Stop();
    // A stream gives everything back and is opened again by the next Play; a static sound keeps
    // its decoded buffer.
    if (!m_static)
        CleanUp();
}

void CSfx::Restart()
{
    if (!m_track)
        return;
    m_ended = false;
    m_playTime = 0;
    m_start = GetCurrentTimeMiliseconds();
    if (!m_static)
        RestartStream();
    else
        RestartStatic();
}

void CSfx::RestartStream()
{
    if (!m_track || !m_stream)
        return;
    // The track is set up anew before filling, as the buffers are queued again from slot 0, and
    // the stream is rewound before anything is decoded.
    m_track->Cleanup();
    m_track->Init(m_channels, m_rate, m_bufferSize);
    m_stream->GoTo(0);
    FillStreamBuffers();
    m_track->Play();
    SendVolume();
    m_status = 1;
}

void CSfx::RestartStatic()
{
    if (!m_track)
        return;
    // A stopped source played again starts at the first buffer of its queue;
    // the queue keeps the one buffer with the whole sound.
    m_track->Stop();
    m_track->Play();
    SendVolume();
    m_status = 1;
}

void CSfx::PlayStatic()
{
    if (m_track)
        m_track->Play();
}

// Volume and gain are percentages of each other: 80 with a gain of 50 sends 40. The product is
// taken in 64 bits and then clamped to int. Callers check m_track first.
void CSfx::SendVolume()
{
    const irr::s64 v = static_cast<irr::s64>(m_volume) * m_gain / 100;
    m_track->SetVolume(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v));
}

void CSfx::SetVolume(int volume)
{
    m_volume = volume;
    if (m_track)
        SendVolume();
}

void CSfx::SetVolumeGain(int gain)
{
    m_gain = gain;
    if (m_track)
        SendVolume();
}

void CSfx::EmptyBuffer()
{
    if (!m_track)
        return;
    // Unlike Stop, this frees a static sound too. The id stays, so ReadWholeBuffer can decode it
    // again.
    m_static = false;
    m_track->Stop();
    CleanUp();
}

void CSfx::CleanUp()
{
    // The id, volume, gain and repeat count are kept.
    delete m_track;
    m_track = nullptr;
    delete m_stream;
    m_stream = nullptr;
    FreeBuffers();
    m_static = false;
    m_status = 0;
}

void CSfx::UpdatePlayTime()
{
    const irr::u32 now = GetCurrentTimeMiliseconds();
    // Adds the time since the last call and moves the mark, so no stretch counts twice: a start at
    // 1000 with calls at 1040 and 1100 adds 40 and 60.
    m_playTime += now - m_start;
    m_start = now;
}

void CSfx::Update(irr::u32)
{
    if (!m_track)
        return;
    if (m_status == 1)
    {
        const int state = m_track->GetSourceState();
        // For a stream, state 4 alone is not the end, as the source may have run dry before a
        // refill; m_ended tells that the decoder had nothing more.
        if (state == 4 && (m_static || m_ended))
        {
            if (m_loop == 0)
            {
                if (!m_static)
                    Stop();
                m_status = 0;
                // Must return here: Stop has deleted the track of a stream, and the code below
                // uses it.
                return;
            }
            if (m_loop != -1)
            {
                if (m_loop != INT_MIN)
                    --m_loop;
                Restart();
            }
            UpdatePlayTime();
        }
        else if (state != 3)
            UpdatePlayTime();
    }

    // Refills at most one buffer in each call, and none while the source is in state 3.
    if (!m_static && m_stream && m_track->GetProcessedBuffer() > 0 && m_track->GetSourceState() != 3)
    {
        const int n = m_stream->Decode(m_buffers[m_currentBuffer], m_bufferSize / m_channels / 2);
        // Nothing decoded means the file is used up; the buffers already queued still play out
        // before the branch above ends or restarts the sound.
        m_ended = n == 0;
        // A damaged file ends the sound once what decoded has played.
        if (m_stream->HasFailed())
            m_loop = 0;
        if (n > 0)
        {
            m_track->Update(m_playTime, m_buffers[m_currentBuffer], -1, n * m_channels * 2);
            m_status = 1;
            m_currentBuffer = (m_currentBuffer + 1) % STREAM_BUFFERS;
        }
    }
}

void CSfx::DeviceSuspend()
{
    // The decoded samples stay in m_buffers[0], from which DeviceResume fills the track again.
    // Streams are left alone.
    if (m_static && m_track)
        m_track->Cleanup();
}

void CSfx::DeviceResume()
{
    if (!m_static || !m_track)
        return;
    // Same steps as at the end of InitStatic, without decoding; playback is not started here.
    m_track->Cleanup();
    m_track->Init(m_channels, m_rate, m_bufferSize);
    m_track->Update(0, m_buffers[0], 0, m_bufferSize);
}
