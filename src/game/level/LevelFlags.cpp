/*
 * Assigns the shared flag outright, so repeated calls change nothing more.
 */
#include "LevelFlags.h"

#include "CLevel.h"

void ResetLevelFlags()
{
    _is_can_pause = true;
}
