#ifndef VELMORA_I_MESH_BUFFER_H
#define VELMORA_I_MESH_BUFFER_H

#include "EHardwareBufferFlags.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "aabbox3d.h"

namespace irr
{
namespace scene
{

//! One material, a vertex list and 16-bit indices forming a triangle list.
//! getVertices() points to interleaved records of getVertexType(), or to an
//! S3DVertexComponentArrays for EVT_COMPONENT_ARRAYS.
class IMeshBuffer : public virtual IReferenceCounted
{
public:
    virtual video::SMaterial& getMaterial() = 0;
    virtual const video::SMaterial& getMaterial() const = 0;
    virtual video::E_VERTEX_TYPE getVertexType() const = 0;
    virtual const void* getVertices() const = 0;
    virtual void* getVertices() = 0;
    virtual u32 getVertexCount() const = 0;
    virtual video::E_INDEX_TYPE getIndexType() const = 0;
    virtual const u16* getIndices() const = 0;
    virtual u16* getIndices() = 0;
    virtual u32 getIndexCount() const = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    virtual void recalculateBoundingBox() = 0;
    //! Vertex attributes by index; i must be below getVertexCount().
    virtual const core::vector3df& getPosition(u32 i) const = 0;
    virtual core::vector3df& getPosition(u32 i) = 0;
    virtual const core::vector3df& getNormal(u32 i) const = 0;
    virtual core::vector3df& getNormal(u32 i) = 0;
    virtual const core::vector2df& getTCoords(u32 i, u32 set) const = 0;
    virtual core::vector2df& getTCoords(u32 i, u32 set) = 0;
    //! Appends records of the buffer's own vertex type and indices rebased
    //! onto the vertices already held.
    virtual void append(const void* const vertices, u32 numVertices, const u16* const indices,
                        u32 numIndices) = 0;
    virtual void append(const IMeshBuffer* const other) = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING mapping, E_BUFFER_TYPE buffer) = 0;
    //! Tells the driver that an array changed in place and must be uploaded again.
    virtual void setDirty(E_BUFFER_TYPE buffer) = 0;
    virtual u32 getChangedID_Vertex() const = 0;
    virtual u32 getChangedID_Index() const = 0;

    virtual ~IMeshBuffer() {}
};

} // namespace scene
} // namespace irr

#endif
