/*
 * Routes a level number to the factory for its player.
 */
#include "LevelPlayer.h"

namespace velmora
{
namespace testing
{
std::unique_ptr<LevelPlayer> playerFor(int level)
{
    switch (level)
    {
    case 3:
    case 7:
    case 11: return earlyBossPlayer(level);
    // Keep in step with lateBossPlayer's own switch, which returns null for other numbers.
    case 15:
    case 19:
    case 25: return lateBossPlayer(level);
    default: return ordinaryLevelPlayer(level);
    }
}
} // namespace testing
} // namespace velmora
