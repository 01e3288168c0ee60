#ifndef VELMORA_C_TRIANGLE_SELECTOR_H
#define VELMORA_C_TRIANGLE_SELECTOR_H

#include "ITriangleSelector.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{

class IMesh;
class ISceneNode;

//! The basic selector: a copy of a mesh's triangles in the mesh's own
//! coordinates, handed out through the node's absolute transformation at
//! every query. The node is not grabbed and must outlive the selector.
class CTriangleSelector : public ITriangleSelector
{
public:
    CTriangleSelector(const IMesh* mesh, const ISceneNode* node);
    explicit CTriangleSelector(const ISceneNode* node);
    //! The box is not used: a selector with no triangles.
    CTriangleSelector(const core::aabbox3d<f32>& box, const ISceneNode* node);

    s32 getTriangleCount() const override;

    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::matrix4* transform = 0) const override;

    //! Every triangle, whatever the box.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::aabbox3d<f32>& box, const core::matrix4* transform = 0) const override;

    //! Every triangle, whatever the line.
    void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                      const core::line3d<f32>& line, const core::matrix4* transform = 0) const override;

protected:
    const ISceneNode* SceneNode;
    core::array<core::triangle3df> Triangles;
};

} // namespace scene
} // namespace irr

#endif
