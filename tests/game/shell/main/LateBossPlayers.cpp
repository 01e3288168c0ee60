#include "LevelPlayer.h"

namespace velmora
{
namespace testing
{
std::unique_ptr<LevelPlayer> lateBossPlayer(int)
{
    return nullptr;
}
} // namespace testing
} // namespace velmora
