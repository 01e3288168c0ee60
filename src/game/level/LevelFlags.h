#ifndef VELMORA_LEVEL_FLAGS_H
#define VELMORA_LEVEL_FLAGS_H

// The level's game-wide one-byte flags: _is_can_pause (declared with the
// level, CLevel.h), set at program start.

//! Every level flag back to its value at program start (for tests).
void ResetLevelFlags();

#endif
