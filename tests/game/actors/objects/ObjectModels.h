#ifndef VELMORA_TESTS_OBJECT_MODELS_H
#define VELMORA_TESTS_OBJECT_MODELS_H

// Model files of the world objects' tests.

#include <initializer_list>

#include "LevelBuilder.h"
#include "LevelContext.h"

namespace velmora
{
namespace testing
{

//! The model file of an actor type: a box from lo to hi with the clips
//! given, each 300 ms long.
inline formats::ModelSpec modelOfType(int type, const formats::Vec3& lo, const formats::Vec3& hi,
                                      std::initializer_list<const char*> clips = {})
{
    formats::ModelSpec m(gameModelNames()(type));
    m.boxLo = lo;
    m.boxHi = hi;
    for (const char* c : clips)
        m.clip(c, 300);
    return m;
}

} // namespace testing
} // namespace velmora

#endif
