#include "ChannelTypeTable.h"

namespace irr
{
namespace collada
{

// Stand-in until the track evaluators exist: it knows which types have an
// entry, and every entry is still null.

bool hasChannelTypeEvaluator(s32 type)
{
    if (type < 1 || type > CHANNEL_TYPE_TABLE_SIZE)
        return false;
    switch (type)
    {
    case 6: case 7: case 8:
    case 11: case 12: case 13: case 14:
    case 18:
    case 20: case 21: case 22:
    case 26:
        return false;
    default:
        return true;
    }
}

IAnimationTrackEx* getChannelTypeEvaluator(s32) { return 0; }

} // namespace collada
} // namespace irr
