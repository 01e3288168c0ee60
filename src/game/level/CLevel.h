#ifndef VELMORA_C_LEVEL_H
#define VELMORA_C_LEVEL_H

// The running level. It owns the actors of the level, finds them by UID and
// by way-point id, lends pooled projectiles and routes the messages between
// actors. Stand-in for the rest: it holds what the game shell reads and
// writes and loads nothing.

#include "CCameraControl.h"
#include "MsgObject.h"
#include "irrArray.h"
#include "irrList.h"

class CDynamicObject;
class Scene3d;

//! The in-game menu may open (game-wide flag, one byte).
extern bool _is_can_pause;

class CLevel
{
public:
    CLevel();
    ~CLevel();

    //! One loading step: 1 when the level is ready, 0 while loading, -1
    //! when the level cannot be loaded. Stand-in: applies the record's
    //! check-point rule, starts the UIDs at 0, takes lives and diamonds from
    //! the record and is done at once.
    int DoLoad();
    //! Restarts the loaded level: pending messages dropped, game clock 0,
    //! frame time stamp now, every actor back to its start (ReInit), pad 0
    //! reset. Stand-in: there is nothing else to restart.
    void Restart(bool atCheckPoint);
    //! Frees the level: its pending messages, its actors, the UID table and
    //! the bullet pool. Stand-in: there is nothing else to free.
    void ClearLevel();

    //! World of the current level: level / 4 up to level 19, 5 for 20-25,
    //! 0 above.
    int GetCurWorld() const;
    //! Stage of the current level: level % 4 up to level 19, level - 20 above.
    int GetCurLevel() const;
    //! The level ends with a boss: levels up to 19 with level % 4 == 3, and 25.
    bool IsBossLevel() const;
    //! Ends the level as won; with show the HUD's result screen opens.
    //! Stand-in: the boss-dead flag is cleared and the result screen opened;
    //! the record's results and the save come with the level's lifecycle.
    void SaveShowResult(bool show);

    // ---- Actors by UID and way point ----

    enum
    {
        //! UIDs a level can hold: actors, game triggers and pooled bullets.
        UID_TABLE_SIZE = 1000
    };

    //! Gives the actor the next UID and the kind, appends it to m_Actors and
    //! maps the UID to it. A UID beyond the table is refused: the actor is
    //! deleted, nothing changes, one line says so, and the answer is false.
    //! A null actor registers nothing (false).
    bool AddActor(CDynamicObject* actor, int kind);
    //! The actor of a UID handed out in this level, or null.
    CDynamicObject* FindObj(int uid);
    //! The UID of the first actor made from way point wpId, or -1.
    int GetObjUidOnWaypiont(int wpId);
    //! Takes the first free pool slot of the bullet kind: its UID (range
    //! class 2 for the bullet), or -1 when none is free.
    int GetFreeBullet(int kind);
    //! Gives a pooled bullet back: parked at k_magic, range class 0, its slot
    //! free. A UID of no actor changes nothing.
    void SetBulletFree(int uid);

    // ---- Messages ----

    //! Into the receiver's inbox when due, else a copy is kept; a message to
    //! no actor is dropped.
    void RouteMessage(MsgObject* msg);
    //! Delivers every kept message that is due, in the order of storing.
    void SendDelayedMessages();
    //! Keeps a copy until it is due.
    void StoreDelayedMessage(MsgObject* msg);
    void ClearDelayedMessages();

    int m_nLevel;      //!< 0-25 levels, 26 ending, 27 opening, 100 after the ending; -1 none
    int m_nLoadStep;   //!< DoLoad calls made for this level; 0 = start
    int m_nMobCount;   //!< reset by the shell when a level starts
    Scene3d* m_pScene; //!< set by start-up
    //! The player (one of m_Actors); null until he is made.
    CDynamicObject* m_pPlayer = nullptr;
    CCameraControl m_Camera;
    int m_nLives;
    int m_nDiamonds;
    int m_nLevelMask;  //!< special items collected in this run (bits 0-2)

    //! Messages not yet due, in the order of storing.
    irr::core::list<MsgObject> m_DelayedMsgs;
    //! Every actor of the level in creation order; the level owns them.
    irr::core::array<CDynamicObject*> m_Actors;
    //! The actors that run this frame (the player is never among them).
    irr::core::array<CDynamicObject*> m_ActiveList;
    //! UID to index in m_Actors (UID_TABLE_SIZE entries, -1 for none); made
    //! by the first registration.
    int* m_pUidIndex = nullptr;
    //! The bullet pool: UID (-1 when the bullet could not be made), in use
    //! and bullet kind of each slot.
    int* m_pBulletUids = nullptr;
    bool* m_pBulletUsed = nullptr;
    int* m_pBulletKinds = nullptr;
    int m_nBulletCount = 0;
    //! The cut-scene's current action has finished / the next one may start.
    bool m_bActionDone = false;
    bool m_bAdvance = false;
    //! A cut-scene runs (the player's pause rule reads it).
    bool m_bInCutScene = false;
    //! A touch asked for the next dialogue page (set by the HUD).
    bool m_bDialogueTouch = false;
    //! The player asked to skip the cut-scene (set by the HUD).
    bool m_bSkipRequest = false;
    //! A skip ended the cut-scene.
    bool m_bSkipped = false;
    //! Wait left in ms (also the skip delay).
    int m_nWaitTime = 0;
    //! Draw the 2D background behind the scene.
    bool m_bShowBackground = true;
    //! The player may fire the cannon he sits in.
    bool m_bCanFireCannon = true;

    //! The next UID; 0 at the start of every level load.
    int m_Uid = 0;

private:
    //! Deletes every actor and frees the UID table and the bullet pool.
    void ClearObjects();

    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;
};

#endif
