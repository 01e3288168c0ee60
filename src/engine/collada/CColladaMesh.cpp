/*
 * Builds one mesh buffer for each mesh-buffer record of a geometry and holds a reference to each
 * until destruction.
 */
#include "CColladaMesh.h"

#include "CColladaMeshBuffer.h"
#include "irrMemHint.h"

namespace irr
{
namespace scene
{

CColladaMesh::CColladaMesh(const collada::CColladaDatabase& database, const collada::SGeometry& geometry)
    : IColladaMesh(database), Geometry(&geometry)
{
    setId(geometry.id.c_str());
    // A negative count is treated as empty, since the cast to u32 would make it huge.
    const s32 n = geometry.buffers.count > 0 ? geometry.buffers.count : 0;
    Buffers.reallocate(static_cast<u32>(n));
    MaterialBindings.set_used(static_cast<u32>(n));
    for (s32 i = 0; i < n; ++i)
    {
        // Bindings share the buffers' indices and start out null.
        MaterialBindings[static_cast<u32>(i)] = 0;
        Buffers.push_back(new (MEMHINT_NONE) CColladaMeshBuffer(geometry.buffers[i], geometry.mesh));
    }
}

CColladaMesh::~CColladaMesh()
{
    for (u32 i = 0; i < Buffers.size(); ++i)
        if (Buffers[i])
            Buffers[i]->drop();
}

IMeshBuffer* CColladaMesh::getMeshBuffer(u32 index) const { return Buffers[index]; }

} // namespace scene
} // namespace irr
