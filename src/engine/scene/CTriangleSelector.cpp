/*
 * Copies a mesh's triangles once, at construction, and applies matrices to them only when they are
 * queried, so a node that moves needs no new selector. The box and line queries both end in the
 * plain query, which does the matrix work. Built from a node alone or from a box, the list stays
 * empty and a query has nothing to copy.
 */
#include "CTriangleSelector.h"

#include "ISceneNode.h"
#include "MeshTriangles.h"

namespace irr
{
namespace scene
{

CTriangleSelector::CTriangleSelector(const IMesh* mesh, const ISceneNode* node) : SceneNode(node)
{
    const u32 capacity = meshTriangleCapacity(mesh);
    if (capacity)
        Triangles.reallocate(capacity);
    // Stored with the winding reversed.
    forEachMeshTriangle(mesh, [this](const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
        Triangles.push_back(core::triangle3df(c, b, a));
    });
}

CTriangleSelector::CTriangleSelector(const ISceneNode* node) : SceneNode(node)
{
}

CTriangleSelector::CTriangleSelector(const core::aabbox3d<f32>&, const ISceneNode* node) : SceneNode(node)
{
}

s32 CTriangleSelector::getTriangleCount() const
{
    return (s32)Triangles.size();
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::matrix4* transform) const
{
    core::matrix4 m;
    if (transform)
        m = *transform;
    // The caller's transform stays on the left, so a triangle goes through the node's matrix first
    // and the caller's second. Where either is missing, the identity stands in for it.
    if (SceneNode)
        m *= SceneNode->getAbsoluteTransformation();
    outTriangleCount = copyTriangles(Triangles, triangles, arraySize, &m);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::aabbox3d<f32>&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::line3d<f32>&, const core::matrix4* transform) const
{
    getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace irr
