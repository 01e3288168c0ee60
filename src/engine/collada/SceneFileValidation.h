#ifndef VELMORA_SCENE_FILE_VALIDATION_H
#define VELMORA_SCENE_FILE_VALIDATION_H

#include "ResFile.h"

namespace irr
{
namespace collada
{

enum
{
    //! Deepest node tree a scene file may hold (the top nodes of a visual
    //! scene are at depth 1); the walks over node trees recurse.
    MAX_NODE_DEPTH = 256,
    //! Most controllers a skin or morph source may pass through before it
    //! reaches a geometry (a skin over a morph passes one); building a
    //! controller builds its source first, so a loop is refused with this.
    //! Also the deepest nesting of modular skins among the modules of a
    //! modular skin (one without any counts 1).
    MAX_CONTROLLER_CHAIN = 8
};

//! The load-time check of a relocated scene file, run before anything in it
//! is written. Every record, vector and text that the database reads lies
//! inside the block, every index word that the fix-ups convert is in range,
//! node trees are bounded and loop-free, and no word that the fix-ups write
//! is read as anything else or written twice. With fixedUp the index words
//! are checked as the references an earlier load made of them.
//! Returns null when the file passes, else the check that failed.
const char* validateSceneFile(const res::File& blob, bool fixedUp);

struct SSkin;

//! Whether a skin's influences fit a source of vertexCount vertices: an
//! influence count per vertex, pairs for their sum, every pair's joint
//! below the joint count and its weight below the weight count, inverse
//! binds (and joint boxes, when there are any) for every joint. The
//! vectors themselves must lie in memory. Returns null when they fit, else
//! the check that failed.
const char* checkSkinInfluences(const SSkin& skin, s64 vertexCount);

} // namespace collada
} // namespace irr

#endif
