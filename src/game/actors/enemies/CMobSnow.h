#ifndef VELMORA_C_MOB_SNOW_H
#define VELMORA_C_MOB_SNOW_H

// The yeti: it paces on the spot, turns around every 2250 ms and throws
// snowballs from the level's pool at a player ahead of it at about its
// height. A kicked snowball turns it into a snowman (model 85 with
// "snow_man.tga") for 3000 ms and the "shake" clip; it can ride a platform.

#include "CEnemy.h"
#include "aabbox3d.h"

namespace irr
{
namespace scene
{
class ISceneNode;
class ITimelineController;
} // namespace scene
namespace video
{
class ITexture;
}
} // namespace irr

class CMobSnow : public CEnemy
{
public:
    enum
    {
        SNOW_MESH_YETI = 0,
        SNOW_MESH_SNOWMAN = 1
    };

    //! Preloads the throw sound.
    explicit CMobSnow(int typeId);
    //! Back to the yeti's model; the snowman's model and texture released.
    ~CMobSnow() override;

    void Update(long dt) override;
    //! The first platform link is the host; then the enemies' path.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The enemies' start; the first time the two models are set up; the yeti.
    void ReInit() override;
    //! Marks a hidden yeti for re-initialisation.
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;

    //! Takes a snowball from the pool into its hands (state 100); none free
    //! leaves it empty-handed.
    void SpawnSnowBall();
    //! Throws the held ball along the facing at 3.5 units/s and lets go of it.
    void ThrowSnowBall();
    //! 0 the yeti's model, 1 the snowman's, hung under the level's root.
    void SetSnowMeshType(int t);

    int32_t m_ThrowTime;
    CDynamicObject* m_pSnowBall;
    irr::scene::ISceneNode* m_pSnowMeshNode[2];
    irr::scene::ISceneNode* m_pSnowRootNode[2];
    irr::scene::ITimelineController* m_pSnowTimeline[2];
    irr::video::ITexture* m_pSnowTexture[2];
    irr::core::aabbox3df m_SnowModelBox[2];
    int32_t m_SnowMeshType;
    bool m_bSnowMeshReady;

private:
    //! Entry 0 from the current model, entry 1 loaded (model 85).
    void SetUpMeshes();
    //! The model of entry t becomes the actor's; hung under the level's
    //! root when attach is set.
    void UseMesh(int t, bool attach);
    //! The held ball (state 100) is cancelled and let go.
    void DropHeldBall();
    //! The ball in the hands: between the two hand bones.
    void PlaceHeldBall();
    //! Dies: state 8, the hit effect, "dead".
    void Die();
    //! The host platform of way point m_HostId, or null.
    CDynamicObject* FindHost();
};

#endif
