#ifndef VELMORA_E_CULLING_TYPES_H
#define VELMORA_E_CULLING_TYPES_H

#include "irrTypes.h"

namespace irr
{
namespace scene
{

//! How the scene manager culls a node against the active camera.
enum E_CULLING_TYPE : s32
{
    EAC_OFF = 0,
    EAC_BOX = 1,
    EAC_FRUSTUM_BOX = 2,
    EAC_FRUSTUM_SPHERE = 3
};

//! Attribute names of the culling types, null-terminated.
const c8* const AutomaticCullingNames[] = {"false", "box", "frustum_box", "frustum_sphere", 0};

} // namespace scene
} // namespace irr

#endif
