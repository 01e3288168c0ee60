#ifndef VELMORA_C_GUIDE_POST_H
#define VELMORA_C_GUIDE_POST_H

// A sign post facing along its first link, turned a quarter turn either way
// about its cross axis by two option bits of its way point. It never moves.

#include <cstdint>

#include "CDynamicObject.h"

class CGuidePost : public CDynamicObject
{
public:
    enum
    {
        POST_INIT = 0,
        POST_STAND = 1
    };

    explicit CGuidePost(int typeId);
    ~CGuidePost() override;

    //! The base path set-up from wp's first link; then the tilt: 1 for
    //! option bit 0, else -1 for bit 1, else 0.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! The inbox and the rotation, every update; no base update.
    void Update(long dt) override;

    //! Quarter turns about the cross axis: 1, -1 or 0.
    int32_t m_Tilt = 0;
};

#endif
