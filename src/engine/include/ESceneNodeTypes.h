#ifndef VELMORA_E_SCENE_NODE_TYPES_H
#define VELMORA_E_SCENE_NODE_TYPES_H

#include "irrTypes.h"

namespace irr
{
namespace scene
{

//! Type codes of scene nodes: four letters, the first in the lowest byte.
enum ESCENE_NODE_TYPE
{
    ESNT_SCENE_MANAGER = MAKE_IRR_ID('s', 'm', 'g', 'r'),
    ESNT_UNKNOWN = MAKE_IRR_ID('u', 'n', 'k', 'n'),
    ESNT_EMPTY = MAKE_IRR_ID('e', 'm', 't', 'y'),
    ESNT_LIGHT = MAKE_IRR_ID('l', 'g', 'h', 't'),
    ESNT_CAMERA = MAKE_IRR_ID('c', 'a', 'm', '_'),
    ESNT_CAMERA_TARGET_TRACKER = MAKE_IRR_ID('c', 'a', 'm', 'T'),
    ESNT_BILLBOARD = MAKE_IRR_ID('b', 'i', 'l', 'l'),
    ESNT_COLLADA_NODE = MAKE_IRR_ID('d', 'a', 'e', 'n'),
    ESNT_COLLADA_ROOT = MAKE_IRR_ID('d', 'a', 'e', 'r'),
    ESNT_COLLADA_FORCE = MAKE_IRR_ID('d', 'a', 'e', 'f'),
    ESNT_COLLADA_MESH = MAKE_IRR_ID('d', 'a', 'e', 'm'),
    ESNT_COLLADA_CAMERA = MAKE_IRR_ID('d', 'a', 'e', 'c'),
    ESNT_PARTICLE_SYSTEM = MAKE_IRR_ID('p', 't', 'c', 'l'),

    // Kinds of the stock library; no node of ours reports them.
    ESNT_ANIMATED_MESH = MAKE_IRR_ID('a', 'm', 's', 'h'),
    ESNT_CUBE = MAKE_IRR_ID('c', 'u', 'b', 'e'),
    ESNT_DUMMY_TRANSFORMATION = MAKE_IRR_ID('d', 'm', 'm', 'y'),
    ESNT_MESH = MAKE_IRR_ID('m', 'e', 's', 'h'),
    ESNT_OCT_TREE = MAKE_IRR_ID('o', 'c', 't', 't'),
    ESNT_SHADOW_VOLUME = MAKE_IRR_ID('s', 'h', 'd', 'w'),
    ESNT_SKY_BOX = MAKE_IRR_ID('s', 'k', 'y', '_'),
    ESNT_SPHERE = MAKE_IRR_ID('s', 'p', 'h', 'r'),
    ESNT_TERRAIN = MAKE_IRR_ID('t', 'e', 'r', 'r'),
    ESNT_TEXT = MAKE_IRR_ID('t', 'e', 'x', 't'),
    ESNT_WATER_SURFACE = MAKE_IRR_ID('w', 'a', 't', 'r'),

    //! Matches every node in the type searches; no node reports it.
    ESNT_ANY = MAKE_IRR_ID('a', 'n', 'y', '_')
};

} // namespace scene
} // namespace irr

#endif
