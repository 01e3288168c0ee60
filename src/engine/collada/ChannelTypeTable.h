#ifndef VELMORA_CHANNEL_TYPE_TABLE_H
#define VELMORA_CHANNEL_TYPE_TABLE_H

// The channel-type table: for channel types 1 to 45, the shared track
// evaluator that serves the type (none for the types without one).

#include "irrTypes.h"

namespace irr
{
namespace collada
{

class IAnimationTrackEx;

enum
{
    //! Entries of the table: types 1 .. CHANNEL_TYPE_TABLE_SIZE.
    CHANNEL_TYPE_TABLE_SIZE = 45
};

//! Whether the table has an evaluator for the channel type.
bool hasChannelTypeEvaluator(s32 type);

//! The table's evaluator for the channel type; null for types without one.
IAnimationTrackEx* getChannelTypeEvaluator(s32 type);

} // namespace collada
} // namespace irr

#endif
