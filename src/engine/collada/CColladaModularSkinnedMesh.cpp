/*
 * Merges the vertices and indices of several skinned meshes into one heap block and shows them as
 * a single mesh buffer. A change to the module slots leads to updateBuffer, which measures the
 * modules with mergedFormat, obtains a block as the buffer policy allows and has layOut fill it
 * and point the arrays into it. At drawing time skin lends each module its stretch of the position
 * and normal columns, so modules must be walked there in the same order as in layOut. A refused
 * rebuild leaves the previous layout in use, and MergedVertices then bounds how far skinning may
 * write.
 */
#include "CColladaModularSkinnedMesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CColladaDatabase.h"
#include "SColladaRecords.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"
#include "os.h"

namespace irr
{
namespace scene
{

namespace
{
typedef video::S3DVertexComponentArrays Arrays;
typedef Arrays::SComponentArray Component;

const char* const LogHint = "CColladaModularSkinnedMesh";

//! Indices are 16-bit: the merged vertices must stay below this.
const u64 MaxMergedVertices = 65536;

//! The copied components, in record order after position and normal.
enum
{
    // The order matters: tests such as c <= TEXCOORD1 tell coordinates from colours, and record
    // offsets are handed out in this sequence.
    TEXCOORD0,
    TEXCOORD1,
    COLOR0,
    COLOR1,
    COPIED_COUNT
};

Component& copiedOf(Arrays& a, u32 c)
{
    // c must be below COPIED_COUNT; a larger value silently lands on Color1.
    switch (c)
    {
    case TEXCOORD0:
        return a.TexCoord0;
    case TEXCOORD1:
        return a.TexCoord1;
    case COLOR0:
        return a.Color0;
    default:
        return a.Color1;
    }
}

// The cast is harmless, as the other overload merely picks a member and writes nothing.
const Component& copiedOf(const Arrays& a, u32 c) { return copiedOf(const_cast<Arrays&>(a), c); }

//! Bytes of one merged element of a copied component.
u32 slotBytes(u32 c) { return c <= TEXCOORD1 ? 8 : 4; }

//! Bytes of one axis of a texture coordinate of the type.
u32 axisBytes(u32 type)
{
    switch (type)
    {
    case Arrays::ECT_BYTE:
    case Arrays::ECT_UNSIGNED_BYTE:
        return 1;
    case Arrays::ECT_SHORT:
    case Arrays::ECT_UNSIGNED_SHORT:
        return 2;
    default:
        return 4;
    }
}

//! Bytes a module's element really holds: texture coordinates of a
//! quantised type are narrower than the merged slot, and are not read past.
u32 sourceBytes(u32 c, const Component& from) { return c > TEXCOORD1 ? 4 : 2 * axisBytes(from.Type); }

f32 readAxis(const u8* p, u32 type)
{
    switch (type)
    {
    case Arrays::ECT_BYTE:
        return static_cast<f32>(static_cast<s8>(*p));
    case Arrays::ECT_UNSIGNED_BYTE:
        return static_cast<f32>(*p);
    case Arrays::ECT_SHORT:
    {
        s16 v;
        // Copied bytewise because an element at an arbitrary stride need not be aligned for its
        // type.
        std::memcpy(&v, p, 2);
        return static_cast<f32>(v);
    }
    case Arrays::ECT_UNSIGNED_SHORT:
    {
        u16 v;
        std::memcpy(&v, p, 2);
        return static_cast<f32>(v);
    }
    default:
    {
        f32 v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

//! Stores v in the type, rounded to the nearest step and kept in the type's
//! range when the type is an integer one.
void writeAxis(u8* p, u32 type, f32 v)
{
    if (type == Arrays::ECT_FLOAT)
    {
        std::memcpy(p, &v, 4);
        return;
    }
    // The unsigned types keep lo at 0 and set just the upper bound.
    f32 lo = 0.f, hi = 0.f;
    switch (type)
    {
    case Arrays::ECT_BYTE:
        lo = -128.f;
        hi = 127.f;
        break;
    case Arrays::ECT_UNSIGNED_BYTE:
        hi = 255.f;
        break;
    case Arrays::ECT_SHORT:
        lo = -32768.f;
        hi = 32767.f;
        break;
    default:
        hi = 65535.f;
        break;
    }
    // Halves round upwards: 2.5 becomes 3 and -2.5 becomes -2.
    v = std::floor(v + 0.5f);
    // The negated test also catches a NaN, which fails every comparison and so is stored as lo;
    // converting it to an integer directly would be undefined. An unsigned byte given 300 is
    // stored as 255.
    const s32 n = !(v >= lo) ? static_cast<s32>(lo) : (v > hi ? static_cast<s32>(hi) : static_cast<s32>(v));
    if (axisBytes(type) == 1)
        *p = static_cast<u8>(n);
    else
    {
        // Negative values keep their two's complement bits, so -2 is written as 0xFFFE and read
        // back as -2 through the signed type.
        const u16 w = static_cast<u16>(n);
        std::memcpy(p, &w, 2);
    }
}

//! How a module's texture coordinates are stored: the type, and the scale and
//! offset that a quantised first set is drawn with (the second set is drawn
//! as stored).
struct SCoordinateForm
{
    // Must stay declared before scaled: members are initialised in declaration order, and the
    // initialiser of scaled reads type.
    u32 type;
    bool scaled;
    f32 scale[2];
    f32 offset[2];

    SCoordinateForm(const Arrays& a, u32 c)
        : type(copiedOf(a, c).Type), scaled(c == TEXCOORD0 && type != Arrays::ECT_FLOAT)
    {
        const f32* s = c == TEXCOORD0 ? a.TexCoord0Scale : a.TexCoord1Scale;
        const f32* o = c == TEXCOORD0 ? a.TexCoord0Offset : a.TexCoord1Offset;
        for (u32 i = 0; i < 2; ++i)
        {
            // Unscaled forms get the identity (scale 1, offset 0), so the conversion needs no
            // special case for floats or the second set.
            scale[i] = scaled ? s[i] : 1.f;
            offset[i] = scaled ? o[i] : 0.f;
        }
    }

    bool operator==(const SCoordinateForm& other) const
    {
        // Compares exactly, without a tolerance: a false mismatch costs a conversion, while a
        // false match would copy raw values under the wrong scale. The scaled flag needs no test,
        // since for the same set it follows from the type.
        return type == other.type && scale[0] == other.scale[0] && scale[1] == other.scale[1] &&
               offset[0] == other.offset[0] && offset[1] == other.offset[1];
    }
};

//! n texture coordinates from one form into another: what each stands for
//! as drawn, stored again in the merged column's type and scale.
void convertCoordinates(const u8* src, u32 srcStride, const SCoordinateForm& from, u8* dst, u32 dstStride,
                        const SCoordinateForm& to, u32 n)
{
    const u32 fromAxis = axisBytes(from.type), toAxis = axisBytes(to.type);
    for (u32 k = 0; k < n; ++k, src += srcStride, dst += dstStride)
        for (u32 i = 0; i < 2; ++i)
        {
            // Goes through the drawn value. A short 512 with scale 1/1024 and offset 0 is drawn as
            // 0.5; a merged column with scale 1/2048 and offset 0 then stores 1024.
            const f32 drawn = readAxis(src + i * fromAxis, from.type) * from.scale[i] + from.offset[i];
            // With a zero target scale any stored value is drawn as the offset, so 0 is stored and
            // the division avoided.
            const f32 stored = to.scale[i] != 0.f ? (drawn - to.offset[i]) / to.scale[i] : 0.f;
            writeAxis(dst + i * toAxis, to.type, stored);
        }
}

//! The first buffer of a module and its component arrays (null when it has
//! none of that kind).
const IMeshBuffer* firstBuffer(const IColladaSkinnedMesh* m)
{
    // A null module and one without buffers both give null, which lets the callers' loops skip
    // them with one test.
    return m && m->getMeshBufferCount() ? m->getMeshBuffer(0) : 0;
}

//! What a rebuild derives from the present modules.
struct SMergedFormat
{
    bool normal;
    bool copied[COPIED_COUNT];
    u32 offset[COPIED_COUNT];
    u32 vertexSize;
    u64 vertices;
    u64 indices;
    u64 vertexBytes;
    u64 needed;
    const IColladaSkinnedMesh* first;
};

// Measures without touching the block. Two modules of 100 and 50 vertices with normals and a first
// texture set give records of 24 + 8 = 32 bytes and 4800 vertex bytes; 300 indices add 600, so
// needed is 5400. The totals are 64-bit so that callers can test them against their limits before
// narrowing.
SMergedFormat mergedFormat(const core::array<IColladaSkinnedMesh*>& modules, bool external)
{
    SMergedFormat f;
    std::memset(&f, 0, sizeof(f));
    for (u32 i = 0; i < modules.size(); ++i)
    {
        const IColladaSkinnedMesh* m = modules[i];
        if (!m)
            continue;
        if (!f.first)
            f.first = m;
        const IMeshBuffer* b0 = firstBuffer(m);
        // Components are looked up in a module's first buffer alone. Later buffers add just their
        // indices, which are taken to point into that first buffer's vertices.
        if (const Arrays* a = componentArraysOf(b0))
        {
            f.normal = f.normal || (!external && a->Normal.Data);
            // One module having the component is enough to give the column to the whole block; the
            // others leave their stretch zeroed.
            for (u32 c = 0; c < COPIED_COUNT; ++c)
                f.copied[c] = f.copied[c] || copiedOf(*a, c).Data;
        }
        // Counted even when the buffer has no component arrays, so such a module still owns a
        // stretch and later modules' bases stay right.
        f.vertices += b0 ? b0->getVertexCount() : 0;
        for (u32 j = 0; j < m->getMeshBufferCount(); ++j)
            if (const IMeshBuffer* b = m->getMeshBuffer(j))
                f.indices += b->getIndexCount();
    }
    // Position takes 12 bytes and the normal another 12; in external mode neither is stored, and
    // the record begins with the copied components.
    f.vertexSize = external ? 0 : (f.normal ? 24 : 12);
    for (u32 c = 0; c < COPIED_COUNT; ++c)
        if (f.copied[c])
        {
            f.offset[c] = f.vertexSize;
            f.vertexSize += slotBytes(c);
        }
    // Rounded up to a multiple of 4 so that the 16-bit indices behind the vertices start aligned.
    // The present slot sizes are multiples of 4 already, so this matters once a narrower slot is
    // added.
    f.vertexBytes = (f.vertices * f.vertexSize + 3) & ~static_cast<u64>(3);
    f.needed = f.vertexBytes + 2 * f.indices;
    return f;
}

//! A block of size bytes from the engine's heap (null when it cannot give it).
u8* allocBlock(u64 size)
{
    // Null also stands for a size of 0, so a caller must look at size before taking null for a
    // failure.
    return size ? new (MEMHINT_NONE) u8[static_cast<size_t>(size)] : 0;
}

} // namespace

CColladaModularSkinnedMesh::CColladaModularSkinnedMesh(const collada::CColladaDatabase& database,
                                                       collada::SController* controller,
                                                       collada::IRootSceneNode* root, s32 bufferSize, bool external)
    : IColladaSkinnedMesh(database), BufferPolicy(EBP_GROW), Buffer(0), BufferCapacity(0), Box(-1, -1, -1, 1, 1, 1),
      BoxStale(true), VertexSize(0), MergedVertices(0), External(external)
{
    if (controller)
        setId(controller->id.c_str());
    // Comes before updateBuffer, which depends on the policy and, for the fixed one, on the block
    // reserved here.
    setPolicy(bufferSize);
    collada::SModularSkin* record = controller ? controller->modularSkin() : 0;
    const u32 count = record && record->moduleCount > 0 ? static_cast<u32>(record->moduleCount) : 0;
    resizeModules(count);
    for (u32 i = 0; i < count; ++i)
    {
        collada::SInstanceController* instance = record->modules.get() + i;
        const char* url = instance->url.c_str();
        // An instance without a URL leaves its slot empty but keeps its place, so module numbers
        // match the record's instance numbers.
        if (!url || !*url)
            continue;
        IColladaMesh* mesh = Database.constructController(instance, root);
        if (!mesh)
            continue;
        const E_COLLADA_MESH_TYPE type = mesh->getType();
        // The reference returned by constructController is kept as it is, without a grab; going
        // through putModule would add one that is never dropped. A mesh of another type is
        // released instead, as the cast holds for these two types alone.
        if (type == ECMT_SKINNED || type == ECMT_MODULAR_SKINNED)
            Modules[i] = static_cast<IColladaSkinnedMesh*>(mesh);
        else
            mesh->drop();
    }
    // The result is not checked: after a refusal the mesh simply has no mesh buffer until a later
    // rebuild succeeds.
    updateBuffer(external);
    computeBoundingBox();
}

CColladaModularSkinnedMesh::CColladaModularSkinnedMesh(const collada::CColladaDatabase& database, s32 count,
                                                       IColladaSkinnedMesh** modules, s32 bufferSize, bool external)
    : IColladaSkinnedMesh(database), BufferPolicy(EBP_GROW), Buffer(0), BufferCapacity(0), Box(-1, -1, -1, 1, 1, 1),
      BoxStale(true), VertexSize(0), MergedVertices(0), External(external)
{
    setPolicy(bufferSize);
    const u32 n = count > 0 ? static_cast<u32>(count) : 0;
    resizeModules(n);
    // Unlike the other constructor this one grabs, since the caller keeps its own references. A
    // null array leaves the slots empty.
    for (u32 i = 0; modules && i < n; ++i)
        putModule(i, modules[i]);
    updateBuffer(external);
    computeBoundingBox();
}

CColladaModularSkinnedMesh::~CColladaModularSkinnedMesh()
{
    // The mesh buffers go first because they refer to the block freed next; the modules are
    // released last.
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->drop();
    irr::deleteHinted(Buffer);
    resizeModules(0);
}

void CColladaModularSkinnedMesh::setPolicy(s32 bufferSize)
{
    if (bufferSize < 0)
        BufferPolicy = EBP_GROW;
    else if (bufferSize == 0)
        BufferPolicy = EBP_EXACT;
    else
    {
        BufferPolicy = EBP_FIXED;
        Buffer = allocBlock(static_cast<u32>(bufferSize));
        // If the reservation fails the capacity is 0, so later rebuilds that need any bytes are
        // refused as too large instead of writing through null.
        BufferCapacity = Buffer ? static_cast<u32>(bufferSize) : 0;
    }
}

void CColladaModularSkinnedMesh::resizeModules(u32 count)
{
    for (u32 i = count; i < Modules.size(); ++i)
        if (Modules[i])
            Modules[i]->drop();
    const u32 old = Modules.size();
    Modules.set_used(count);
    // New slots must be null before use, because putModule drops whatever non-null pointer it
    // finds there.
    for (u32 i = old; i < count; ++i)
        Modules[i] = 0;
}

const core::aabbox3df& CColladaModularSkinnedMesh::getBoundingBox() const
{
    // The box is worked out on demand: OnAnimate just marks it stale, so frames in which nobody
    // asks cost nothing.
    if (BoxStale)
        const_cast<CColladaModularSkinnedMesh*>(this)->computeBoundingBox();
    return Box;
}

void CColladaModularSkinnedMesh::computeBoundingBox()
{
    bool first = true;
    for (u32 i = 0; i < Modules.size(); ++i)
    {
        if (!Modules[i])
            continue;
        // The first module replaces the box rather than extending it, or the previous extent would
        // never shrink. With no modules the box keeps its last value, at the start the cube from
        // -1 to 1.
        if (first)
            Box = Modules[i]->getBoundingBox();
        else
            Box.addInternalBox(Modules[i]->getBoundingBox());
        first = false;
    }
    BoxStale = false;
}

void CColladaModularSkinnedMesh::OnAnimate(u32 timeMs)
{
    for (u32 i = 0; i < Modules.size(); ++i)
        if (Modules[i])
            Modules[i]->OnAnimate(timeMs);
    BoxStale = true;
}

void CColladaModularSkinnedMesh::onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step)
{
    if (SkinningEnabled && skinsAt(step))
        skin();
}

// Points each module's render arrays at its stretch, lets it skin there and then restores them.
// With a stride of 32 and 100 vertices in the first module, the second starts 3200 bytes in. In
// external mode the pointers are the node's.
void CColladaModularSkinnedMesh::skin()
{
    u8* p = static_cast<u8*>(RenderArrays.Position.Data);
    u8* q = static_cast<u8*>(RenderArrays.Normal.Data);
    // Null when nothing is laid out, or in external mode while no positions are lent.
    if (!p)
        return;
    const u32 positionStride = RenderArrays.Position.Stride;
    const u32 normalStride = q ? RenderArrays.Normal.Stride : 0;
    // The block (or the lent one) holds the vertices of the last rebuild; a
    // module changed since (a refused rebuild) must not skin past them.
    u64 done = 0;
    for (u32 i = 0; i < Modules.size(); ++i)
    {
        IColladaSkinnedMesh* m = Modules[i];
        const IMeshBuffer* b0 = firstBuffer(m);
        if (!b0)
            continue;
        const u32 n = b0->getVertexCount();
        // Stops rather than skips: once one module does not fit, the stretches behind it no longer
        // match the layout either.
        if (done + n > MergedVertices)
            break;
        Arrays& r = m->getRenderArrays();
        r.Position.Data = p;
        r.Position.Stride = positionStride;
        r.Normal.Data = q;
        r.Normal.Stride = normalStride;
        m->skin();
        done += n;
        p += static_cast<size_t>(positionStride) * n;
        if (q)
            q += static_cast<size_t>(normalStride) * n;
        const Arrays& own = m->getSkinBufferArrays();
        // Back to the module's own skin buffer, so that it does not go on pointing into a block
        // that a later rebuild may free.
        r.Position.Data = own.Position.Data;
        r.Position.Stride = own.Position.Stride;
        r.Normal.Data = own.Normal.Data;
        r.Normal.Stride = own.Normal.Stride;
    }
}

void CColladaModularSkinnedMesh::setIsSkinningEnabled(bool on)
{
    // Skinned data kept outside: the node decides.
    if (External)
        return;
    for (u32 i = 0; i < Modules.size(); ++i)
        if (Modules[i])
            Modules[i]->setIsSkinningEnabled(on);
    IColladaSkinnedMesh::setIsSkinningEnabled(on);
}

// On success the arrays and the mesh buffer still point at the freed block, so the caller must
// follow with layOut or dropMeshBuffers.
bool CColladaModularSkinnedMesh::replaceBlock(u32 size)
{
    // The new block first: when it cannot be had, the old one (which the
    // mesh buffer may show) stays.
    u8* block = allocBlock(size);
    if (size && !block)
        return false;
    irr::deleteHinted(Buffer);
    Buffer = block;
    BufferCapacity = size;
    return true;
}

// The policy stays as it is: under the fixed one the new size becomes the limit for later
// rebuilds, while the exact one replaces the block again at the next.
s32 CColladaModularSkinnedMesh::realloc(u32 size)
{
    if (!replaceBlock(size))
        return EUR_NO_MEMORY;
    // Nothing may show the old block any more: lay the modules out afresh
    // when they fit, else show nothing until the next rebuild.
    if (!MeshBuffers.empty())
    {
        const SMergedFormat f = mergedFormat(Modules, External);
        // The same conditions updateBuffer enforces; needed being at most a 32-bit size covers its
        // overflow test as well.
        if (f.needed <= size && f.vertices < MaxMergedVertices)
            return layOut(External);
        dropMeshBuffers();
    }
    return EUR_OK;
}

void CColladaModularSkinnedMesh::dropMeshBuffers()
{
    for (u32 i = 0; i < MeshBuffers.size(); ++i)
        MeshBuffers[i]->drop();
    MeshBuffers.clear();
    MaterialBindings.clear();
    MergedVertices = 0;
    SkinBufferArrays.Position.Data = SkinBufferArrays.Normal.Data = 0;
    // Null positions make skin return at once, so nothing is written until a layout sets them
    // again.
    RenderArrays.Position.Data = RenderArrays.Normal.Data = 0;
    for (u32 c = 0; c < COPIED_COUNT; ++c)
        copiedOf(RenderArrays, c).Data = 0;
}

s32 CColladaModularSkinnedMesh::updateBuffer(bool external)
{
    const SMergedFormat f = mergedFormat(Modules, external);
    // Tested before the block is touched, so a refusal leaves the old layout whole. 65535 merged
    // vertices pass and 65536 do not; the second test makes the narrowing of needed lossless.
    if (f.vertices >= MaxMergedVertices || f.needed > 0xFFFFFFFFu)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "cannot merge %llu vertices: 16-bit indices address at most %llu",
                      static_cast<unsigned long long>(f.vertices), static_cast<unsigned long long>(MaxMergedVertices));
        os::Printer::log(text, LogHint, ELL_ERROR);
        return EUR_NO_MEMORY;
    }
    const u32 needed = static_cast<u32>(f.needed);
    switch (BufferPolicy)
    {
    case EBP_EXACT:
        // Replaced even when the size is unchanged; a need of 0 frees the block and leaves Buffer
        // null.
        if (!replaceBlock(needed))
            return EUR_NO_MEMORY;
        break;
    case EBP_FIXED:
        if (BufferCapacity < needed)
        {
            char text[128];
            std::snprintf(text, sizeof(text), "failed to allocate buffer of size %u (max set to %u)", needed,
                          BufferCapacity);
            os::Printer::log(text, LogHint, ELL_ERROR);
            return EUR_TOO_LARGE;
        }
        break;
    case EBP_GROW:
        // Never shrinks: a block that is large enough is reused as it stands.
        if (BufferCapacity < needed && !replaceBlock(needed))
            return EUR_NO_MEMORY;
        break;
    default:
        break;
    }
    return layOut(external);
}

// Requires a block of at least the needed bytes and fewer than MaxMergedVertices vertices; both
// callers check this. The steps depend on each other: array pointers, clearing, copied columns,
// indices, then the mesh buffer.
s32 CColladaModularSkinnedMesh::layOut(bool external)
{
    const SMergedFormat f = mergedFormat(Modules, external);
    External = external;
    if (!f.first)
    {
        // Nothing to show; the block may be gone (exact policy).
        dropMeshBuffers();
        return EUR_OK;
    }
    VertexSize = f.vertexSize;
    MergedVertices = static_cast<u32>(f.vertices);

    // Where each component lies in the block.
    SkinBufferArrays.Position.Data = external ? 0 : Buffer;
    // Lent positions are taken as tightly packed, three floats of 4 bytes each; own ones are a
    // whole record apart.
    SkinBufferArrays.Position.Stride = external ? 12 : VertexSize;
    SkinBufferArrays.Normal.Data = !external && f.normal ? Buffer + 12 : 0;
    SkinBufferArrays.Normal.Stride = external ? 12 : VertexSize;
    setDefaultComponentArrays(RenderArrays);
    RenderArrays.Position = SkinBufferArrays.Position;
    RenderArrays.Normal = SkinBufferArrays.Normal;
    for (u32 c = 0; c < COPIED_COUNT; ++c)
    {
        Component& to = copiedOf(RenderArrays, c);
        to.Data = f.copied[c] ? Buffer + f.offset[c] : 0;
        to.Stride = VertexSize;
    }

    // The block is cleared first: a column that a module lacks must not show
    // what the heap held, or what an earlier layout left there.
    if (f.vertexBytes)
        std::memset(Buffer, 0, static_cast<size_t>(f.vertexBytes));

    // Texture coordinates and colours, module by module; the first module
    // that has a component gives its type (and quantisation), and the
    // coordinates of a module stored otherwise are converted to it.
    bool typed[COPIED_COUNT] = {false, false, false, false};
    u64 base = 0;
    for (u32 i = 0; i < Modules.size(); ++i)
    {
        const IMeshBuffer* b0 = firstBuffer(Modules[i]);
        if (!b0)
            continue;
        const u32 n = b0->getVertexCount();
        if (const Arrays* a = componentArraysOf(b0))
            for (u32 c = 0; c < COPIED_COUNT; ++c)
            {
                const Component& from = copiedOf(*a, c);
                if (!f.copied[c] || !from.Data)
                    continue; // this module's part of the column stays as it is
                if (!typed[c])
                {
                    typed[c] = true;
                    copiedOf(RenderArrays, c).Type = from.Type;
                    if (c == TEXCOORD0 || c == TEXCOORD1)
                    {
                        const f32* scale = c == TEXCOORD0 ? a->TexCoord0Scale : a->TexCoord1Scale;
                        const f32* offset = c == TEXCOORD0 ? a->TexCoord0Offset : a->TexCoord1Offset;
                        f32* toScale = c == TEXCOORD0 ? RenderArrays.TexCoord0Scale : RenderArrays.TexCoord1Scale;
                        f32* toOffset = c == TEXCOORD0 ? RenderArrays.TexCoord0Offset : RenderArrays.TexCoord1Offset;
                        std::memcpy(toScale, scale, sizeof(f32) * 3);
                        std::memcpy(toOffset, offset, sizeof(f32) * 3);
                    }
                }
                const u32 bytes = sourceBytes(c, from);
                const u8* src = static_cast<const u8*>(from.Data);
                u8* dst = Buffer + static_cast<size_t>(base) * VertexSize + f.offset[c];
                if (c <= TEXCOORD1)
                {
                    // The merged form is read after the column took its type above, so the module
                    // that gave the type compares equal and is copied bytewise without rounding.
                    const SCoordinateForm own(*a, c), merged(RenderArrays, c);
                    if (!(own == merged))
                    {
                        convertCoordinates(src, from.Stride, own, dst, VertexSize, merged, n);
                        continue;
                    }
                }
                // Copied one element at a time because source and record strides differ. Two
                // shorts fill 4 bytes of the 8-byte slot, and the rest stays zero from the
                // clearing.
                for (u32 k = 0; k < n; ++k)
                    std::memcpy(dst + static_cast<size_t>(k) * VertexSize,
                                src + static_cast<size_t>(k) * from.Stride, bytes);
            }
        base += n;
    }

    // Indices, each raised by the vertices of the modules before.
    u16* indices = reinterpret_cast<u16*>(Buffer + f.vertexBytes);
    u32 written = 0;
    base = 0;
    for (u32 i = 0; i < Modules.size(); ++i)
    {
        IColladaSkinnedMesh* m = Modules[i];
        const IMeshBuffer* b0 = firstBuffer(m);
        if (!m)
            continue;
        for (u32 j = 0; j < m->getMeshBufferCount(); ++j)
        {
            const IMeshBuffer* b = m->getMeshBuffer(j);
            const u16* from = b ? b->getIndices() : 0;
            const u32 count = b ? b->getIndexCount() : 0;
            // With 100 vertices in the modules before, index 5 becomes 105. The sum fits 16 bits
            // because the merged total stays below 65536, provided a module's indices stay within
            // its own vertices. A buffer without index data is filled with its module's first
            // vertex, which gives degenerate triangles but keeps the count equal to the measured
            // one.
            for (u32 k = 0; k < count; ++k)
                indices[written + k] = from ? static_cast<u16>(from[k] + base) : static_cast<u16>(base);
            written += count;
        }
        // Raised after all buffers of the module, since they share its first buffer's vertices.
        base += b0 ? b0->getVertexCount() : 0;
    }

    // The first module gives the material and the one binding.
    Material = firstBuffer(f.first) ? firstBuffer(f.first)->getMaterial() : video::SMaterial();
    const u32 indexCount = static_cast<u32>(f.indices);
    u16* indexData = indexCount ? indices : 0;
    // An existing buffer is repointed in place, so a pointer obtained earlier from getMeshBuffer
    // stays valid over a rebuild. The cast holds because layOut puts no other type into the list.
    if (MeshBuffers.size() == 1)
        static_cast<CColladaMeshBufferRef*>(MeshBuffers[0])
            ->setReferences(Material, RenderArrays, MergedVertices, indexData, indexCount, Box);
    else
    {
        for (u32 i = 0; i < MeshBuffers.size(); ++i)
            MeshBuffers[i]->drop();
        MeshBuffers.clear();
        IMeshBuffer* ref = new (MEMHINT_NONE)
            CColladaMeshBufferRef(Material, RenderArrays, MergedVertices, indexData, indexCount, Box);
        if (!ref)
        {
            dropMeshBuffers();
            return EUR_NO_MEMORY;
        }
        MeshBuffers.push_back(ref);
    }
    const core::array<const collada::SMaterial*>& bindings = f.first->getMaterialBindings();
    MaterialBindings.set_used(1);
    // One binding for one mesh buffer; null when the first module has none.
    MaterialBindings[0] = bindings.size() ? bindings[0] : 0;
    return EUR_OK;
}

s32 CColladaModularSkinnedMesh::setModule(u32 i, IColladaSkinnedMesh* m)
{
    if (i >= Modules.size())
        return EUR_OK;
    // Skips the rebuild too, so after a change inside the same module updateBuffer must be called
    // directly.
    if (Modules[i] == m)
        return EUR_OK;
    // The slot keeps the new module even if the rebuild is refused; the block then still shows the
    // old layout.
    putModule(i, m);
    return updateBuffer(External);
}

void CColladaModularSkinnedMesh::putModule(u32 i, IColladaSkinnedMesh* m)
{
    // Grabbed first: m may be the slot's module itself.
    if (m)
        m->grab();
    if (Modules[i])
        Modules[i]->drop();
    Modules[i] = m;
}

s32 CColladaModularSkinnedMesh::setModules(IColladaSkinnedMesh** ms, u32 count)
{
    if (count == 0)
        count = Modules.size();
    resizeModules(count);
    // A null array empties the slots; otherwise ms must hold count entries. Filling them all first
    // means one rebuild instead of one for each module.
    for (u32 i = 0; i < count; ++i)
        putModule(i, ms ? ms[i] : 0);
    return updateBuffer(External);
}

s32 CColladaModularSkinnedMesh::setModuleCount(u32 count, bool update)
{
    // Taken before the resize, which changes the size compared. Growing needs no rebuild, as empty
    // slots add no vertices or indices.
    const bool down = count < Modules.size();
    resizeModules(count);
    // Without update, a shrunk mesh goes on showing the removed modules' vertices, no longer
    // skinned, until the next rebuild.
    return update && down ? updateBuffer(External) : EUR_OK;
}

} // namespace scene
} // namespace irr
