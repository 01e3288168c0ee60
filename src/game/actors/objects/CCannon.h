#ifndef VELMORA_C_CANNON_H
#define VELMORA_C_CANNON_H

// A cannon the player climbs into by walking up to it. Inside, the barrel
// swings between 15 and 60 degrees; when he presses attack it fires and
// launches him along the barrel. Spent until the level restarts. Its muzzle
// flash is timed by the system clock.

#include <cstdint>

#include "CDynamicObject.h"

namespace irr
{
namespace scene
{
class ISceneNode;
}
} // namespace irr

class CCannon : public CDynamicObject
{
public:
    enum
    {
        CANNON_INIT = 0,
        CANNON_READY = 1,
        CANNON_LOADED = 2,
        CANNON_FIRING = 3,
        CANNON_SPENT = 4
    };

    //! Lowest and highest barrel angles (radians) and the swing speed (rad/s).
    static const float k_minAngle;
    static const float k_maxAngle;
    static const float k_swingSpeed;

    //! Ready (state 1), range class 3.
    explicit CCannon(int typeId);

    //! The state step (below), the inbox, the clip and the box; the cannon
    //! neither moves nor turns but by SetCannonRotate.
    void Update(long dt) override;
    //! MSG_CANNON_FIRE: fires.
    void OnMessage(MsgObject* msg) override;

    //! The root node faces away along the facing and the barrel is raised
    //! by angle.
    void SetCannonRotate(float angle);

    float m_CannonAngle;
    //! -1 raises the barrel, 1 lowers it, 0 still.
    int32_t m_SwingDir = 0;
    //! System time (ms) of the first update after the fire order; never
    //! cleared, so a later shot flashes at once.
    int64_t m_FireStartTime = -1;

private:
    //! The model's "Plane01" node shown or hidden (nothing without it).
    void ShowPlane(bool on);
    //! The muzzle flash along the barrel, when the short impact flash is idle.
    void MuzzleFlash();
};

#endif
