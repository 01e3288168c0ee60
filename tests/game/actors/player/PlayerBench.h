#ifndef VELMORA_TESTS_PLAYER_BENCH_H
#define VELMORA_TESTS_PLAYER_BENCH_H

// A bench level with the kit's player ("hero.bdae") at the origin facing +y,
// standing in his normal form, and actors of a kind beside him.

#include <string>

#include "ActorKit.h"
#include "CBoy.h"
#include "ITimelineController.h"
#include "LevelContext.h"
#include "SoundRecorder.h"
#include "WaypointKinds.h"

namespace velmora
{
namespace testing
{

inline formats::LevelFiles kitFiles(int level = 0)
{
    formats::LevelFiles files(level);
    files.models = formats::PlayerKit().models(gameModelNames());
    return files;
}

//! The bench's options for a level index.
inline LevelContext::Options atLevel(int level)
{
    LevelContext::Options options;
    options.level = level;
    return options;
}

struct PlayerBench
{
    explicit PlayerBench(LevelContext::Options options = {}) : PlayerBench(kitFiles(options.level), options) {}

    //! The level of files (the kit's models among them) at options' level
    //! index; with scene, its scene is loaded before the player is made.
    PlayerBench(const formats::LevelFiles& files, LevelContext::Options options, bool scene = false)
        : bench(files, options)
    {
        if (!bench.ok())
            return;
        if (scene && !bench.loadScene())
            return;
        boy = makeActor<CBoy>(bench.level(), bench.scene(), 0, WP_PLAYER, irr::core::vector3df(0, 0, 0));
        if (!boy)
            return;
        boy->m_BoxSize = irr::core::vector3df(0.6f, 0.6f, 1.2f);
        boy->m_SubType = CBoy::SUB_TYPE_NORMAL;
        boy->m_FaceDir = irr::core::vector3df(0, 1, 0);
        SoundRecorder::clear();
    }

    //! The clip the model's timeline plays.
    std::string clip() const
    {
        irr::scene::ITimelineController* t = boy->m_pTimeline;
        const int i = t->getCurrentClipIndex();
        return i < 0 ? std::string() : t->getClipName(i);
    }

    //! An actor of that kind (the snowball model) with a 1-unit box at pos.
    RecordingActor* actor(int kind, const irr::core::vector3df& pos)
    {
        RecordingActor* a = makeActor<RecordingActor>(bench.level(), bench.scene(), 84, kind, pos);
        if (a)
        {
            a->m_BoxSize = irr::core::vector3df(1, 1, 1);
            a->UpdateBBox();
        }
        return a;
    }

    LevelContext bench;
    CBoy* boy = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
