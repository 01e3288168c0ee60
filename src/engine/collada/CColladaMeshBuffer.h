#ifndef VELMORA_C_COLLADA_MESH_BUFFER_H
#define VELMORA_C_COLLADA_MESH_BUFFER_H

#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"
#include "SColladaRecords.h"

namespace irr
{
namespace scene
{

//! A reference to the element at data + stride x i; where there is no data,
//! a zeroed vector that belongs to no buffer (never a reference through
//! null).
template <class V>
V& componentAt(const void* data, u32 stride, u32 i)
{
    if (!data)
    {
        static V none;
        none = V();
        return none;
    }
    return *reinterpret_cast<V*>(const_cast<u8*>(static_cast<const u8*>(data)) + static_cast<size_t>(stride) * i);
}

//! The arrays of a fresh database buffer: positions and normals float with
//! stride 12, texture coordinates float with stride 8, colours bytes with
//! stride 4, no data, scales and offsets 0.
void setDefaultComponentArrays(video::S3DVertexComponentArrays& arrays);

//! The component arrays of a buffer of vertex type 3; null for another
//! vertex type or no buffer.
const video::S3DVertexComponentArrays* componentArraysOf(const IMeshBuffer* buffer);

//! What the three database buffer kinds share: vertex type 3 (component
//! arrays), 16-bit indices, no appending, and the change ids and mapping
//! hints of buffers that keep their own.
class CColladaMeshBufferBase : public IMeshBuffer
{
public:
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    void setBoundingBox(const core::aabbox3df&) override {}
    void recalculateBoundingBox() override {}
    void append(const void* const, u32, const u16* const, u32) override {}
    void append(const IMeshBuffer* const) override {}
    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return VertexHint; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return IndexHint; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING mapping, E_BUFFER_TYPE buffer) override;
    void setDirty(E_BUFFER_TYPE buffer) override;
    u32 getChangedID_Vertex() const override { return VertexChangedID; }
    u32 getChangedID_Index() const override { return IndexChangedID; }

protected:
    CColladaMeshBufferBase() : VertexChangedID(1), IndexChangedID(1), VertexHint(EHM_NEVER), IndexHint(EHM_NEVER) {}

    u32 VertexChangedID;
    u32 IndexChangedID;
    E_HARDWARE_MAPPING VertexHint;
    E_HARDWARE_MAPPING IndexHint;
};

//! One mesh-buffer record of a geometry, drawn in place from the loaded file.
class CColladaMeshBuffer : public CColladaMeshBufferBase
{
public:
    CColladaMeshBuffer(const collada::SMeshBuffer& record, const collada::SMesh& mesh);

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    u32 getVertexCount() const override;
    const u16* getIndices() const override { return Record->indices.get(); }
    u16* getIndices() override { return Record->indices.get(); }
    u32 getIndexCount() const override { return Record->indexCount; }
    const core::aabbox3df& getBoundingBox() const override { return Record->box; }
    //! Float positions only; otherwise a zeroed vector.
    const core::vector3df& getPosition(u32 i) const override;
    core::vector3df& getPosition(u32 i) override;
    const core::vector3df& getNormal(u32 i) const override;
    core::vector3df& getNormal(u32 i) override;
    //! Layer 1: the second coordinates; any other layer: the first.
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;

    const video::S3DVertexComponentArrays& getArrays() const { return Arrays; }

private:
    video::SMaterial Material;
    video::S3DVertexComponentArrays Arrays;
    const collada::SMeshBuffer* Record;
    const collada::SMesh* Mesh;
};

} // namespace scene

namespace collada
{

//! Shows another buffer (indices, material, box, ids) with other vertex
//! arrays, set by its creator. The vertex accessors step over packed floats.
class CMeshBufferProxy : public scene::IMeshBuffer
{
public:
    CMeshBufferProxy() : Target(0), Arrays(0) {}

    scene::IMeshBuffer* Target;
    video::S3DVertexComponentArrays* Arrays;

    video::SMaterial& getMaterial() override { return Target->getMaterial(); }
    const video::SMaterial& getMaterial() const override { return Target->getMaterial(); }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return Arrays; }
    void* getVertices() override { return Arrays; }
    u32 getVertexCount() const override { return Target->getVertexCount(); }
    video::E_INDEX_TYPE getIndexType() const override { return Target->getIndexType(); }
    const u16* getIndices() const override { return Target->getIndices(); }
    u16* getIndices() override { return Target->getIndices(); }
    u32 getIndexCount() const override { return Target->getIndexCount(); }
    const core::aabbox3df& getBoundingBox() const override { return Target->getBoundingBox(); }
    void setBoundingBox(const core::aabbox3df&) override {}
    void recalculateBoundingBox() override {}
    const core::vector3df& getPosition(u32 i) const override;
    core::vector3df& getPosition(u32 i) override;
    const core::vector3df& getNormal(u32 i) const override;
    core::vector3df& getNormal(u32 i) override;
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;
    void append(const void* const, u32, const u16* const, u32) override {}
    void append(const scene::IMeshBuffer* const) override {}
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override
    {
        return Target->getHardwareMappingHint_Vertex();
    }
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override
    {
        return Target->getHardwareMappingHint_Index();
    }
    void setHardwareMappingHint(scene::E_HARDWARE_MAPPING m, scene::E_BUFFER_TYPE b) override
    {
        Target->setHardwareMappingHint(m, b);
    }
    void setDirty(scene::E_BUFFER_TYPE b) override { Target->setDirty(b); }
    u32 getChangedID_Vertex() const override { return Target->getChangedID_Vertex(); }
    u32 getChangedID_Index() const override { return Target->getChangedID_Index(); }
};

} // namespace collada

namespace scene
{

//! Refers to a material, component arrays, indices and a box that another
//! object owns and may re-point.
class CColladaMeshBufferRef : public CColladaMeshBufferBase
{
public:
    CColladaMeshBufferRef(video::SMaterial& material, video::S3DVertexComponentArrays& arrays, u32 vertexCount,
                          u16* indices, u32 indexCount, const core::aabbox3df& box);
    //! Re-points all six and advances both change ids.
    void setReferences(video::SMaterial& material, video::S3DVertexComponentArrays& arrays, u32 vertexCount,
                       u16* indices, u32 indexCount, const core::aabbox3df& box);

    video::SMaterial& getMaterial() override { return *Material; }
    const video::SMaterial& getMaterial() const override { return *Material; }
    const void* getVertices() const override { return Arrays; }
    void* getVertices() override { return Arrays; }
    u32 getVertexCount() const override { return VertexCount; }
    const u16* getIndices() const override { return Indices; }
    u16* getIndices() override { return Indices; }
    u32 getIndexCount() const override { return IndexCount; }
    const core::aabbox3df& getBoundingBox() const override { return *Box; }
    const core::vector3df& getPosition(u32 i) const override;
    core::vector3df& getPosition(u32 i) override;
    const core::vector3df& getNormal(u32 i) const override;
    core::vector3df& getNormal(u32 i) override;
    const core::vector2df& getTCoords(u32 i, u32 layer) const override;
    core::vector2df& getTCoords(u32 i, u32 layer) override;

private:
    video::SMaterial* Material;
    video::S3DVertexComponentArrays* Arrays;
    u32 VertexCount;
    u16* Indices;
    u32 IndexCount;
    const core::aabbox3df* Box;
};

} // namespace scene
} // namespace irr

#endif
