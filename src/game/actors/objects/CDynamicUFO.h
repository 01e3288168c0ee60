#ifndef VELMORA_C_DYNAMIC_UFO_H
#define VELMORA_C_DYNAMIC_UFO_H

// A small flying saucer that flies along a path and can be ridden like a
// platform. Every few seconds it charges and shines a light beam down; a
// player caught in the beam under it is turned into one of his two
// flying-saucer forms.

#include "CDynamicObject.h"

class CDynamicUFO : public CDynamicObject
{
public:
    //! ufoForm is the value MSG_UFO_FORM carries; speedPercent 0 means 1 u/s.
    CDynamicUFO(int typeId, int ufoForm, int speedPercent);
    ~CDynamicUFO() override;

    void Update(long dt) override;
    //! Path from the chain of the way point's first link, facing from it
    //! (or from link 1).
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_TOUCH from the player standing on it carries him once per frame.
    void OnMessage(MsgObject* msg) override;
    //! Shows the beam ("Plane02") down to the ground or a platform below,
    //! or shrinks it back when off.
    void SetLightHeight(bool on);

    bool m_bCarried;
    int32_t m_UfoForm;
    int32_t m_UfoTimer;
    //! At most 10.
    float m_BeamLength;

private:
    void SendCarryOnce();
};

#endif
