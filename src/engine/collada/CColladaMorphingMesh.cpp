/*
 * Blends the vertex positions and normals of a base mesh and its morph targets into arrays of its
 * own, shown through proxies over the base's buffers. The constructor builds the meshes and
 * weights first, then sizes the arrays from the base's buffer 0. After that the register step
 * calls morph(), which derives the base's weight and sums the weighted sources. Meshes and Weights
 * run in parallel with the base at index 0, and RenderArrays aliases the morphed arrays, so a new
 * blend reaches the proxies without touching them.
 */
#include "CColladaMorphingMesh.h"

#include <cstring>

#include "CColladaMeshBuffer.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"

namespace irr
{
namespace collada
{

namespace
{

//! out[i] = w x source[i] for n vectors of three floats, source stepping by
//! stride; a plain copy when w is 1 and the source is packed. A component
//! the source lacks counts as zero.
void blendFirst(f32* out, const void* source, u32 stride, u32 n, f32 w)
{
    // Only normals can arrive here as null, since blendSource() demands positions; the zeros give
    // later blendAdd() calls a defined start.
    if (!source)
    {
        std::memset(out, 0, static_cast<size_t>(n) * 12);
        return;
    }
    // Twelve bytes is three packed f32, so the source has the layout of out and can be copied
    // whole.
    if (w == 1.0f && stride == 12)
    {
        std::memcpy(out, source, static_cast<size_t>(n) * 12);
        return;
    }
    const u8* s = static_cast<const u8*>(source);
    for (u32 i = 0; i < n; ++i, s += stride, out += 3)
    {
        const f32* v = reinterpret_cast<const f32*>(s);
        out[0] = w * v[0];
        out[1] = w * v[1];
        out[2] = w * v[2];
    }
}

//! out[i] += w x source[i] (without the product when w is 1).
void blendAdd(f32* out, const void* source, u32 stride, u32 n, f32 w)
{
    if (!source)
        return;
    const u8* s = static_cast<const u8*>(source);
    if (w == 1.0f)
    {
        for (u32 i = 0; i < n; ++i, s += stride, out += 3)
        {
            const f32* v = reinterpret_cast<const f32*>(s);
            out[0] += v[0];
            out[1] += v[1];
            out[2] += v[2];
        }
        return;
    }
    for (u32 i = 0; i < n; ++i, s += stride, out += 3)
    {
        const f32* v = reinterpret_cast<const f32*>(s);
        out[0] += w * v[0];
        out[1] += w * v[1];
        out[2] += w * v[2];
    }
}

//! The arrays of a mesh's buffer 0 when it has at least n float positions;
//! otherwise null (a missing or too short mesh takes no part).
const video::S3DVertexComponentArrays* blendSource(const scene::IMesh* mesh, u32 n)
{
    if (!mesh || mesh->getMeshBufferCount() == 0)
        return 0;
    const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
    const video::S3DVertexComponentArrays* a = scene::componentArraysOf(buffer);
    // The count is a lower bound: a mesh with more than n vertices takes part with its first n,
    // while a shorter one would be read past its end.
    if (!a || !a->Position.Data || a->Position.Type != video::S3DVertexComponentArrays::ECT_FLOAT ||
        buffer->getVertexCount() < n)
        return 0;
    return a;
}

} // namespace

CColladaMorphingMesh::CColladaMorphingMesh(const CColladaDatabase& database, SController& controller)
    : scene::IColladaMesh(database), Relative(false), Base(0), Morph(controller.morph()), VertexCount(0)
{
    setId(controller.id.c_str());
    scene::setDefaultComponentArrays(MorphArrays);
    scene::setDefaultComponentArrays(RenderArrays);
    if (!Morph)
        return;
    instanciateMesh();
    prepareMorphBuffer();
    Relative = Morph->method != 0;
}

CColladaMorphingMesh::~CColladaMorphingMesh()
{
    // Meshes[0] is the base's reference.
    for (u32 i = 0; i < Meshes.size(); ++i)
        if (Meshes[i])
            Meshes[i]->drop();
    for (u32 i = 0; i < Buffers.size(); ++i)
        Buffers[i]->drop();
    // MorphArrays owns this memory; RenderArrays merely repeats the two pointers beside the base's
    // own, so it is not freed.
    irr::deleteHinted(static_cast<f32*>(MorphArrays.Position.Data));
    irr::deleteHinted(static_cast<f32*>(MorphArrays.Normal.Data));
}

bool CColladaMorphingMesh::instanciateMesh()
{
    const s32 targets = Morph->targets.count > 0 ? Morph->targets.count : 0;
    Meshes.reallocate(static_cast<u32>(targets) + 1);
    Weights.reallocate(static_cast<u32>(targets) + 1);

    const char* id = CColladaDatabase::urlId(Morph->source);
    Base = Database.constructGeometry(id, 0);
    if (!Base)
        Base = Database.constructController(id, 0);
    // A null base is pushed too, so that target j stays at index j + 1 in both arrays.
    Meshes.push_back(Base);
    Weights.push_back(1.0f);
    for (s32 j = 0; j < targets; ++j)
    {
        Meshes.push_back(Database.constructGeometry(Morph->targets[j].get(), 0));
        // A target without a weight starts at 0: with three targets and two weights, the third
        // adds nothing until its weight is set.
        Weights.push_back(j < Morph->weights.count ? Morph->weights[j] : 0.0f);
    }
    const u32 buffers = Base ? Base->getMeshBufferCount() : 0;
    MaterialBindings.set_used(buffers);
    for (u32 i = 0; i < buffers; ++i)
        MaterialBindings[i] = 0;
    return Base != 0;
}

void CColladaMorphingMesh::prepareMorphBuffer()
{
    // Without a base (or its positions) there is nothing to show.
    const video::S3DVertexComponentArrays* base =
        Base && Base->getMeshBufferCount() ? scene::componentArraysOf(Base->getMeshBuffer(0)) : 0;
    if (!base || !base->Position.Data)
        return;
    const u32 n = Base->getMeshBuffer(0)->getVertexCount();
    // Copying the whole set first leaves components other than positions and normals pointing at
    // the base's data, which the reference in Meshes[0] keeps alive.
    RenderArrays = *base;

    // The floats start at zero, and the extra one keeps the request non-empty when n is 0.
    f32* positions = new (MEMHINT_NONE) f32[static_cast<size_t>(n) * 3 + 1]();
    if (!positions)
        return;
    MorphArrays.Position.Data = positions;
    MorphArrays.Position.Stride = 12;
    RenderArrays.Position.Type = video::S3DVertexComponentArrays::ECT_FLOAT;
    RenderArrays.Position.Data = positions;
    RenderArrays.Position.Stride = 12;
    if (base->Normal.Data)
    {
        f32* normals = new (MEMHINT_NONE) f32[static_cast<size_t>(n) * 3 + 1]();
        MorphArrays.Normal.Data = normals;
        MorphArrays.Normal.Stride = 12;
        RenderArrays.Normal.Type = video::S3DVertexComponentArrays::ECT_FLOAT;
        RenderArrays.Normal.Data = normals;
        RenderArrays.Normal.Stride = 12;
    }
    VertexCount = n;

    const u32 count = Base->getMeshBufferCount();
    Buffers.reallocate(count);
    for (u32 i = 0; i < count; ++i)
    {
        CMeshBufferProxy* proxy = new (MEMHINT_NONE) CMeshBufferProxy();
        if (!proxy)
            break;
        proxy->Target = Base->getMeshBuffer(i);
        // The proxies get the address of this one member, filled from buffer 0, so the base's
        // buffers are taken to share a vertex set and the mesh object must stay where it is.
        proxy->Arrays = &RenderArrays;
        Buffers.push_back(proxy);
    }
}

const core::aabbox3df& CColladaMorphingMesh::getBoundingBox() const
{
    static const core::aabbox3df none(0, 0, 0, 0, 0, 0);
    return Base ? Base->getBoundingBox() : none;
}

void CColladaMorphingMesh::onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step)
{
    if (step == EPBS_REGISTER)
        morph();
}

void CColladaMorphingMesh::morph()
{
    f32* positions = static_cast<f32*>(MorphArrays.Position.Data);
    if (!positions || Weights.size() == 0)
        return;
    f32* normals = static_cast<f32*>(MorphArrays.Normal.Data);
    const u32 n = VertexCount;

    // The base's weight is derived afresh on each call. In an absolute morph the weights add up to
    // 1: targets at 0.25 and 0.5 leave 1 - 0.25 - 0.5 = 0.25 for the base. A relative morph keeps
    // the base at 1 and adds the targets on top.
    Weights[0] = 1.0f;
    if (!Relative)
        for (u32 i = 1; i < Weights.size(); ++i)
            Weights[0] = Weights[0] - Weights[i];

    // The first mesh that takes part overwrites the last blend and later ones add to it. It need
    // not be the base: a single absolute target at weight 1 takes the base's weight to 0, and that
    // target then comes first.
    bool first = true;
    for (u32 k = 0; k < Weights.size(); ++k)
    {
        const f32 w = Weights[k];
        if (w == 0.0f)
            continue;
        const video::S3DVertexComponentArrays* a = blendSource(Meshes[k], n);
        if (!a)
            continue;
        if (first)
        {
            blendFirst(positions, a->Position.Data, a->Position.Stride, n, w);
            if (normals)
                blendFirst(normals, a->Normal.Data, a->Normal.Stride, n, w);
            first = false;
        }
        else
        {
            blendAdd(positions, a->Position.Data, a->Position.Stride, n, w);
            if (normals)
                blendAdd(normals, a->Normal.Data, a->Normal.Stride, n, w);
        }
    }
}

} // namespace collada
} // namespace irr
