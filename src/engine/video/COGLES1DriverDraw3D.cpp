// 3D drawing of the OpenGL ES driver: vertex lists from the interleaved
// records or from component arrays, CPU sphere-map coordinates, wireframe,
// point-cloud and quad emulation, 3D lines and the hardware-buffer links
// (which never get a GL buffer object, so every mesh buffer is drawn from
// client memory).
#include "COGLES1Driver.h"

#include "IMeshBuffer.h"
#include "S3DVertexComponentArrays.h"
#include "SphereMapTexCoords.h"
#include "irrProcessBufferHeap.h"
#include "os.h"

namespace irr
{
namespace video
{

//! GL data type of each component type code.
const GLenum VertexComponentTypeMap[S3DVertexComponentArrays::ECT_COUNT] = {
    GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_FLOAT, GL_FLOAT, GL_FLOAT};

namespace
{
typedef S3DVertexComponentArrays SArrays;

// Prefix for the log messages of generateTexCoords, which name its caller.
const c8* const DrawName = "COpenGLESDriver::drawVertexPrimitiveList";

// The GL types each pointer call of GL ES 1 accepts; a refused type would
// leave the previous draw's pointer in place.
bool acceptsCode(const SArrays::SComponentArray& c, bool colour)
{
    // The type code indexes VertexComponentTypeMap below, so a code beyond the table has to be
    // refused first.
    if (c.Type >= SArrays::ECT_COUNT)
        return false;
    const GLenum type = VertexComponentTypeMap[c.Type];
    // Colours may be unsigned bytes or floats; positions, normals and texture coordinates may be
    // signed bytes, shorts or floats. Unsigned shorts are therefore refused in both cases.
    if (colour)
        return type == GL_UNSIGNED_BYTE || type == GL_FLOAT;
    return type == GL_BYTE || type == GL_SHORT || type == GL_FLOAT;
}

//! Component arrays GL can draw: positions present, every present array of
//! a type its pointer call takes.
bool drawable(const SArrays& a)
{
    // Positions are the one array that must exist. The others may be missing, and only those
    // present are checked for their type.
    if (!a.Position.Data || !acceptsCode(a.Position, false))
        return false;
    const SArrays::SComponentArray* plain[] = {&a.Normal, &a.TexCoord0, &a.TexCoord1};
    for (const SArrays::SComponentArray* c : plain)
        if (c->Data && !acceptsCode(*c, false))
            return false;
    return !a.Color0.Data || acceptsCode(a.Color0, true);
}

//! Integer normals as GL takes them: signed normalised, (2c + 1) / levels.
template <class E>
void readSignedNormalised(const SArrays::SAccessorEx<core::vector3d, E>& a, u32 count, f32 levels,
                          core::array<core::vector3df>& out)
{
    // For bytes levels is 255: a stored 127 gives 255 / 255 = 1, and -128 gives -255 / 255 = -1. A
    // stored 0 becomes 1 / 255 and not exactly 0. Shorts work alike with 65535.
    for (u32 k = 0; k < count; ++k)
        out[k].set((2.f * (f32)a.getStored(k, 0) + 1.f) / levels, (2.f * (f32)a.getStored(k, 1) + 1.f) / levels,
                   (2.f * (f32)a.getStored(k, 2) + 1.f) / levels);
}

//! Positions of component arrays as floats, de-quantised; false when
//! neither the float nor the 16-bit accessor fits.
bool readPositions(const SArrays& a, u32 count, core::array<core::vector3df>& out)
{
    SArrays::SAccessorEx<core::vector3d, f32> floats = {};
    SArrays::SAccessorEx<core::vector3d, s16> shorts = {};
    // The accessor getters report success with 0. The short accessor is tried only when the float
    // one does not fit, and out is left untouched when both fail.
    const bool isFloat = a.getPositionAccessor(floats) == 0;
    if (!isFloat && a.getPositionAccessor(shorts) != 0)
        return false;
    out.set_used(count);
    for (u32 k = 0; k < count; ++k)
        out[k] = isFloat ? floats[k] : shorts[k];
    return true;
}

//! Normals of component arrays as GL sees them (integer normals are signed
//! normalised); false when no accessor fits.
bool readNormals(const SArrays& a, u32 count, core::array<core::vector3df>& out)
{
    SArrays::SAccessorEx<core::vector3d, f32> floats = {};
    SArrays::SAccessorEx<core::vector3d, s16> shorts = {};
    SArrays::SAccessorEx<core::vector3d, c8> bytes = {};
    out.set_used(count);
    // The accessors are tried from float to short to byte, and the first that fits fills out.
    // Integer normals go through readSignedNormalised so the CPU result agrees with what GL
    // computes from the same array.
    if (a.getNormalAccessor(floats) == 0)
    {
        for (u32 k = 0; k < count; ++k)
            out[k] = floats[k];
        return true;
    }
    if (a.getNormalAccessor(shorts) == 0)
    {
        readSignedNormalised(shorts, count, 65535.f, out);
        return true;
    }
    if (a.getNormalAccessor(bytes) == 0)
    {
        readSignedNormalised(bytes, count, 255.f, out);
        return true;
    }
    // Empties the array again, so a failed read leaves no unset normals in it.
    out.set_used(0);
    return false;
}

//! Normal, first texture-coordinate and position arrays of interleaved records.
template <class T> void setRecordPointers(const T* v, GLsizei stride, const u8* colours)
{
    // Colours come from a separate, tightly packed array, hence stride 0, while the other pointers
    // address fields inside the first record and step by the record size.
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glNormalPointer(GL_FLOAT, stride, &v->Normal);
    glTexCoordPointer(2, GL_FLOAT, stride, &v->TCoords);
    glVertexPointer(3, GL_FLOAT, stride, &v->Position);
}
} // namespace

// Checks the input, sets the client arrays for the vertex type, lets generateTexCoords replace
// texture coordinates where needed, draws, and undoes array and matrix changes. For component
// arrays, vertices points to an S3DVertexComponentArrays and not to vertex records. Rejected input
// returns before any GL state is touched.
void COpenGLESDriver::drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList,
                                              u32 primitiveCount, E_VERTEX_TYPE vType,
                                              scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType)
{
    if (!primitiveCount || !vertexCount || !checkPrimitiveCount(primitiveCount))
        return;
    // No GL buffer object is ever bound, so arrays are always read from
    // client memory: a null array would be read from address 0.
    const bool indexed = pType != scene::EPT_POINTS && pType != scene::EPT_POINT_SPRITES;
    // Points are drawn without indices, so for them a null index list is allowed. The vertex limit
    // keeps vertexCount * 4, the size of the colour buffer, within 32 bits: 0x3FFFFFFF * 4 is
    // 0xFFFFFFFC.
    if (!vertices || (indexed && !indexList) || vertexCount > 0x3FFFFFFFu)
        return;
    const SArrays* arrays = vType == EVT_COMPONENT_ARRAYS ? static_cast<const SArrays*>(vertices) : 0;
    // Checked before the first pointer call, because a refused array in the middle of the setup
    // would leave state half changed.
    if (arrays && !drawable(*arrays))
        return;
    if (vType > EVT_COMPONENT_ARRAYS)
        return;

    CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);

    // Colours: SColor words become the red, green, blue, alpha bytes GL reads.
    if (!arrays)
    {
        // The step between records depends on the type, but the colour is read through S3DVertex
        // for all three, so the larger records must begin with the same fields.
        const u32 stride = vType == EVT_STANDARD ? sizeof(S3DVertex)
                           : vType == EVT_2TCOORDS ? sizeof(S3DVertex2TCoords)
                                                   : sizeof(S3DVertexTangents);
        VertexColorBuffer.set_used(vertexCount * 4);
        const u8* src = static_cast<const u8*>(vertices);
        u8* dst = VertexColorBuffer.pointer();
        for (u32 k = 0; k < vertexCount; ++k, src += stride, dst += 4)
        {
            const SColor c = reinterpret_cast<const S3DVertex*>(src)->Color;
            dst[0] = (u8)c.getRed();
            dst[1] = (u8)c.getGreen();
            dst[2] = (u8)c.getBlue();
            dst[3] = (u8)c.getAlpha();
        }
    }

    // Runs ahead of the code below that reads CurrentTexture, LastMaterial and TexGenUnits, and
    // ahead of the matrix pushes, which build on the matrices in place by then.
    setRenderStates3DMode();

    clientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Points start without normals and texture coordinates. The component-array case below enables
    // or disables these two arrays itself, depending on the data present.
    if (indexed)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
    }

    // Float texture coordinates on a further client unit.
    const auto unitCoords = [this](GLenum unit, GLint size, GLsizei stride, const void* data) {
        clientActiveTexture(unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(size, GL_FLOAT, stride, data);
    };
    bool pushedModelView = false;
    bool pushedTexture = false;
    switch (vType)
    {
    case EVT_STANDARD:
    {
        const S3DVertex* v = static_cast<const S3DVertex*>(vertices);
        setRecordPointers(v, sizeof(S3DVertex), VertexColorBuffer.const_pointer());
        // With a second texture bound, unit 1 reuses the single coordinate set of the record. The
        // clean-up tests the same condition. setRecordPointers has to come first, as it relies on
        // client unit 0 being selected.
        if (CurrentTexture[1])
            unitCoords(GL_TEXTURE1, 2, sizeof(S3DVertex), &v->TCoords);
        break;
    }
    case EVT_2TCOORDS:
    {
        const S3DVertex2TCoords* v = static_cast<const S3DVertex2TCoords*>(vertices);
        setRecordPointers(v, sizeof(S3DVertex2TCoords), VertexColorBuffer.const_pointer());
        unitCoords(GL_TEXTURE1, 2, sizeof(S3DVertex2TCoords), &v->TCoords2);
        break;
    }
    case EVT_TANGENTS:
    {
        const S3DVertexTangents* v = static_cast<const S3DVertexTangents*>(vertices);
        setRecordPointers(v, sizeof(S3DVertexTangents), VertexColorBuffer.const_pointer());
        // Tangent and binormal travel as three-component texture coordinates on units 1 and 2.
        unitCoords(GL_TEXTURE1, 3, sizeof(S3DVertexTangents), &v->Tangent);
        unitCoords(GL_TEXTURE2, 3, sizeof(S3DVertexTangents), &v->Binormal);
        break;
    }
    case EVT_COMPONENT_ARRAYS:
    {
        const SArrays& a = *arrays;
        // Quantised arrays are drawn as stored; their scale and offset become
        // a pushed matrix.
        if (a.Position.Type != SArrays::ECT_FLOAT)
        {
            // The matrix is column by column: scale on the diagonal, offset in the last column.
            // With scale 0.01 and offset 5 a stored 200 becomes 7. glMultMatrixf multiplies from
            // the right, so this happens before the existing modelview transformation.
            const GLfloat m[16] = {a.PositionScale.X, 0.f, 0.f, 0.f, 0.f, a.PositionScale.Y, 0.f, 0.f,
                                   0.f, 0.f, a.PositionScale.Z, 0.f, a.PositionOffset.X, a.PositionOffset.Y,
                                   a.PositionOffset.Z, 1.f};
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glMultMatrixf(m);
            pushedModelView = true;
        }
        glVertexPointer(3, VertexComponentTypeMap[a.Position.Type], a.Position.Stride, a.Position.Data);

        if (a.Normal.Data)
        {
            // Enabled here again because for points the common part above left the normal array
            // off.
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(VertexComponentTypeMap[a.Normal.Type], a.Normal.Stride, a.Normal.Data);
        }
        else
            glDisableClientState(GL_NORMAL_ARRAY);

        if (a.TexCoord0.Data)
        {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            if (a.TexCoord0.Type != SArrays::ECT_FLOAT)
            {
                // Same idea as for positions, with scale and offset for u and v only. The flag
                // makes the clean-up pop the texture stack exactly when it was pushed.
                const GLfloat m[16] = {a.TexCoord0Scale[0], 0.f, 0.f, 0.f, 0.f, a.TexCoord0Scale[1], 0.f, 0.f,
                                       0.f, 0.f, 1.f, 0.f, a.TexCoord0Offset[0], a.TexCoord0Offset[1], 0.f, 1.f};
                glMatrixMode(GL_TEXTURE);
                glPushMatrix();
                glMultMatrixf(m);
                pushedTexture = true;
            }
            glTexCoordPointer(2, VertexComponentTypeMap[a.TexCoord0.Type], a.TexCoord0.Stride, a.TexCoord0.Data);
        }
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);

        if (a.TexCoord1.Data)
        {
            // Client unit 1 stays selected after this; the colour pointer below does not depend on
            // the client unit, and the clean-up returns to unit 0.
            clientActiveTexture(GL_TEXTURE1);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, VertexComponentTypeMap[a.TexCoord1.Type], a.TexCoord1.Stride, a.TexCoord1.Data);
        }

        if (a.Color0.Data)
        {
            // Lets the vertex colours act as material colours under lighting. Without a colour
            // array this is switched off and the colours of the last material are set instead.
            glEnable(GL_COLOR_MATERIAL);
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, VertexComponentTypeMap[a.Color0.Type], a.Color0.Stride, a.Color0.Data);
        }
        else
        {
            glDisableClientState(GL_COLOR_ARRAY);
            glDisable(GL_COLOR_MATERIAL);
            setMaterialColor(LastMaterial);
        }
        break;
    }
    default:
        break;
    }

    // The blocks have to live until after drawPrimitives, because GL reads the generated
    // coordinates from them during the draw.
    void* texGenBlocks[4] = {0, 0, 0, 0};
    // Comes after the switch for two reasons: vertex and normal pointers are read back from GL for
    // record types, and the generated coordinates replace pointers set there.
    if (TexGenUnits)
        generateTexCoords(vertexCount, arrays, texGenBlocks);

    drawPrimitives(vertexCount, static_cast<const u16*>(indexList), primitiveCount, pType);

    // Clean-up.
    if (vType == EVT_TANGENTS)
    {
        clientActiveTexture(GL_TEXTURE2);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Mirrors the setup: unit 1 is left alone only for standard vertices without a second texture.
    if (vType != EVT_STANDARD || CurrentTexture[1])
    {
        clientActiveTexture(GL_TEXTURE1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    clientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
    // Each pop is tied to its push flag; an unmatched pop would take away a matrix belonging to
    // other code.
    if (pushedModelView)
    {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    if (pushedTexture)
    {
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
    }

    // The heap gives blocks back last in, first out.
    for (u32 u = 4; u > 0; --u)
        if (texGenBlocks[u - 1])
            releaseProcessBuffer(texGenBlocks[u - 1]);
}

// For every unit whose bit is set in TexGenUnits, computes one coordinate pair per vertex into a
// heap block and points the unit at it. Blocks must come in as four nulls; those still set on
// return belong to the caller, which releases them after drawing. A unit that fails is logged and
// skipped, and the others go on.
void COpenGLESDriver::generateTexCoords(u32 vertexCount, const S3DVertexComponentArrays* arrays, void* blocks[4])
{
    const core::matrix4 modelView = getViewWorldMatrix();
    const core::vector3df* positions = 0;
    const core::vector3df* normals = 0;
    GLint positionStride = 0, normalStride = 0;
    bool readBack = false;
    for (u32 u = 0; u < 4; ++u)
    {
        if (!(TexGenUnits & (1u << u)))
            continue;
        // Mode 1 computes from positions and normals, mode 2 from normals alone; other modes get
        // no block.
        const u32 mode = TexGenMode[u];
        if (mode != 1 && mode != 2)
            continue;
        // Two floats take 8 bytes per vertex. The limit of 0x7FFFFFFF / 8, which is 268435455
        // vertices, keeps the product inside the signed size argument.
        blocks[u] = vertexCount <= 0x7FFFFFFFu / 8 ? allocProcessBuffer((s32)(vertexCount * 8)) : 0;
        if (!blocks[u])
        {
            os::Printer::log(DrawName, " failed to allocate process buffer for tex gen", ELL_ERROR);
            continue;
        }
        // Positions and normals are the same for all units, so they are fetched once, when the
        // first unit needs them.
        if (!readBack)
        {
            readBack = true;
            if (arrays)
            {
                // Quantised arrays are read through their accessors, de-quantised.
                if (readPositions(*arrays, vertexCount, TexGenPositions))
                {
                    positions = TexGenPositions.const_pointer();
                    positionStride = sizeof(core::vector3df);
                }
                if (arrays->Normal.Data && readNormals(*arrays, vertexCount, TexGenNormals))
                {
                    normals = TexGenNormals.const_pointer();
                    normalStride = sizeof(core::vector3df);
                }
            }
            else
            {
                GLvoid* p = 0;
                // For records the pointers set by drawVertexPrimitiveList are asked back from GL,
                // which avoids a second switch over vertex types. They point into the caller's
                // records.
                glGetPointerv(GL_VERTEX_ARRAY_POINTER, &p);
                glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &positionStride);
                // In GL a stride of 0 means tightly packed, but the loops over the vertices need
                // the real step, here three floats.
                if (!positionStride)
                    positionStride = sizeof(core::vector3df);
                positions = static_cast<const core::vector3df*>(p);
                // The normal array is off for points, and then normals stays null and the units
                // are skipped below.
                if (glIsEnabled(GL_NORMAL_ARRAY))
                {
                    glGetPointerv(GL_NORMAL_ARRAY_POINTER, &p);
                    glGetIntegerv(GL_NORMAL_ARRAY_STRIDE, &normalStride);
                    if (!normalStride)
                        normalStride = sizeof(core::vector3df);
                    normals = static_cast<const core::vector3df*>(p);
                }
            }
        }
        if (!normals || (mode == 1 && !positions))
        {
            os::Printer::log(DrawName,
                             mode == 1 ? " requesting sphere map tex gen with no normals"
                                       : " requesting simple sphere map tex gen with no normals",
                             ELL_ERROR);
            // This block is the latest one allocated, so giving it back at once keeps the last in,
            // first out order. Clearing the entry prevents the caller from releasing it again.
            releaseProcessBuffer(blocks[u]);
            blocks[u] = 0;
            continue;
        }
        core::vector2df* out = static_cast<core::vector2df*>(blocks[u]);
        // The 8 is the step between output pairs and matches the size used for the allocation and
        // the stride passed to glTexCoordPointer below.
        if (mode == 1)
            computeSphereMapTexCoords(modelView, 0, (s32)vertexCount, positions, positionStride, normals,
                                      normalStride, out, 8, getOrientation3D());
        else
            computeSimpleSphereMapTexCoords(modelView, (s32)vertexCount, normals, normalStride, out, 8, false,
                                            getOrientation3D());
    }
    for (u32 u = 0; u < 4; ++u)
        if (blocks[u])
        {
            // May leave another client unit selected; the caller goes back to unit 0 in its
            // clean-up.
            clientActiveTexture(GL_TEXTURE0 + u);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 8, blocks[u]);
        }
}

// Translates a primitive count into the index count of each mode; the index list must be long
// enough for it, as nothing here checks that. Wireframe is tested before the point cloud and wins
// when both are set. Indices are read as 16-bit values.
void COpenGLESDriver::drawPrimitives(u32 vertexCount, const u16* indices, u32 n, scene::E_PRIMITIVE_TYPE pType)
{
    const bool wireframe = Material.Wireframe;
    const GLenum points = GL_POINTS;
    // A filled mode, or points when the material asks for a point cloud.
    const auto filled = [this](GLenum mode) { return Material.PointCloud ? (GLenum)GL_POINTS : mode; };
    switch (pType)
    {
    case scene::EPT_POINTS:
    case scene::EPT_POINT_SPRITES:
        // Not indexed: never more points than there are vertices.
        glDrawArrays(points, 0, (GLsizei)(n < vertexCount ? n : vertexCount));
        break;
    case scene::EPT_LINE_STRIP:
        glDrawElements(GL_LINE_STRIP, n + 1, GL_UNSIGNED_SHORT, indices);
        break;
    case scene::EPT_LINE_LOOP:
        glDrawElements(GL_LINE_LOOP, n, GL_UNSIGNED_SHORT, indices);
        break;
    case scene::EPT_LINES:
        glDrawElements(GL_LINES, 2 * n, GL_UNSIGNED_SHORT, indices);
        break;
    case scene::EPT_TRIANGLE_STRIP:
        // Triangle i of a strip uses indices i, i + 1 and i + 2, so each outline starts one index
        // further on. The filled strip needs n + 2 indices in a single call.
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
                glDrawElements(GL_LINE_LOOP, 3, GL_UNSIGNED_SHORT, indices + i);
        else
            glDrawElements(filled(GL_TRIANGLE_STRIP), n + 2, GL_UNSIGNED_SHORT, indices);
        break;
    case scene::EPT_TRIANGLE_FAN:
        if (wireframe)
        {
            glDrawElements(GL_LINE_LOOP, n, GL_UNSIGNED_SHORT, indices);
            for (u32 k = 2; k <= n; ++k)
            {
                const u16 pair[2] = {indices[0], indices[k]};
                glDrawElements(GL_LINES, 2, GL_UNSIGNED_SHORT, pair);
            }
        }
        glDrawElements(filled(GL_TRIANGLE_FAN), n + 2, GL_UNSIGNED_SHORT, indices);
        break;
    case scene::EPT_TRIANGLES:
        // Each triangle owns three indices, so outline i starts at 3 * i; the filled form sends
        // all 3 * n together.
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
                glDrawElements(GL_LINE_LOOP, 3, GL_UNSIGNED_SHORT, indices + 3 * i);
        else
            glDrawElements(filled(GL_TRIANGLES), 3 * n, GL_UNSIGNED_SHORT, indices);
        break;
    case scene::EPT_QUAD_STRIP:
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
            {
                // A strip stores its corners in zigzag order, so the last two are swapped to walk
                // around the edge. Quad 1 takes indices 2, 3, 5, 4.
                const u16 quad[4] = {indices[2 * i], indices[2 * i + 1], indices[2 * i + 3], indices[2 * i + 2]};
                glDrawElements(GL_LINE_LOOP, 4, GL_UNSIGNED_SHORT, quad);
            }
        else
            glDrawElements(filled(GL_TRIANGLE_STRIP), 2 * n + 2, GL_UNSIGNED_SHORT, indices);
        break;
    case scene::EPT_QUADS:
        // GL ES has no quad primitive. Each quad is drawn as a fan of its four indices, which
        // costs one call per quad, while a point cloud can send all 4 * n indices in one call.
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
                glDrawElements(GL_LINE_LOOP, 4, GL_UNSIGNED_SHORT, indices + 4 * i);
        else if (Material.PointCloud)
            glDrawElements(GL_POINTS, 4 * n, GL_UNSIGNED_SHORT, indices);
        else
            for (u32 i = 0; i < n; ++i)
                glDrawElements(GL_TRIANGLE_FAN, 4, GL_UNSIGNED_SHORT, indices + 4 * i);
        break;
    // Here n is the number of corners of a single polygon, not a number of polygons, so the filled
    // form uses n indices.
    case scene::EPT_POLYGON:
        if (wireframe)
            for (u32 i = 0; i < n; ++i)
                glDrawElements(GL_LINE_LOOP, n, GL_UNSIGNED_SHORT, indices);
        else
            glDrawElements(filled(GL_TRIANGLE_FAN), n, GL_UNSIGNED_SHORT, indices);
        break;
    default:
        break;
    }
}

// Draws through the current 3D states. The colour array is not enabled here, so the colour set
// with glColor4ub applies to both ends.
void COpenGLESDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    setRenderStates3DMode();
    ++DrawCalls;
    static GLfloat points[6];
    points[0] = start.X;
    points[1] = start.Y;
    points[2] = start.Z;
    points[3] = end.X;
    points[4] = end.Y;
    points[5] = end.Z;
    glColor4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
               (GLubyte)color.getAlpha());
    glVertexPointer(3, GL_FLOAT, 0, points);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawArrays(GL_LINES, 0, 2);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Hardware buffers. GL ES 1 here gets no buffer object: the names stay 0, so
// preparing a link always fails, the link is deleted again and the mesh
// buffer is drawn from client memory.

COpenGLESDriver::SHWBufferLink_opengl::SHWBufferLink_opengl(const scene::IMeshBuffer* meshBuffer)
    : SHWBufferLink(meshBuffer), vbo_verticesID(0), vbo_indicesID(0), vbo_verticesSize(0), vbo_indicesSize(0)
{
}

// Returns null for a missing mesh buffer or one that wants neither vertices nor indices mapped.
// Otherwise it registers a link in HWBufferMap and tries to fill it.
CNullDriver::SHWBufferLink* COpenGLESDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb || (mb->getHardwareMappingHint_Index() == scene::EHM_NEVER &&
                mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER))
        return 0;
    SHWBufferLink_opengl* link = new (MEMHINT_NONE) SHWBufferLink_opengl(mb);
    if (!link)
        return 0;
    // The link must be in the map before the update, because the failure path below removes it
    // through deleteHardwareBuffer.
    if (!HWBufferMap.insert(mb, link))
    {
        // The map keeps its existing entry for this mesh buffer.
        delete link;
        return 0;
    }
    // The hints have to be copied before the update, which decides from Mapped_Vertex and
    // Mapped_Index which halves to handle.
    link->ChangedID_Vertex = mb->getChangedID_Vertex();
    link->ChangedID_Index = mb->getChangedID_Index();
    link->Mapped_Vertex = mb->getHardwareMappingHint_Vertex();
    link->Mapped_Index = mb->getHardwareMappingHint_Index();
    if (!updateHardwareBuffer(link))
    {
        // With a vertex hint set, the update sees name 0, goes through updateVertexHardwareBuffer
        // to recordBufferSize and gets false there. An index hint alone takes the matching path
        // for indices.
        deleteHardwareBuffer(link);
        return 0;
    }
    return link;
}

// Handles vertices, then indices; a failure with the vertices leaves the indices untouched. Halves
// hinted EHM_NEVER are skipped, and with nothing to do the result is true.
bool COpenGLESDriver::updateHardwareBuffer(SHWBufferLink* hwBuffer)
{
    if (!hwBuffer)
        return false;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hwBuffer);
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    // A half is processed when its change counter moved or it has no buffer name. The counter is
    // stored before the attempt, so it counts as seen even when the attempt fails.
    if (link->Mapped_Vertex != scene::EHM_NEVER &&
        (link->ChangedID_Vertex != mb->getChangedID_Vertex() || !link->vbo_verticesID))
    {
        link->ChangedID_Vertex = mb->getChangedID_Vertex();
        if (!updateVertexHardwareBuffer(link))
            return false;
    }
    if (link->Mapped_Index != scene::EHM_NEVER &&
        (link->ChangedID_Index != mb->getChangedID_Index() || !link->vbo_indicesID))
    {
        link->ChangedID_Index = mb->getChangedID_Index();
        return updateIndexHardwareBuffer(link);
    }
    return true;
}

bool COpenGLESDriver::updateVertexHardwareBuffer(SHWBufferLink_opengl* link)
{
    if (!link)
        return false;
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    u32 stride;
    switch (mb->getVertexType())
    {
    case EVT_STANDARD:
        stride = sizeof(S3DVertex);
        break;
    case EVT_2TCOORDS:
        stride = sizeof(S3DVertex2TCoords);
        break;
    case EVT_TANGENTS:
        stride = sizeof(S3DVertexTangents);
        break;
    // Component arrays have no single record size and end up here.
    default:
        return false;
    }
    // The product is formed in 64 bits, so a large count cannot wrap around before
    // recordBufferSize compares it with the 32-bit limit.
    return recordBufferSize(link->vbo_verticesID, link->vbo_verticesSize, (u64)mb->getVertexCount() * stride);
}

bool COpenGLESDriver::updateIndexHardwareBuffer(SHWBufferLink_opengl* link)
{
    if (!link)
        return false;
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    u32 indexSize;
    // The cast lets any value outside the two handled types reach the default branch. Type 0 takes
    // 2 bytes per index and type 1 takes 4, so 300 indices make 600 or 1200 bytes.
    switch ((u32)mb->getIndexType())
    {
    case 0:
        indexSize = 2;
        break;
    case 1:
        indexSize = 4;
        break;
    default:
        return false;
    }
    return recordBufferSize(link->vbo_indicesID, link->vbo_indicesSize, (u64)mb->getIndexCount() * indexSize);
}

bool COpenGLESDriver::recordBufferSize(u32 name, u32& recorded, u64 size)
{
    // There is never a buffer name: nothing to fill.
    if (!name || size > 0xFFFFFFFFu)
        return false;
    // The recorded size only grows: a smaller update keeps the larger value.
    if (size > recorded)
        recorded = (u32)size;
    return glGetError() == GL_NO_ERROR;
}

void COpenGLESDriver::drawHardwareBuffer(SHWBufferLink* hwBuffer)
{
    if (!hwBuffer)
        return;
    updateHardwareBuffer(hwBuffer);
    hwBuffer->LastUsed = 0;
    const scene::IMeshBuffer* mb = hwBuffer->MeshBuffer;
    // The index count is divided by 3 because the list is drawn as triangles; 10 indices give 3
    // triangles and the last index is ignored.
    drawVertexPrimitiveList(hwBuffer->Mapped_Vertex != scene::EHM_NEVER ? 0 : mb->getVertices(),
                            mb->getVertexCount(),
                            hwBuffer->Mapped_Index != scene::EHM_NEVER ? 0 : mb->getIndices(),
                            mb->getIndexCount() / 3, mb->getVertexType(), scene::EPT_TRIANGLES, mb->getIndexType());
}

void COpenGLESDriver::deleteHardwareBuffer(SHWBufferLink* hwBuffer)
{
    if (!hwBuffer)
        return;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hwBuffer);
    // The names are cleared before the base class takes over, and the link is not touched here
    // afterwards. Callers should treat it as gone, as createHardwareBuffer does by returning null.
    link->vbo_verticesID = 0;
    link->vbo_indicesID = 0;
    CNullDriver::deleteHardwareBuffer(hwBuffer);
}

} // namespace video
} // namespace irr
