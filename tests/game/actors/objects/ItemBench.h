#ifndef VELMORA_TESTS_ITEM_BENCH_H
#define VELMORA_TESTS_ITEM_BENCH_H

// A level for pick-ups: the kit's player made from his way point at the
// origin (path along +y), standing on a floor at z 0, the sprite library every sprite
// actor's model comes from (each bank one 1 x 1 x 1 picture standing on its
// origin), the effect slots idle. The way points a test adds go after the
// player's two; the level is loaded by DoLoad and restarted.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ASprite.h"
#include "CBoy.h"
#include "CLevel.h"
#include "GameUtils.h"
#include "ISceneNode.h"
#include "LevelContext.h"
#include "PlayerBench.h"
#include "Scene3d.h"
#include "Shapes.h"
#include "SoundRecorder.h"
#include "SpecialFXManager.h"
#include "SpriteBankWriter.h"
#include "WaypointKinds.h"

namespace velmora
{
namespace testing
{

//! Far from everything the tests place.
const irr::core::vector3df k_awayFromItems(0, -15, 0);

//! Plays of a sound id recorded so far.
inline int plays(int id)
{
    return SoundRecorder::count(SoundCall::Play, id);
}

//! The actor's root node is shown.
inline bool shown(const CDynamicObject* a)
{
    return a->m_pNode && a->m_pNode->isVisible();
}

struct ItemLevel
{
    //! The first way-point index a test may use.
    static const int16_t k_first = 2;

    explicit ItemLevel(int level = 0) : files(kitFiles(level)), index(level)
    {
        files.level.collide(formats::ColKind::Solid, formats::shape::floor(-20, 60, 0));
        // The mesh actors among them: the fish bonuses and the block.
        for (int type : {62, 63, 44})
        {
            formats::ModelSpec model(gameModelNames()(type));
            model.clip("idle", 1000).clip("walk", 1000);
            files.models.push_back(model);
        }
        files.level.entry.waypoint(0, {0, 0, 0}).kindIs(WP_PLAYER).withParams({0, 1}).link(1);
        files.level.entry.waypoint(1, {0, 50, 0}).kindIs(WP_PLAYER);
    }

    //! For each type a mesh model: a 1 x 1 x 1 box standing on its origin,
    //! with the clips "idle", "walk" and "turn" of 300 ms.
    void addBoxModels(std::initializer_list<int> types)
    {
        for (int type : types)
        {
            formats::ModelSpec m(gameModelNames()(type));
            m.boxLo = {-0.5f, -0.5f, 0.0f};
            m.boxHi = {0.5f, 0.5f, 1.0f};
            m.scopeBone = "";
            for (const char* c : {"idle", "walk", "turn"})
                m.clip(c, 300);
            files.models.push_back(m);
        }
    }

    formats::LevelWaypoint& waypoint(int16_t id, std::array<float, 3> pos, int16_t kind)
    {
        return files.level.entry.waypoint(id, pos).kindIs(kind);
    }

    //! Loads and restarts the level; false when it cannot.
    bool load()
    {
        bench.reset(new LevelContext(files, atLevel(index)));
        if (!bench->ok())
            return false;
        // Every bank: one 50 x 50 pixel picture, x -25..25 and y -50..0 (1
        // unit wide, standing on its origin), and `anims` animations.
        formats::SpriteBank bank;
        bank.modules = {{0, 0, 4, 4}};
        formats::SpriteAFrame frame;
        frame.frame = static_cast<uint8_t>(bank.addFrame({formats::SpriteFModule()}, -25, -50, 50, 50));
        for (int a = 0; a < anims; ++a)
            bank.addAnim({frame, frame});
        if (!formats::writeSpriteLibrary(bench->folder() + "/spriteslib.bar",
                                         std::vector<formats::Bytes>(SPRITE_TABLE_SIZE, formats::buildSpriteBank(bank))))
            return false;
        if (!bench->loadLevel())
            return false;
        boy = dynamic_cast<CBoy*>(bench->level().m_pPlayer);
        if (!boy)
            return false;
        bench->level().Restart(false);
        // Standing on the floor at his start (no appearance).
        placePlayer(irr::core::vector3df(0, 0, 0));
        bench->effects().Reset();
        SoundRecorder::clear();
        return true;
    }

    CLevel& level() { return bench->level(); }
    SpecialFXManager& fx() { return bench->effects(); }

    //! The first actor of way point id as T.
    template <class T>
    T* actor(int id)
    {
        return level().FindObjAs<T>(level().GetObjUidOnWaypiont(id));
    }

    //! One frame of dt ms for the actors given (the player stands), each
    //! with the frame step written first, on the bench's clocks; the due
    //! delayed messages are delivered first, as the level's frame does.
    void step(const std::vector<CDynamicObject*>& actors, unsigned int dt)
    {
        bench->onUpdate = [this, &actors](unsigned int ms) {
            level().SendDelayedMessages();
            for (CDynamicObject* a : actors)
            {
                a->m_Step = static_cast<float>(ms) / 1000.0f;
                a->Update(static_cast<long>(ms));
            }
        };
        bench->frame(dt);
        bench->onUpdate = nullptr;
    }
    void steps(const std::vector<CDynamicObject*>& actors, int count, unsigned int dt)
    {
        for (int i = 0; i < count; ++i)
            step(actors, dt);
    }
    //! Frames through the level's own update.
    void run(int count, unsigned int dt)
    {
        bench->onUpdate = [this](unsigned int ms) { level().Update(static_cast<long>(ms)); };
        bench->frames(count, dt);
        bench->onUpdate = nullptr;
    }

    //! The player moved to p (his box with him).
    void placePlayer(const irr::core::vector3df& p)
    {
        boy->m_Pos = boy->m_LastPos = p;
        boy->UpdateBBox();
    }

    formats::LevelFiles files;
    int index;
    //! Animations of two frames in every sprite bank.
    int anims = 1;
    std::unique_ptr<LevelContext> bench;
    CBoy* boy = nullptr;
};

} // namespace testing
} // namespace velmora

#endif
