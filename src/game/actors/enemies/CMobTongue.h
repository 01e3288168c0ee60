#ifndef VELMORA_C_MOB_TONGUE_H
#define VELMORA_C_MOB_TONGUE_H

// A creature that rhythmically blows out its tongue (the actor of the next
// UID, which always carries the creature's state number). A player standing
// on the blowing tongue blocks it: it suffocates for 3 seconds showing
// "NO_4.tga". Its body hurts on contact; it can be stomped or hit (an
// ordinary hit leaves a stone).

#include "CEnemy.h"

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

class CTongue;

class CMobTongue : public CEnemy
{
public:
    //! blowDuration in ms, 0 meaning 3000. Fetches the suffocation texture.
    CMobTongue(int typeId, int blowDuration);
    //! Removes the suffocation texture from the driver (another tongue mob
    //! may have removed it already: that is harmless).
    ~CMobTongue() override;

    void Update(long dt) override;
    //! No path: a platform link is its host, a path-point link its facing.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! Only marks a hidden mob for re-initialisation.
    void ReUpdate() override;
    void OnMessage(MsgObject* msg) override;
    //! The state of the mob and of its tongue.
    void SetState(int state) override;
    //! The clip on the mob and on its tongue.
    void PlayAnim(const char* name, bool loop);

    int32_t m_BlowDuration;
    int32_t m_TongueTime;
    int32_t m_TongueUid;
    //! Its tongue; null when the next UID holds none.
    CTongue* m_pTongue;
    irr::video::ITexture* m_pSuffocateTexture;
    //! The mesh texture the suffocation texture replaced.
    irr::video::ITexture* m_pSavedTexture;

private:
    //! Puts the saved texture back if the suffocation texture is showing.
    void RestoreTexture();
    //! Dies by a stomp or a hit: state 6 with its tongue, the texture back.
    void Die(const char* clip);
};

#endif
