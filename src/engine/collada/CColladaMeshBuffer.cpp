/*
 * Describes vertex data that stays in the loaded file as component arrays of pointer, type and
 * stride, so no vertices are copied. The constructor of a database buffer resolves each source
 * index through findComponent and then settles the strides; its accessors turn an index into an
 * address with componentAt. The by-reference buffer reads arrays that another object owns, and the
 * proxy reads its arrays as packed floats.
 */
#include "CColladaMeshBuffer.h"

namespace irr
{
namespace scene
{

namespace
{
typedef video::S3DVertexComponentArrays Arrays;

//! Where a component of source index s lies: its type and data, and for a
//! quantised one its scale and offset record.
struct SComponent
{
    u32 type;
    void* data;
    const collada::SMeshQuantization* quantization;
};

// The index s must be valid: callers test for -1 first and nothing is checked here. In layout 0
// each source has its own data block; in any other layout all components lie in one vertex block
// with a common stride.
SComponent findComponent(const collada::SMesh& mesh, s32 s)
{
    SComponent c = {Arrays::ECT_FLOAT, 0, 0};
    if (mesh.layout == 0)
    {
        const collada::SMeshSource& source = mesh.sources()[s];
        c.type = static_cast<u32>(source.type);
        c.data = source.data.get();
        return c;
    }
    const collada::SMeshVertexBlock& block = *mesh.vertexBlock();
    c.type = static_cast<u32>(block.types[s]);
    // Adding the component's offset to the block start puts element i at vertices + offset +
    // stride x i. With offset 12 and stride 32, element 2 begins at byte 76.
    c.data = block.vertices.get() + block.offsets[s];
    // The quantization list may be shorter than the list of sources; a source past its end counts
    // as not quantised.
    if (block.quantization.count > s)
        c.quantization = block.quantization[s].get();
    return c;
}

// Leaves scale and offset untouched when the component has no quantization record. The value of
// axes must not exceed 3, the size of the local copies.
void setQuantization(const SComponent& c, f32* scale, f32* offset, u32 axes)
{
    if (!c.quantization)
        return;
    const f32 s[3] = {c.quantization->scale.X, c.quantization->scale.Y, c.quantization->scale.Z};
    const f32 o[3] = {c.quantization->offset.X, c.quantization->offset.Y, c.quantization->offset.Z};
    for (u32 i = 0; i < axes; ++i)
    {
        scale[i] = s[i];
        offset[i] = o[i];
    }
}

// Sets type and data only; the stride stays at its default until the constructor knows the layout.
void place(Arrays::SComponentArray& array, const SComponent& c)
{
    array.Type = c.type;
    array.Data = c.data;
}

} // namespace

void setDefaultComponentArrays(video::S3DVertexComponentArrays& a)
{
    a = video::S3DVertexComponentArrays();
    a.Position.Type = a.Normal.Type = a.TexCoord0.Type = a.TexCoord1.Type = Arrays::ECT_FLOAT;
    // Strides are the byte sizes of packed elements: three floats take 12, two floats 8 and four
    // colour bytes 4.
    a.Position.Stride = a.Normal.Stride = 12;
    a.TexCoord0.Stride = a.TexCoord1.Stride = 8;
    a.Color0.Type = a.Color1.Type = Arrays::ECT_UNSIGNED_BYTE;
    a.Color0.Stride = a.Color1.Stride = 4;
    a.PositionScale.set(0, 0, 0);
    a.PositionOffset.set(0, 0, 0);
}

const video::S3DVertexComponentArrays* componentArraysOf(const IMeshBuffer* buffer)
{
    // The cast below holds only for this vertex type, where getVertices returns the description of
    // the arrays and not the vertices themselves.
    if (!buffer || buffer->getVertexType() != video::EVT_COMPONENT_ARRAYS)
        return 0;
    return static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices());
}

void CColladaMeshBufferBase::setHardwareMappingHint(E_HARDWARE_MAPPING mapping, E_BUFFER_TYPE buffer)
{
    // EBT_VERTEX_AND_INDEX passes both tests, so one call can set both hints.
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        VertexHint = mapping;
    if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
        IndexHint = mapping;
}

void CColladaMeshBufferBase::setDirty(E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        ++VertexChangedID;
    if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
        ++IndexChangedID;
}

// ------------------------------------------------------ CColladaMeshBuffer

CColladaMeshBuffer::CColladaMeshBuffer(const collada::SMeshBuffer& record, const collada::SMesh& mesh)
    : Record(&record), Mesh(&mesh)
{
    // The defaults must come first: a component whose source index is -1 keeps them, with null
    // data.
    setDefaultComponentArrays(Arrays);

    if (record.position != -1)
    {
        const SComponent c = findComponent(mesh, record.position);
        place(Arrays.Position, c);
        // Positions take a scale and offset only as shorts with a record; otherwise both keep the
        // default 0.
        if (c.type == Arrays::ECT_SHORT && c.quantization)
        {
            Arrays.PositionScale = c.quantization->scale;
            Arrays.PositionOffset = c.quantization->offset;
        }
    }
    if (record.normal != -1)
        place(Arrays.Normal, findComponent(mesh, record.normal));
    if (record.color0 != -1)
        place(Arrays.Color0, findComponent(mesh, record.color0));
    if (record.texCoord0 != -1)
    {
        const SComponent c = findComponent(mesh, record.texCoord0);
        place(Arrays.TexCoord0, c);
        // Bytes count as quantised here as well as shorts, unlike for positions.
        if (c.type == Arrays::ECT_BYTE || c.type == Arrays::ECT_SHORT)
            setQuantization(c, Arrays.TexCoord0Scale, Arrays.TexCoord0Offset, 3);
    }
    if (record.texCoord1 != -1)
        place(Arrays.TexCoord1, findComponent(mesh, record.texCoord1));

    // In a vertex block each component steps over a whole vertex, so the packed default strides
    // are replaced. Layout 0 keeps them, because its sources are separate arrays.
    if (mesh.layout != 0)
    {
        const u32 stride = mesh.vertexBlock()->stride;
        Arrays.Position.Stride = Arrays.Normal.Stride = Arrays.Color0.Stride = stride;
        Arrays.TexCoord0.Stride = Arrays.TexCoord1.Stride = stride;
    }
}

u32 CColladaMeshBuffer::getVertexCount() const
{
    if (Mesh->layout != 0)
        return static_cast<u32>(Mesh->vertexCount);
    // Without positions there are no vertices.
    if (Record->position == -1)
        return 0;
    // The source counts single values, three to a position: a count of 36 gives 12 vertices.
    return static_cast<u32>(Mesh->sources()[Record->position].count / 3);
}

const core::vector3df& CColladaMeshBuffer::getPosition(u32 i) const
{
    // Data of another type cannot be read as a float vector, so null is passed on and componentAt
    // answers with its zeroed vector.
    const void* data = Arrays.Position.Type == Arrays::ECT_FLOAT ? Arrays.Position.Data : 0;
    return componentAt<core::vector3df>(data, Arrays.Position.Stride, i);
}

core::vector3df& CColladaMeshBuffer::getPosition(u32 i)
{
    return componentAt<core::vector3df>(Arrays.Position.Data, Arrays.Position.Stride, i);
}

const core::vector3df& CColladaMeshBuffer::getNormal(u32 i) const
{
    return componentAt<core::vector3df>(Arrays.Normal.Data, Arrays.Normal.Stride, i);
}

core::vector3df& CColladaMeshBuffer::getNormal(u32 i)
{
    return componentAt<core::vector3df>(Arrays.Normal.Data, Arrays.Normal.Stride, i);
}

const core::vector2df& CColladaMeshBuffer::getTCoords(u32 i, u32 layer) const
{
    const Arrays::SComponentArray& a = layer == 1 ? Arrays.TexCoord1 : Arrays.TexCoord0;
    return componentAt<core::vector2df>(a.Data, a.Stride, i);
}

core::vector2df& CColladaMeshBuffer::getTCoords(u32 i, u32 layer)
{
    const Arrays::SComponentArray& a = layer == 1 ? Arrays.TexCoord1 : Arrays.TexCoord0;
    return componentAt<core::vector2df>(a.Data, a.Stride, i);
}

// --------------------------------------------------- CColladaMeshBufferRef

CColladaMeshBufferRef::CColladaMeshBufferRef(video::SMaterial& material, video::S3DVertexComponentArrays& arrays,
                                             u32 vertexCount, u16* indices, u32 indexCount,
                                             const core::aabbox3df& box)
    : Material(&material), Arrays(&arrays), VertexCount(vertexCount), Indices(indices), IndexCount(indexCount),
      Box(&box)
{
}

// Only addresses are stored, so the objects passed in must live as long as the buffer refers to
// them. Both ids advance even if the same references are passed again.
void CColladaMeshBufferRef::setReferences(video::SMaterial& material, video::S3DVertexComponentArrays& arrays,
                                          u32 vertexCount, u16* indices, u32 indexCount, const core::aabbox3df& box)
{
    Material = &material;
    Arrays = &arrays;
    VertexCount = vertexCount;
    Indices = indices;
    IndexCount = indexCount;
    Box = &box;
    ++VertexChangedID;
    ++IndexChangedID;
}

const core::vector3df& CColladaMeshBufferRef::getPosition(u32 i) const
{
    return componentAt<core::vector3df>(Arrays->Position.Data, Arrays->Position.Stride, i);
}

core::vector3df& CColladaMeshBufferRef::getPosition(u32 i)
{
    return componentAt<core::vector3df>(Arrays->Position.Data, Arrays->Position.Stride, i);
}

const core::vector3df& CColladaMeshBufferRef::getNormal(u32 i) const
{
    return componentAt<core::vector3df>(Arrays->Normal.Data, Arrays->Normal.Stride, i);
}

core::vector3df& CColladaMeshBufferRef::getNormal(u32 i)
{
    return componentAt<core::vector3df>(Arrays->Normal.Data, Arrays->Normal.Stride, i);
}

// The layer is ignored: a request for layer 1 also gets the first coordinates.
const core::vector2df& CColladaMeshBufferRef::getTCoords(u32 i, u32) const
{
    return componentAt<core::vector2df>(Arrays->TexCoord0.Data, Arrays->TexCoord0.Stride, i);
}

core::vector2df& CColladaMeshBufferRef::getTCoords(u32 i, u32)
{
    return componentAt<core::vector2df>(Arrays->TexCoord0.Data, Arrays->TexCoord0.Stride, i);
}

} // namespace scene

namespace collada
{

// The proxy steps over packed floats whatever its arrays' strides.

const core::vector3df& CMeshBufferProxy::getPosition(u32 i) const
{
    return scene::componentAt<core::vector3df>(Arrays ? Arrays->Position.Data : 0, 12, i);
}

// Without arrays the result is componentAt's static vector; a value written there is cleared by
// the next such call for the same vector type.
core::vector3df& CMeshBufferProxy::getPosition(u32 i)
{
    return scene::componentAt<core::vector3df>(Arrays ? Arrays->Position.Data : 0, 12, i);
}

const core::vector3df& CMeshBufferProxy::getNormal(u32 i) const
{
    return scene::componentAt<core::vector3df>(Arrays ? Arrays->Normal.Data : 0, 12, i);
}

core::vector3df& CMeshBufferProxy::getNormal(u32 i)
{
    return scene::componentAt<core::vector3df>(Arrays ? Arrays->Normal.Data : 0, 12, i);
}

const core::vector2df& CMeshBufferProxy::getTCoords(u32 i, u32) const
{
    return scene::componentAt<core::vector2df>(Arrays ? Arrays->TexCoord0.Data : 0, 8, i);
}

core::vector2df& CMeshBufferProxy::getTCoords(u32 i, u32)
{
    return scene::componentAt<core::vector2df>(Arrays ? Arrays->TexCoord0.Data : 0, 8, i);
}

} // namespace collada
} // namespace irr
