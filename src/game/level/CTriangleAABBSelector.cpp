/*
 * Turns a box into twelve triangles once, in the constructor, and afterwards only copies them out.
 * The box and line queries drop their shape argument and go through the plain query, so the limits
 * on the caller's buffer are kept in one place.
 */
#include "CTriangleAABBSelector.h"

#include "CStaticOctTreeTriangleSelector.h"
#include "MeshTriangles.h"

using namespace irr;

namespace
{
// Corner triples of the twelve triangles, corners numbered as the octree's.
const int k_boxTriangles[12][3] = {{3, 0, 2}, {3, 1, 0}, {3, 2, 7}, {7, 2, 6}, {7, 6, 4}, {5, 7, 4},
                                   {5, 4, 0}, {5, 0, 1}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6}};
} // namespace

CTriangleAABBSelector::CTriangleAABBSelector(const core::aabbox3df& box)
{
    // Corner 3 has bits 0 and 1 set, so it lies at minimum x, maximum y and maximum z. The first
    // two triples use only corners 0 to 3 and so cover the minimum x face.
    core::vector3df corners[8];
    for (int c = 0; c < 8; ++c)
        corners[c] = CStaticOctTreeTriangleSelector::getBoxCorner(box, c);
    m_Triangles.reallocate(12);
    for (int i = 0; i < 12; ++i)
        m_Triangles.push_back(core::triangle3df(corners[k_boxTriangles[i][0]], corners[k_boxTriangles[i][1]],
                                                corners[k_boxTriangles[i][2]]));
}

s32 CTriangleAABBSelector::getTriangleCount() const
{
    return (s32)m_Triangles.size();
}

void CTriangleAABBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::matrix4* transform) const
{
    // Set before the early return, so a null buffer or a size of zero reports no triangles.
    outTriangleCount = 0;
    if (!triangles || arraySize <= 0)
        return;
    // A null transformation counts as the identity.
    core::matrix4 identity;
    outTriangleCount = scene::copyTriangles(m_Triangles, triangles, arraySize, transform ? transform : &identity);
}

void CTriangleAABBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::aabbox3df&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleAABBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::line3df&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}
