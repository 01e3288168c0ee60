#ifndef VELMORA_TESTS_LEVEL_PLAYER_H
#define VELMORA_TESTS_LEVEL_PLAYER_H

// A player's hands on one sample level: each frame in the level it looks at
// the game and presses or lets go of the desktop keys that hold the HUD's
// controls (arrows: the pad, Space or Z: jump, X: attack), nothing else.

#include <memory>

class CDynamicObject;
class CMainGame;

namespace velmora
{
namespace testing
{
class LevelPlayer
{
public:
    virtual ~LevelPlayer() = default;
    //! n counts the frames in the level from 1.
    virtual void frame(int n, CMainGame* game) = 0;
};

//! The players of the ordinary levels (0-25 without the boss levels).
std::unique_ptr<LevelPlayer> ordinaryLevelPlayer(int level);
//! Whether actors of that kind are mobs the player can beat: the walking
//! mobs, those that stand and shoot or spit, and the dandelion.
bool isBeatableMob(int kind);
//! Whether the actor is a small flying saucer (either form it gives).
bool isSaucer(const CDynamicObject* a);
//! The players of the boss levels 3, 7 and 11.
std::unique_ptr<LevelPlayer> earlyBossPlayer(int level);
//! The players of the boss levels 15, 19 and 25.
std::unique_ptr<LevelPlayer> lateBossPlayer(int level);
} // namespace testing
} // namespace velmora

#endif
