#ifndef VELMORA_E_VERTEX_TYPES_H
#define VELMORA_E_VERTEX_TYPES_H

namespace irr
{
namespace video
{

//! Layout of the vertex data handed to the driver.
enum E_VERTEX_TYPE
{
    EVT_STANDARD = 0,
    EVT_2TCOORDS = 1,
    EVT_TANGENTS = 2,
    //! The vertex pointer is an S3DVertexComponentArrays.
    EVT_COMPONENT_ARRAYS = 3
};

//! Index width; every buffer uses 16-bit indices.
enum E_INDEX_TYPE
{
    EIT_16BIT = 0
};

// The vertex records themselves belong to the mesh buffers.
struct S3DVertex;
struct S3DVertex2TCoords;
struct S3DVertexTangents;

} // namespace video
} // namespace irr

#endif
