#ifndef VELMORA_TEST_BENCH_SOUND_RECORDER_H
#define VELMORA_TEST_BENCH_SOUND_RECORDER_H

// What the game asks of the sound player. The program's link wraps the
// player's Play, Stop, StopAll, PlayMusic, StopMusic, PauseMusic, ResumeMusic,
// ReadWholeBuffer and IsSfxPlaying (the test_bench library adds the linker options): each call
// is recorded with the game clock's time and passed on to the real player,
// except IsSfxPlaying, which answers from the record: true from a Play (or
// PlayMusic) of the id until a Stop, StopAll, StopMusic or finish() of it.
//
//   EXPECT_EQ(testing::SoundRecorder::played(), std::vector<int>{108});

#include <ostream>
#include <vector>

namespace velmora
{
namespace testing
{

struct SoundCall
{
    enum Op
    {
        Play,
        Stop,
        StopAll,
        PlayMusic,
        StopMusic,
        ReadWholeBuffer,
        PauseMusic,
        ResumeMusic,
        PauseAll,
        UnpauseAll
    };
    Op op;
    int id;     //!< -1 for StopAll, StopMusic, PauseMusic, ResumeMusic, PauseAll and UnpauseAll
    int loops;  //!< Play and PlayMusic, else 0
    int volume; //!< Play (100 for PlayMusic), else 0
    unsigned int time; //!< GetCurrentTimeMiliseconds() at the call

    bool operator==(const SoundCall& o) const
    {
        return op == o.op && id == o.id && loops == o.loops && volume == o.volume && time == o.time;
    }
};

void PrintTo(const SoundCall& call, std::ostream* out);

class SoundRecorder
{
public:
    //! Every recorded call, in order.
    static const std::vector<SoundCall>& calls();
    //! The ids of the Play calls, in order.
    static std::vector<int> played();
    //! Calls of op for id.
    static int count(SoundCall::Op op, int id);
    //! What IsSfxPlaying answers.
    static bool isPlaying(int id);
    //! The sound stops by itself (a single play has run out).
    static void finish(int id);
    //! Forgets the calls and what plays.
    static void clear();
};

} // namespace testing
} // namespace velmora

#endif
