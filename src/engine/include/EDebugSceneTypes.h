#ifndef VELMORA_E_DEBUG_SCENE_TYPES_H
#define VELMORA_E_DEBUG_SCENE_TYPES_H

namespace irr
{
namespace scene
{

//! Bits of a node's debug-data word.
enum E_DEBUG_SCENE_TYPE
{
    EDS_OFF = 0,
    EDS_BBOX = 1
};

} // namespace scene
} // namespace irr

#endif
