#include "LevelPlayer.h"

namespace velmora
{
namespace testing
{
std::unique_ptr<LevelPlayer> earlyBossPlayer(int)
{
    return nullptr;
}
} // namespace testing
} // namespace velmora
