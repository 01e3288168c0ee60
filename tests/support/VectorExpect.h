#ifndef VELMORA_TEST_SUPPORT_VECTOR_EXPECT_H
#define VELMORA_TEST_SUPPORT_VECTOR_EXPECT_H

// Header only: a vector compared component by component with a tolerance.

#include <gtest/gtest.h>

#include "vector3d.h"

namespace velmora
{
namespace testing
{

inline void expectVec(const irr::core::vector3df& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

} // namespace testing
} // namespace velmora

#endif
