/*
 * Gives the path tests a tolerant vector comparison and an indexable view of a path list. The
 * macro evaluates each argument once and uses non-fatal checks, so a test goes on after a mismatch
 * and reports the other components too.
 */
#ifndef VELMORA_TESTS_PATH_EXPECT_H
#define VELMORA_TESTS_PATH_EXPECT_H

// Expectations shared by the path tests.

#include "Path.h"

#include <gtest/gtest.h>

#include <vector>

//! Each component of actual within 1e-5 of expected's.
#define EXPECT_VEC(expected, actual)                                                                               \
    do                                                                                                             \
    {                                                                                                              \
        const irr::core::vector3df e_ = (expected), a_ = (actual);                                                 \
        EXPECT_NEAR(e_.X, a_.X, 1e-5f);                                                                            \
        EXPECT_NEAR(e_.Y, a_.Y, 1e-5f);                                                                            \
        EXPECT_NEAR(e_.Z, a_.Z, 1e-5f);                                                                            \
    } while (0)

namespace velmora
{
namespace testing
{

//! The list's segments in order.
inline std::vector<const Path*> segments(const PathList& list)
{
    // Copies pointers, not segments: the list keeps its paths, and the result must not be used
    // after they are deleted.
    std::vector<const Path*> out;
    for (PathList::ConstIterator it = list.begin(); it != list.end(); ++it)
        out.push_back(*it);
    return out;
}

} // namespace testing
} // namespace velmora

#endif
