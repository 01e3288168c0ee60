/*
 * Copies a mesh's triangles once, placed by the node's absolute transformation at that moment, and
 * sorts them into an octree for box and segment queries; later moves of the node are not followed.
 * Each triangle lives in exactly one tree node, the deepest whose octant holds it whole, while a
 * flat list of them all serves the unfiltered query. A query walks down from the root, skips
 * subtrees whose box misses, and fills the caller's array and the global id list in step, so the
 * ids must be read before the next query replaces them.
 */
#include "CStaticOctTreeTriangleSelector.h"

#include "CollisionState.h"
#include "ISceneNode.h"
#include "MeshTriangles.h"
#include "irrMemHint.h"

using namespace irr;

// Null marks an absent child: the destructor may delete it harmlessly and the query walk skips it.
CStaticOctTreeTriangleSelector::SOctTreeNode::SOctTreeNode()
{
    for (int i = 0; i < 8; ++i)
        children[i] = 0;
}

CStaticOctTreeTriangleSelector::SOctTreeNode::~SOctTreeNode()
{
    for (int i = 0; i < 8; ++i)
        delete children[i];
}

// Bit 4 of c picks the X side, bit 1 the Y side and bit 2 the Z side, so 0 is the minimum corner,
// 7 the maximum, and 5 is maximum X and Y with minimum Z.
core::vector3df CStaticOctTreeTriangleSelector::getBoxCorner(const core::aabbox3df& box, int c)
{
    return core::vector3df((c & 4) ? box.MaxEdge.X : box.MinEdge.X, (c & 1) ? box.MaxEdge.Y : box.MinEdge.Y,
                           (c & 2) ? box.MaxEdge.Z : box.MinEdge.Z);
}

CStaticOctTreeTriangleSelector::CStaticOctTreeTriangleSelector(const scene::IMesh* mesh,
                                                               const scene::ISceneNode* node,
                                                               int minimalPolysPerNode)
    : m_pRoot(0), m_NodeCount(0), m_MinimalPolysPerNode(minimalPolysPerNode)
{
    core::matrix4 m;
    if (node)
        m = node->getAbsoluteTransformation();

    const u32 capacity = scene::meshTriangleCapacity(mesh);
    if (capacity)
        m_Triangles.reallocate(capacity);
    // Stored with the winding reversed.
    scene::forEachMeshTriangle(mesh, [&](const core::vector3df& a, const core::vector3df& b, const core::vector3df& c) {
        // With this order GetCollisionNormal yields (b - a) x (c - a) in the mesh's own order.
        // Untransformed a (0,0,0), b (1,0,0), c (0,1,0) give (0,0,1).
        core::triangle3df t;
        m.transformVect(t.pointA, c);
        m.transformVect(t.pointB, b);
        m.transformVect(t.pointC, a);
        m_Triangles.push_back(t);
    });

    // Without triangles the root stays null, which queryBox answers with nothing; constructOctTree
    // would read a first triangle that isn't there.
    if (m_Triangles.size() == 0)
        return;
    m_pRoot = new (MEMHINT_NONE) SOctTreeNode();
    m_pRoot->triangles = m_Triangles;
    constructOctTree(m_pRoot);
}

CStaticOctTreeTriangleSelector::~CStaticOctTreeTriangleSelector()
{
    delete m_pRoot;
}

// Needs at least one triangle in the node. Those that fit no octant whole stay here, at whatever
// depth that happens.
void CStaticOctTreeTriangleSelector::constructOctTree(SOctTreeNode* node)
{
    ++m_NodeCount;

    core::array<core::triangle3df>& tris = node->triangles;
    // Measured before any triangle moves down, so the box also covers the whole subtree; the query
    // relies on that to skip it.
    node->box.reset(tris[0].pointA);
    for (u32 i = 0; i < tris.size(); ++i)
    {
        node->box.addInternalPoint(tris[i].pointA);
        node->box.addInternalPoint(tris[i].pointB);
        node->box.addInternalPoint(tris[i].pointC);
    }

    // Compared as s64 so that a negative minimum is not turned into a huge unsigned one. With a
    // minimum of 10, ten triangles stay together and eleven are split.
    if (!node->box.isEmpty() && (s64)tris.size() > (s64)m_MinimalPolysPerNode)
    {
        const u32 total = tris.size();
        const core::vector3df middle = node->box.getCenter();
        core::array<core::triangle3df> kept;
        for (int c = 0; c < 8; ++c)
        {
            // The octant spans the centre and corner c: for a node box from 0 to 8 on each axis, c
            // = 5 gives X and Y 4 to 8 and Z 0 to 4.
            core::aabbox3df childBox(middle);
            childBox.addInternalPoint(getBoxCorner(node->box, c));

            SOctTreeNode* child = new (MEMHINT_NONE) SOctTreeNode();
            kept.set_used(0);
            for (u32 i = 0; i < tris.size(); ++i)
            {
                if (tris[i].isTotalInsideBox(childBox))
                    child->triangles.push_back(tris[i]);
                else
                    kept.push_back(tris[i]);
            }

            // Where the centre rounds onto the box's bounds, a child's box can
            // be the node's own: a child taking every triangle would then be
            // the node again and split without end. The node keeps them.
            const bool wholeNodeAgain = child->triangles.size() == total && childBox.MinEdge.X == node->box.MinEdge.X &&
                                        childBox.MinEdge.Y == node->box.MinEdge.Y &&
                                        childBox.MinEdge.Z == node->box.MinEdge.Z &&
                                        childBox.MaxEdge.X == node->box.MaxEdge.X &&
                                        childBox.MaxEdge.Y == node->box.MaxEdge.Y &&
                                        childBox.MaxEdge.Z == node->box.MaxEdge.Z;
            if (child->triangles.size() == 0 || wholeNodeAgain)
            {
                // Nothing is lost here: the child held copies, and the node's own list has not
                // been replaced yet.
                delete child;
                continue;
            }
            // Removing the child's triangles before the next octant is tried keeps one lying on a
            // shared face from being stored twice.
            tris = kept;
            node->children[c] = child;
            constructOctTree(child);
        }
    }

    // Ids come after the children's.
    for (u32 i = 0; i < tris.size(); ++i)
    {
        // Boxes and ids run parallel to the triangle list, so they are built only once splitting
        // has settled it. The counter is raised before use, so from 0 the first id is 1, and it
        // carries on across selectors.
        core::aabbox3df b(tris[i].pointA);
        b.addInternalPoint(tris[i].pointB);
        b.addInternalPoint(tris[i].pointC);
        node->triangleBoxes.push_back(b);
        node->triangleIds.push_back(++g_triangle_uid_start);
    }
}

s32 CStaticOctTreeTriangleSelector::getTriangleCount() const
{
    return (s32)m_Triangles.size();
}

void CStaticOctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize,
                                                  s32& outTriangleCount, const core::matrix4*) const
{
    outTriangleCount = 0;
    if (!triangles || arraySize <= 0)
        return;
    outTriangleCount = scene::copyTriangles(m_Triangles, triangles, arraySize, 0);
}

void CStaticOctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize,
                                                  s32& outTriangleCount, const core::aabbox3df& box,
                                                  const core::matrix4* transform) const
{
    queryBox(triangles, arraySize, outTriangleCount, box, transform);
}

void CStaticOctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize,
                                                  s32& outTriangleCount, const core::line3df& line,
                                                  const core::matrix4* transform) const
{
    // The segment is widened to its bounding box, so the answer holds candidates, not hits: a line
    // from (0,0,0) to (10,10,0) also brings a triangle around (9,1,0).
    core::aabbox3df box(line.start);
    box.addInternalPoint(line.end);
    queryBox(triangles, arraySize, outTriangleCount, box, transform);
}

// The id list always describes this query's answer alone: entry i names
// returned triangle i.
void CStaticOctTreeTriangleSelector::queryBox(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                              const core::aabbox3df& box, const core::matrix4* transform) const
{
    // Cleared ahead of the early return, so a refused query leaves no ids of an earlier one.
    g_triangle_index.set_used(0);
    outTriangleCount = 0;
    if (!triangles || arraySize <= 0 || !m_pRoot)
        return;

    core::vector3df scale;
    // Only the transform's scale is used, and only on the returned copies; the box is compared
    // with the stored, unscaled triangles.
    if (transform)
        scale = transform->getScale();
    s32 written = 0;
    getTrianglesFromOctTree(m_pRoot, written, arraySize, box, transform ? &scale : 0, triangles);
    outTriangleCount = written;
}

void CStaticOctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, s32& written,
                                                             s32 arraySize, const core::aabbox3df& box,
                                                             const core::vector3df* scale,
                                                             core::triangle3df* triangles) const
{
    if (written >= arraySize || !node->box.intersectsWithBox(box))
        return;

    s32 room = arraySize - written;
    if ((s32)node->triangles.size() < room)
        room = (s32)node->triangles.size();
    for (s32 i = 0; i < room; ++i)
    {
        if (!node->triangleBoxes[(u32)i].intersectsWithBox(box))
            continue;
        // The slot is taken and the id pushed only for a triangle that passed the box test, which
        // keeps both lists aligned.
        core::triangle3df& out = triangles[written++];
        out = node->triangles[(u32)i];
        if (scale)
        {
            out.pointA *= *scale;
            out.pointB *= *scale;
            out.pointC *= *scale;
        }
        g_triangle_index.push_back(node->triangleIds[(u32)i]);
    }

    // Children follow the node's own triangles although their ids are lower, so returned ids are
    // not in ascending order.
    for (int c = 0; c < 8; ++c)
        if (node->children[c])
            getTrianglesFromOctTree(node->children[c], written, arraySize, box, scale, triangles);
}
