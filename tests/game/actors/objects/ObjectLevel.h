#ifndef VELMORA_TESTS_OBJECT_LEVEL_H
#define VELMORA_TESTS_OBJECT_LEVEL_H

// A writer-made level with the kit's player, loaded through DoLoad and
// restarted as the shell does, then run frame by frame through the level's
// own frame: for world objects made from their way points.

#include <memory>

#include "ActorKit.h"
#include "CBoy.h"
#include "CLevel.h"
#include "GameClock.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "Shapes.h"
#include "SpriteBanks.h"
#include "WaypointKinds.h"

namespace velmora
{
namespace testing
{

//! A point for the level writer.
inline formats::Vec3 v3(const irr::core::vector3df& p)
{
    return {p.X, p.Y, p.Z};
}

//! The kit's files of a level: a floor at z 0 over x, y in -20..40 and the
//! player's path from the origin along +y (way points 0 and 1, list number
//! 1).
inline formats::LevelFiles objectFiles(int level)
{
    formats::LevelFiles files = kitFiles(level);
    files.level.collide(formats::ColKind::Solid, formats::shape::box({-20, -20, -1}, {20, 40, 0}));
    files.level.waypoint(WP_PLAYER, {0, 0, 0}).withParams({0, 1}).link(1);
    files.level.waypoint(WP_PLAYER, {0, 40, 0});
    return files;
}

struct ObjectLevel
{
    //! Loaded and restarted; ready() tells whether it worked.
    //! With sprites, sprite banks whose animations end for the sprite actors.
    ObjectLevel(const formats::LevelFiles& files, int level, bool sprites = false)
        : ObjectLevel(files, atLevel(level), sprites)
    {
    }
    //! The same with the context's options (e.g. a save file in the folder).
    ObjectLevel(const formats::LevelFiles& files, const LevelContext::Options& options, bool sprites = false)
        : bench(files, options)
    {
        if (!bench.ok() || (sprites && !writeSpriteBanks(bench.folder())) || !bench.loadLevel())
            return;
        boy = dynamic_cast<CBoy*>(bench.level().m_pPlayer);
        if (!boy)
            return;
        bench.level().Restart(false);
        bench.onUpdate = [this](unsigned int dt) { bench.level().Update(static_cast<long>(dt)); };
    }

    bool ready() const { return boy != nullptr; }
    CLevel& level() { return bench.level(); }
    //! The actor made from the way point of that id, as T (null when none).
    template <class T>
    T* actor(int wpId)
    {
        return level().FindObjAs<T>(level().GetObjUidOnWaypiont(wpId));
    }

    LevelContext bench;
    CBoy* boy = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
