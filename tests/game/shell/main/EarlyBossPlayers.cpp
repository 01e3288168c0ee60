// The players of the first three boss levels: each frame they look at the
// boy and the boss and hold or let go of the arrows, jump and attack.
#include "LevelPlayer.h"

#include <cmath>

#include <SDL/SDL.h>

#include "CBossFlower.h"
#include "CBoy.h"
#include "CDandelionSeed.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "StoryRun.h"
#include "WaypointKinds.h"

namespace velmora
{
namespace testing
{
namespace
{
//! The first actor of a way-point kind, or null.
CDynamicObject* actorOfKind(CLevel* level, int kind)
{
    for (irr::u32 i = 0; level && i < level->m_Actors.size(); ++i)
        if (level->m_Actors[i]->m_Kind == kind)
            return level->m_Actors[i];
    return nullptr;
}

//! The keys a player holds, pressed and let go only when they change.
class Hands
{
public:
    ~Hands() { letGo(); }

    void hold(SDLKey key, bool down)
    {
        bool& held = key == SDLK_LEFT ? Left : key == SDLK_RIGHT ? Right : key == SDLK_SPACE ? Jump : Attack;
        if (held != down)
            storyKey(key, held = down);
    }
    //! Walks along the lane towards y (within `near`): the arrow that way.
    void walkTo(float from, float y, float near = 0.25f)
    {
        hold(SDLK_RIGHT, y > from + near);
        hold(SDLK_LEFT, y < from - near);
    }
    void stand() { walkTo(0.0f, 0.0f); }
    //! Attack for one frame, then let go (a press a frame at most).
    void tap(SDLKey key)
    {
        bool& held = key == SDLK_SPACE ? Jump : Attack;
        hold(key, !held);
    }
    void letGo()
    {
        for (SDLKey k : {SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_x})
            hold(k, false);
    }

private:
    bool Left = false, Right = false, Jump = false, Attack = false;
};

//! The boy stands after his arrival by this frame.
const int k_arrived = 90;

//! The flower's seeds in flight.
int seedsFlying(CLevel* level)
{
    int n = 0;
    for (irr::u32 i = 0; level && i < level->m_Actors.size(); ++i)
    {
        const CDynamicObject* a = level->m_Actors[i];
        if (dynamic_cast<const CDandelionSeed*>(a) && a->m_bVisible && a->m_State < 4)
            ++n;
    }
    return n;
}

//! Level 3: while the flower spits he steps to his other waiting spot at
//! each new seed (each flies at where he stood); when it rests tired (its
//! fire out) he walks up to it and strikes until it stirs, then goes back.
class FlowerPlayer : public LevelPlayer
{
public:
    void frame(int n, CMainGame* game) override
    {
        CLevel* level = game->m_pLevel;
        CBoy* boy = dynamic_cast<CBoy*>(level ? level->m_pPlayer : nullptr);
        CBossFlower* flower = dynamic_cast<CBossFlower*>(actorOfKind(level, WP_BOSS_FLOWER));
        if (!boy || !flower || n < k_arrived || flower->m_State >= CBossFlower::STATE_DYING)
        {
            Keys.letGo();
            return;
        }
        const float y = boy->m_Pos.Y;
        if (flower->m_State == CBossFlower::STATE_TIRED)
        {
            // In front of the stem, facing it, one strike every few frames.
            const float spot = flower->m_Pos.Y - Reach;
            Keys.walkTo(y, spot);
            if (std::fabs(y - spot) < 0.6f)
                Keys.tap(SDLK_x);
            return;
        }
        Keys.hold(SDLK_x, false);
        const int seeds = seedsFlying(level);
        if (seeds > Seeds)
            Near = !Near;
        Seeds = seeds;
        Keys.walkTo(y, Near ? NearRest : FarRest);
    }

private:
    Hands Keys;
    int Seeds = 0;
    bool Near = false;
    //! Where he waits, and how far before the flower he strikes from.
    const float FarRest = 3.0f, NearRest = 6.0f, Reach = 2.8f;
};
} // namespace

std::unique_ptr<LevelPlayer> earlyBossPlayer(int level)
{
    switch (level)
    {
    case 3: return std::make_unique<FlowerPlayer>();
    default: return nullptr;
    }
}
} // namespace testing
} // namespace velmora
