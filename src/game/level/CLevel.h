#ifndef VELMORA_C_LEVEL_H
#define VELMORA_C_LEVEL_H

// The running level. Stand-in: it holds what the game shell reads and
// writes, loads nothing and owns no actors.

#include "CCameraControl.h"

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
    //! check-point rule, takes lives and diamonds from the record and is done
    //! at once.
    int DoLoad();
    //! Restarts the loaded level: game clock 0, frame time stamp now, pad 0
    //! reset. Stand-in: there is nothing else to restart.
    void Restart(bool atCheckPoint);
    //! Frees the level. Stand-in: there is nothing to free.
    void ClearLevel();

    //! World of the current level: level / 4 up to level 19, 5 for 20-25,
    //! 0 above.
    int GetCurWorld() const;
    //! Stage of the current level: level % 4 up to level 19, level - 20 above.
    int GetCurLevel() const;

    int m_nLevel;      //!< 0-25 levels, 26 ending, 27 opening, 100 after the ending; -1 none
    int m_nLoadStep;   //!< DoLoad calls made for this level; 0 = start
    int m_nMobCount;   //!< reset by the shell when a level starts
    Scene3d* m_pScene; //!< set by start-up
    CCameraControl m_Camera;
    int m_nLives;
    int m_nDiamonds;
    int m_nLevelMask;  //!< special items collected in this run (bits 0-2)

private:
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;
};

#endif
