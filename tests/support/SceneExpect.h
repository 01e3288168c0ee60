/*
 * Compares vectors and boxes component by component with gtest's non-fatal EXPECT_NEAR, so one
 * call can report several mismatches and the test continues.
 */
#ifndef VELMORA_TEST_SUPPORT_SCENE_EXPECT_H
#define VELMORA_TEST_SUPPORT_SCENE_EXPECT_H

#include "aabbox3d.h"
#include "vector3d.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace testing
{

inline void expectVector(const irr::core::vector3df& v, irr::f32 x, irr::f32 y, irr::f32 z,
                         irr::f32 tolerance = 1e-4f)
{
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

// Failures carry expectVector's line, not the caller's; a wrong box can give up to six.
inline void expectBox(const irr::core::aabbox3df& box, const irr::core::vector3df& lo, const irr::core::vector3df& hi,
                      irr::f32 tolerance = 1e-4f)
{
    expectVector(box.MinEdge, lo.X, lo.Y, lo.Z, tolerance);
    expectVector(box.MaxEdge, hi.X, hi.Y, hi.Z, tolerance);
}

} // namespace testing
} // namespace velmora

#endif
