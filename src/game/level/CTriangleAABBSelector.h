#ifndef VELMORA_C_TRIANGLE_AABB_SELECTOR_H
#define VELMORA_C_TRIANGLE_AABB_SELECTOR_H

#include "ITriangleSelector.h"
#include "irrArray.h"

//! The twelve triangles of a box's six faces. Every query answers all of
//! them (through the transformation), whatever box or line it is given, and
//! reports no ids.
class CTriangleAABBSelector : public irr::scene::ITriangleSelector
{
public:
    explicit CTriangleAABBSelector(const irr::core::aabbox3df& box);

    irr::s32 getTriangleCount() const override;

    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::matrix4* transform = 0) const override;
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::aabbox3df& box, const irr::core::matrix4* transform = 0) const override;
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::line3df& line, const irr::core::matrix4* transform = 0) const override;

private:
    irr::core::array<irr::core::triangle3df> m_Triangles;
};

#endif
