#ifndef VELMORA_C_CLOUD_H
#define VELMORA_C_CLOUD_H

// A cloud platform (a sprite actor): it vanishes a while after the player
// has landed on it, makes up to eight linked clouds appear when first stood
// on, and comes back 3000 ms after vanishing when it was there at the start.

#include <cstdint>

#include "CDynamicObject.h"

class CCloud : public CDynamicObject
{
public:
    enum
    {
        //! Room for linked cloud way-point ids.
        CLOUD_LINKS = 8
    };
    enum
    {
        CLOUD_STATE_INIT = 0,
        CLOUD_STATE_SOLID = 1,
        CLOUD_STATE_VANISH = 2,
        CLOUD_STATE_GONE = 3
    };

    //! enable: there from the start (and back after vanishing); vanishDelay
    //! ms from the landing to the vanishing, 1500 for 0.
    CCloud(int typeId, bool enable, int vanishDelay);
    ~CCloud() override;

    void Update(long dt) override;
    //! Linked clouds (eight at most; more are left out with one line), the
    //! facing toward a path-point link.
    void InitializePathList(WAYPOINT* wp, CGameResource* res, bool once) override;
    //! MSG_TOUCH of the player landing, MSG_APPEAR.
    void OnMessage(MsgObject* msg) override;

    //! Way-point ids of the linked clouds (CLOUD_LINKS entries), -1 for none.
    int32_t* m_LinkedClouds;
    //! ms since the player landed on it.
    int32_t m_VanishTimer;
    //! ms from the landing to the vanishing.
    int32_t m_VanishDelay;
    //! The player has landed on it.
    bool m_bCloudStoodOn;
    //! ms since it vanished.
    int32_t m_RespawnTimer;

private:
    //! Whether the sprite loops the gone cloud's outline already.
    bool PlaysOutline() const;

    CCloud(const CCloud&) = delete;
    CCloud& operator=(const CCloud&) = delete;
};

#endif
