/*
 * Link-time wrappers around the sound player log its calls with the game clock's time, update a
 * small model of what is playing, and then hand the call to the real player. The question whether
 * a sound plays is answered from that model alone, so a sound lasts until the game stops it or a
 * test calls finish(). The log and the model are shared by the whole process and outlive a test,
 * so a test that needs an empty record has to call clear() first.
 */
#include "SoundRecorder.h"

#include <algorithm>

#include "CSfxPlayer.h"
#include "GameUtils.h"

namespace velmora
{
namespace testing
{

namespace
{
std::vector<SoundCall> s_calls;
std::vector<int> s_playing;
// The id of the current music, also listed in s_playing when it starts; -1 while there is none.
int s_music = -1;

void record(SoundCall::Op op, int id, int loops = 0, int volume = 0)
{
    s_calls.push_back({op, id, loops, volume, GetCurrentTimeMiliseconds()});
}

void stopPlaying(int id)
{
    s_playing.erase(std::remove(s_playing.begin(), s_playing.end(), id), s_playing.end());
}

// An id is listed once however often it is played: after Play(108) twice, a single Stop(108) or
// finish(108) makes isPlaying(108) false.
void startPlaying(int id)
{
    if (!SoundRecorder::isPlaying(id))
        s_playing.push_back(id);
}
} // namespace

void PrintTo(const SoundCall& call, std::ostream* out)
{
    // Indexed by the Op value, so the names must keep the enum's order, and a new Op needs its
    // name at the same place.
    static const char* const names[] = {"Play", "Stop", "StopAll", "PlayMusic", "StopMusic", "ReadWholeBuffer",
                                         "PauseMusic", "ResumeMusic", "PauseAll", "UnpauseAll"};
    *out << names[call.op] << "(" << call.id << ", loops " << call.loops << ", volume " << call.volume << ") at "
         << call.time;
}

const std::vector<SoundCall>& SoundRecorder::calls()
{
    return s_calls;
}

std::vector<int> SoundRecorder::played()
{
    std::vector<int> ids;
    for (const SoundCall& c : s_calls)
        if (c.op == SoundCall::Play)
            ids.push_back(c.id);
    return ids;
}

// Calls that carry no id are stored with -1, so they are counted with count(SoundCall::StopAll,
// -1).
int SoundRecorder::count(SoundCall::Op op, int id)
{
    return static_cast<int>(
        std::count_if(s_calls.begin(), s_calls.end(), [&](const SoundCall& c) { return c.op == op && c.id == id; }));
}

bool SoundRecorder::isPlaying(int id)
{
    return std::find(s_playing.begin(), s_playing.end(), id) != s_playing.end();
}

void SoundRecorder::finish(int id)
{
    stopPlaying(id);
}

void SoundRecorder::clear()
{
    s_calls.clear();
    s_playing.clear();
    s_music = -1;
}

} // namespace testing
} // namespace velmora

using velmora::testing::SoundCall;

// The linker routes the game's calls of these members here (see
// tests/CMakeLists.txt); __real_ names the player's own.
extern "C" {
// The names are the mangled members, here CSfxPlayer::Play(int, int, int), with the object passed
// as an explicit first argument. C linkage keeps them from being mangled a second time. A changed
// parameter list changes the mangled name, so these declarations and the wrappers have to follow
// it.
int __real__ZN10CSfxPlayer4PlayEiii(CSfxPlayer* self, int id, int loops, int volume);
void __real__ZN10CSfxPlayer4StopEi(CSfxPlayer* self, int id);
void __real__ZN10CSfxPlayer7StopAllEv(CSfxPlayer* self);
int __real__ZN10CSfxPlayer9PlayMusicEii(CSfxPlayer* self, int id, int loops);
void __real__ZN10CSfxPlayer9StopMusicEv(CSfxPlayer* self);
int __real__ZN10CSfxPlayer15ReadWholeBufferEi(CSfxPlayer* self, int id);
void __real__ZN10CSfxPlayer10PauseMusicEv(CSfxPlayer* self);
void __real__ZN10CSfxPlayer11ResumeMusicEv(CSfxPlayer* self);
void __real__ZN10CSfxPlayer8PauseAllEv(CSfxPlayer* self);
void __real__ZN10CSfxPlayer10UnpauseAllEv(CSfxPlayer* self);

int __wrap__ZN10CSfxPlayer4PlayEiii(CSfxPlayer* self, int id, int loops, int volume)
{
    // Recorded before the player runs, and whatever it returns: a Play that the player turns down
    // still counts as playing.
    velmora::testing::record(SoundCall::Play, id, loops, volume);
    velmora::testing::startPlaying(id);
    return __real__ZN10CSfxPlayer4PlayEiii(self, id, loops, volume);
}

void __wrap__ZN10CSfxPlayer4StopEi(CSfxPlayer* self, int id)
{
    velmora::testing::record(SoundCall::Stop, id);
    velmora::testing::stopPlaying(id);
    __real__ZN10CSfxPlayer4StopEi(self, id);
}

void __wrap__ZN10CSfxPlayer7StopAllEv(CSfxPlayer* self)
{
    velmora::testing::record(SoundCall::StopAll, -1);
    velmora::testing::s_playing.clear();
    velmora::testing::s_music = -1;
    __real__ZN10CSfxPlayer7StopAllEv(self);
}

int __wrap__ZN10CSfxPlayer9PlayMusicEii(CSfxPlayer* self, int id, int loops)
{
    velmora::testing::record(SoundCall::PlayMusic, id, loops, 100);
    // A new music stops the one before; the same again changes nothing.
    if (id != velmora::testing::s_music)
    {
        // With music 3 playing, PlayMusic(5) takes 3 off the list and puts 5 on it. Asking for 5
        // again is logged but leaves the list as it is.
        if (velmora::testing::s_music >= 0)
            velmora::testing::stopPlaying(velmora::testing::s_music);
        velmora::testing::s_music = id;
        velmora::testing::startPlaying(id);
    }
    return __real__ZN10CSfxPlayer9PlayMusicEii(self, id, loops);
}

void __wrap__ZN10CSfxPlayer9StopMusicEv(CSfxPlayer* self)
{
    velmora::testing::record(SoundCall::StopMusic, -1);
    if (velmora::testing::s_music >= 0)
        velmora::testing::stopPlaying(velmora::testing::s_music);
    velmora::testing::s_music = -1;
    __real__ZN10CSfxPlayer9StopMusicEv(self);
}

int __wrap__ZN10CSfxPlayer15ReadWholeBufferEi(CSfxPlayer* self, int id)
{
    // Only logged: reading a buffer does not make the id count as playing.
    velmora::testing::record(SoundCall::ReadWholeBuffer, id);
    return __real__ZN10CSfxPlayer15ReadWholeBufferEi(self, id);
}

void __wrap__ZN10CSfxPlayer10PauseMusicEv(CSfxPlayer* self)
{
    // Pausing leaves the list alone, so paused music still counts as playing; PauseAll treats
    // sounds the same way.
    velmora::testing::record(SoundCall::PauseMusic, -1);
    __real__ZN10CSfxPlayer10PauseMusicEv(self);
}

void __wrap__ZN10CSfxPlayer11ResumeMusicEv(CSfxPlayer* self)
{
    velmora::testing::record(SoundCall::ResumeMusic, -1);
    __real__ZN10CSfxPlayer11ResumeMusicEv(self);
}

void __wrap__ZN10CSfxPlayer8PauseAllEv(CSfxPlayer* self)
{
    velmora::testing::record(SoundCall::PauseAll, -1);
    __real__ZN10CSfxPlayer8PauseAllEv(self);
}

void __wrap__ZN10CSfxPlayer10UnpauseAllEv(CSfxPlayer* self)
{
    velmora::testing::record(SoundCall::UnpauseAll, -1);
    __real__ZN10CSfxPlayer10UnpauseAllEv(self);
}

bool __wrap__ZN10CSfxPlayer12IsSfxPlayingEi(CSfxPlayer*, int id)
{
    return velmora::testing::SoundRecorder::isPlaying(id);
}
}
