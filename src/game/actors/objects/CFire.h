#ifndef VELMORA_C_FIRE_H
#define VELMORA_C_FIRE_H

// A torch or brazier: a flame that flares up, burns, dies down and stays
// out in a fixed rhythm, or that burns while a linked flower boss hurts to
// touch. The flame hurts the player who comes into it and crackles while he
// is near. Its times are the system clock's.

#include <cstdint>

#include "CDynamicObject.h"

class CBossFlower;

namespace irr
{
namespace scene
{
class IBillboardSceneNode;
}
} // namespace irr

class CFire : public CDynamicObject
{
public:
    enum
    {
        FIRE_INIT = 0,
        FIRE_FLARE_UP = 1,
        FIRE_BURN = 2,
        FIRE_DIE_DOWN = 3,
        FIRE_OUT = 4
    };

    //! Style 1: type 50, flame height 1.14; every other style 1.5. The
    //! torch sound preloaded.
    CFire(int typeId, int offTime, int burnTime, int style);

    //! A flower-boss link gives the boss's way point, a path point the facing.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The hurt test, the state step (below), then the base update.
    void Update(long dt) override;
    //! The base restart; makes the flame billboard the first time.
    void ReInit() override;
    //! The fire takes no message.
    void OnMessage(MsgObject* msg) override;

    //! The next flame picture every 100 ms, and the crackle near the player.
    void UpdateFireImage();

    int32_t m_FlameFrame = 0;
    float m_FlameGrow = 0.0f;
    int64_t m_FlameFrameTime = -1;
    int64_t m_PhaseStart = -1;
    irr::core::vector3df m_FlameOffset;
    int32_t m_FireStyle;
    //! ms at full size; 0 never lights unless linked to the boss.
    int32_t m_BurnTime;
    //! ms out; 0 burns for ever once lit.
    int32_t m_OffTime;
    int32_t m_FireTimer = 0;
    //! The hot point: the position + (0, 0, 1.417).
    irr::core::vector3df m_FirePoint;
    //! Way-point id of the linked flower boss; -1 none.
    int32_t m_BossLinkId = -1;
    //! That boss; null when the link finds no flower boss (a timed fire).
    CBossFlower* m_pBossLink = nullptr;
    float m_FlameHeight;
    //! The flame, a child of the root node (the scene owns it); null until
    //! the first ReInit, or when no billboard could be made.
    irr::scene::IBillboardSceneNode* m_pFlameNode = nullptr;

private:
    //! The flame at m_FlameHeight + grow x 0.66, 2 x grow wide and high.
    void PlaceFlame();
    //! Starts flaring up now.
    void Light(int64_t now);
    //! Starts dying down now.
    void PutOut(int64_t now);
};

#endif
