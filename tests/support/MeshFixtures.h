#ifndef VELMORA_TEST_SUPPORT_MESH_FIXTURES_H
#define VELMORA_TEST_SUPPORT_MESH_FIXTURES_H

// Small meshes built in the test: buffers of standard vertices and meshes
// holding them.

#include "SMesh.h"
#include "SMeshBuffer.h"
#include "irrMemHint.h"

#include <initializer_list>
#include <vector>

namespace velmora
{
namespace testing
{

//! A buffer of standard vertices at the given positions with the given indices.
inline irr::scene::SMeshBuffer* makeBuffer(std::initializer_list<irr::core::vector3df> positions,
                                           std::initializer_list<irr::u16> indices)
{
    irr::scene::SMeshBuffer* buffer = new (irr::MEMHINT_NONE) irr::scene::SMeshBuffer();
    for (const irr::core::vector3df& p : positions)
    {
        irr::video::S3DVertex v;
        v.Position = p;
        buffer->Vertices.push_back(v);
    }
    for (irr::u16 i : indices)
        buffer->Indices.push_back(i);
    return buffer;
}

//! A mesh taking over the caller's reference on each buffer.
template <class Buffers> irr::scene::SMesh* makeMeshOf(const Buffers& buffers)
{
    irr::scene::SMesh* mesh = new (irr::MEMHINT_NONE) irr::scene::SMesh();
    for (irr::scene::IMeshBuffer* b : buffers)
    {
        mesh->addMeshBuffer(b);
        b->drop();
    }
    return mesh;
}

inline irr::scene::SMesh* makeMesh(std::initializer_list<irr::scene::SMeshBuffer*> buffers)
{
    return makeMeshOf(buffers);
}

//! A mesh that the triangle selectors, which reverse each triangle's
//! corners, store as exactly the given triangles: three vertices a
//! triangle, in buffers of at most 21,000 triangles.
inline irr::scene::SMesh* makeStoredTriangleMesh(const std::vector<irr::core::triangle3df>& stored)
{
    std::vector<irr::scene::IMeshBuffer*> buffers;
    irr::scene::SMeshBuffer* buffer = 0;
    for (size_t i = 0; i < stored.size(); ++i)
    {
        if (i % 21000 == 0)
        {
            buffer = new (irr::MEMHINT_NONE) irr::scene::SMeshBuffer();
            buffers.push_back(buffer);
        }
        const irr::core::vector3df corners[3] = {stored[i].pointC, stored[i].pointB, stored[i].pointA};
        for (const irr::core::vector3df& p : corners)
        {
            irr::video::S3DVertex v;
            v.Position = p;
            buffer->Indices.push_back((irr::u16)buffer->Vertices.size());
            buffer->Vertices.push_back(v);
        }
    }
    return makeMeshOf(buffers);
}

} // namespace testing
} // namespace velmora

#endif
