#ifndef VELMORA_C_STATIC_OCT_TREE_TRIANGLE_SELECTOR_H
#define VELMORA_C_STATIC_OCT_TREE_TRIANGLE_SELECTOR_H

#include "ITriangleSelector.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{
class IMesh;
class ISceneNode;
} // namespace scene
} // namespace irr

//! A static mesh's triangles, taken to world space once and sorted into an
//! octree. Every triangle gets an id from g_triangle_uid_start; the box and
//! line queries put the ids of what they return into g_triangle_index.
class CStaticOctTreeTriangleSelector : public irr::scene::ITriangleSelector
{
public:
    struct SOctTreeNode
    {
        SOctTreeNode();
        ~SOctTreeNode();

        //! The triangles no child holds whole, with their boxes and ids.
        irr::core::array<irr::core::triangle3df> triangles;
        irr::core::array<irr::core::aabbox3df> triangleBoxes;
        irr::core::array<irr::s32> triangleIds;
        //! Null where that child would be empty.
        SOctTreeNode* children[8];
        //! Box of all the node's triangles when it was built.
        irr::core::aabbox3df box;
    };

    //! Takes the mesh's triangles through the node's absolute transformation
    //! as it is now (the mesh's own coordinates for a null node). A node with
    //! more than minimalPolysPerNode triangles is split.
    CStaticOctTreeTriangleSelector(const irr::scene::IMesh* mesh, const irr::scene::ISceneNode* node,
                                   int minimalPolysPerNode);
    ~CStaticOctTreeTriangleSelector();

    irr::s32 getTriangleCount() const override;

    //! The first stored triangles in order; the transformation is not applied.
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::matrix4* transform = 0) const override;

    //! The triangles whose own box meets box, scaled by the transformation's
    //! scale only.
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::aabbox3df& box, const irr::core::matrix4* transform = 0) const override;

    //! As the box query, with the box spanned by the line's ends.
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::line3df& line, const irr::core::matrix4* transform = 0) const override;

    //! Corner c of a box: the maximum x when bit 2 of c is set, the maximum y
    //! for bit 0 and the maximum z for bit 1, else the minimum.
    static irr::core::vector3df getBoxCorner(const irr::core::aabbox3df& box, int c);

    irr::s32 getNodeCount() const { return m_NodeCount; }
    const SOctTreeNode* getRoot() const { return m_pRoot; }

private:
    void constructOctTree(SOctTreeNode* node);
    void getTrianglesFromOctTree(const SOctTreeNode* node, irr::s32& written, irr::s32 arraySize,
                                 const irr::core::aabbox3df& box, const irr::core::vector3df* scale,
                                 irr::core::triangle3df* triangles) const;
    void queryBox(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                  const irr::core::aabbox3df& box, const irr::core::matrix4* transform) const;

    SOctTreeNode* m_pRoot;
    irr::s32 m_NodeCount;
    irr::s32 m_MinimalPolysPerNode;
    irr::core::array<irr::core::triangle3df> m_Triangles;
};

#endif
