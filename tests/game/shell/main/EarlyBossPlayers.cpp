// The players of the first three boss levels: each frame they look at the
// boy and the boss and hold or let go of the arrows, jump and attack.
#include "LevelPlayer.h"

#include <cmath>
#include <map>

#include <SDL/SDL.h>

#include "CBossBee.h"
#include "CBossBeeBullet.h"
#include "CBossFlower.h"
#include "CBossOctopus.h"
#include "CBoy.h"
#include "CDandelionSeed.h"
#include "CMob.h"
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
//! The keys a player holds, pressed and let go only when they change.
class Hands
{
public:
    ~Hands() { letGo(); }

    void hold(SDLKey key, bool down)
    {
        bool& held = Held[key];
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
    //! Pressed one frame, let go the next.
    void tap(SDLKey key) { hold(key, !Held[key]); }
    void letGo()
    {
        for (auto& k : Held)
            hold(k.first, false);
    }

private:
    std::map<SDLKey, bool> Held;
};

//! The boy stands after his arrival by this frame.
const int k_arrived = 90;

//! A player of one boss: plays once the boy stands and while the boss
//! (the first actor of its way-point kind) fights; lets go of every key
//! otherwise.
template <class Boss, int Kind, int Dying> class BossPlayer : public LevelPlayer
{
public:
    void frame(int n, CMainGame* game) override
    {
        CLevel* level = game->m_pLevel;
        CBoy* boy = dynamic_cast<CBoy*>(level ? level->m_pPlayer : nullptr);
        Boss* boss = dynamic_cast<Boss*>(firstOfKind(level, Kind));
        if (!boy || !boss || n < k_arrived || boss->m_State >= Dying)
            Keys.letGo();
        else
            play(level, *boy, *boss);
    }

protected:
    virtual void play(CLevel* level, const CBoy& boy, Boss& boss) = 0;
    Hands Keys;
};

//! The level's actors of class Shot for which flying holds.
template <class Shot, class Flying> int inFlight(CLevel* level, Flying flying)
{
    int n = 0;
    for (irr::u32 i = 0; level && i < level->m_Actors.size(); ++i)
    {
        const CDynamicObject* a = level->m_Actors[i];
        if (dynamic_cast<const Shot*>(a) && flying(*a))
            ++n;
    }
    return n;
}

//! Level 3: while the flower spits he steps to his other waiting spot at
//! each new seed (each flies at where he stood); when it rests tired (its
//! fire out) he walks up to it and strikes until it stirs, then goes back.
class FlowerPlayer : public BossPlayer<CBossFlower, WP_BOSS_FLOWER, CBossFlower::STATE_DYING>
{
protected:
    void play(CLevel* level, const CBoy& boy, CBossFlower& flower) override
    {
        const float y = boy.m_Pos.Y;
        if (flower.m_State == CBossFlower::STATE_TIRED)
        {
            // Before the stem, facing it, strike after strike.
            const float spot = flower.m_Pos.Y - Reach;
            Keys.walkTo(y, spot);
            if (std::fabs(y - spot) < 0.6f)
                Keys.tap(SDLK_x);
            return;
        }
        Keys.hold(SDLK_x, false);
        const int seeds =
            inFlight<CDandelionSeed>(level, [](const CDynamicObject& a) { return a.m_bVisible && a.m_State < 4; });
        if (seeds > Seeds)
            Near = !Near;
        Seeds = seeds;
        Keys.walkTo(y, Near ? NearRest : FarRest);
    }

private:
    int Seeds = 0;
    bool Near = false;
    //! Where he waits, and how far before the flower he strikes from.
    const float FarRest = 5.0f, NearRest = 7.0f, Reach = 2.8f;
};

//! The nearest shown mob ahead of the boy (along +y) within reach, or null.
CDynamicObject* mobAhead(CLevel* level, const CBoy& boy, float reach)
{
    CDynamicObject* nearest = nullptr;
    for (irr::u32 i = 0; level && i < level->m_Actors.size(); ++i)
    {
        CDynamicObject* a = level->m_Actors[i];
        const float ahead = a->m_Pos.Y - boy.m_Pos.Y;
        if (dynamic_cast<CMob*>(a) && a->m_bVisible && a->m_State != ACTOR_STATE_HIDDEN && ahead > -0.3f &&
            ahead < reach && (!nearest || a->m_Pos.Y < nearest->m_Pos.Y))
            nearest = a;
    }
    return nearest;
}

//! Level 7: waits before the tentacles' sweep and the ink's row, strikes
//! the mobs the octopus throws as they walk up; when it rests tied and
//! solid, runs at it, jumps over it and drops on it hip first (down in the
//! air), then goes back.
class OctopusPlayer : public BossPlayer<CBossOctopus, WP_BOSS_OCTOPUS, CBossOctopus::STATE_DYING>
{
protected:
    void play(CLevel* level, const CBoy& boy, CBossOctopus& octopus) override
    {
        const float y = boy.m_Pos.Y, z = boy.m_Pos.Z;
        const bool grounded = z < 0.05f;
        if (octopus.m_State == CBossOctopus::STATE_TIED && octopus.m_bActive)
        {
            const float top = octopus.GetBox().MaxEdge.Z;
            const float dy = octopus.m_Pos.Y - y;
            if (grounded)
            {
                // A run at it and the jump a few steps before, so that he
                // clears its side on the way up.
                Keys.hold(SDLK_DOWN, false);
                Keys.walkTo(y, octopus.m_Pos.Y);
                Keys.hold(SDLK_SPACE, dy > 0.0f && dy < TakeOff);
                return;
            }
            // Over it: down, the drop hip first.
            Keys.hold(SDLK_SPACE, false);
            const bool over = std::fabs(dy) < 0.3f && z > top + 0.2f;
            if (over)
                Keys.stand();
            else
                Keys.walkTo(y, octopus.m_Pos.Y, 0.1f);
            Keys.hold(SDLK_DOWN, over);
            return;
        }
        Keys.hold(SDLK_SPACE, false);
        Keys.hold(SDLK_DOWN, false);
        if (mobAhead(level, boy, Reach))
        {
            // Turned towards it, a strike.
            Keys.walkTo(y, y + 1.0f);
            Keys.tap(SDLK_x);
            return;
        }
        Keys.hold(SDLK_x, false);
        Keys.walkTo(y, Rest);
    }

private:
    const float Rest = 4.0f, Reach = 2.0f, TakeOff = 3.3f;
};

//! Level 11: waits near the bee while she has no shot out and backs away
//! from each volley (a shot sticks where he stood); keeps a step or two from
//! her while she hovers over him, turns to her as she dives and strikes her
//! at the bottom; while she reels from a hit, runs past the end of the
//! flight she then makes at him.
class BeePlayer : public BossPlayer<CBossBee, WP_BOSS_BEE, CBossBee::STATE_DYING>
{
protected:
    void play(CLevel* level, const CBoy& boy, CBossBee& bee) override
    {
        const float y = boy.m_Pos.Y;
        const float dy = bee.m_Pos.Y - y, height = bee.m_Pos.Z - boy.m_Pos.Z;
        switch (bee.m_State)
        {
        case CBossBee::STATE_HOVER:
        {
            // Away from her, under her to the other side when the lane ends.
            float away = dy > 0.0f ? -1.0f : 1.0f;
            const float target = bee.m_Pos.Y + away * Keep;
            if (target < LaneFrom || target > LaneTo)
                away = -away;
            Keys.hold(SDLK_x, false);
            Keys.walkTo(y, bee.m_Pos.Y + away * Keep, 0.3f);
            return;
        }
        case CBossBee::STATE_DIVE:
        case CBossBee::STATE_RISE:
        {
            const bool facing = (dy > 0.0f) == (boy.m_FaceDir.Y > 0.0f);
            if (std::fabs(dy) > Reach)
                Keys.walkTo(y, bee.m_Pos.Y - (dy > 0.0f ? 1.3f : -1.3f), 0.2f);
            else if (!facing)
                Keys.walkTo(y, bee.m_Pos.Y);
            else
            {
                Keys.stand();
                if (height < 2.0f)
                    Keys.tap(SDLK_x);
            }
            return;
        }
        case CBossBee::STATE_HURT:
        case CBossBee::STATE_REGROUP:
            // Past point 1, where her flight back ends.
            Keys.hold(SDLK_x, false);
            Keys.walkTo(y, LaneTo - 0.7f, 0.2f);
            return;
        default:
        {
            Keys.hold(SDLK_x, false);
            const bool shots =
                inFlight<CBossBeeBullet>(level, [](const CDynamicObject& a) { return a.m_State == 1; }) > 0;
            Keys.walkTo(y, shots ? FarRest : NearRest, 0.2f);
        }
        }
    }

private:
    const float FarRest = 6.5f, NearRest = 10.0f, Reach = 2.0f, Keep = 1.8f;
    //! The lane's ends.
    const float LaneFrom = 5.0f, LaneTo = 17.0f;
};
} // namespace

std::unique_ptr<LevelPlayer> earlyBossPlayer(int level)
{
    switch (level)
    {
    case 3: return std::make_unique<FlowerPlayer>();
    case 7: return std::make_unique<OctopusPlayer>();
    case 11: return std::make_unique<BeePlayer>();
    default: return nullptr;
    }
}
} // namespace testing
} // namespace velmora
