/*
 * Deforms a source mesh on the CPU by the weighted matrices of scene-node joints. The constructor
 * builds the source, checks the influences against its vertex count and sets up the output arrays;
 * attach() then names the tree in which joints are looked up. OnAnimate() marks the matrices
 * stale, and whichever comes first, a bounding box query or skin(), recomputes them.
 * JointPointersStale puts off the joint lookup in the same way while skinning is off. A skin whose
 * influences do not fit gets no joints, so it is not deformed and its box stays as constructed.
 */
#include "CColladaSkinnedMesh.h"

#include <cstring>

#include "CColladaDatabase.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaModularSkinnedMesh.h"
#include "ISceneNode.h"
#include "SceneFileValidation.h"
#include "irrMemHint.h"
#include "irrHintedArray.h"

namespace irr
{
namespace scene
{

namespace
{
typedef video::S3DVertexComponentArrays Arrays;

//! A box under a transformation by its two corners only, each axis ordered
//! afterwards. An identity matrix (flagged, or passing the test, which then
//! flags it) leaves the box as it is.
core::aabbox3df putUnder(const core::aabbox3df& box, const core::matrix4* m)
{
    if (!m || m->getDefinitelyIdentityMatrix() || m->isIdentity())
        return box;
    core::vector3df a, b;
    m->transformVect(a, box.MinEdge);
    m->transformVect(b, box.MaxEdge);
    // Sorting per axis is needed because a matrix can swap the corners: with X scaled by -1, a box
    // from 1 to 3 gives a.X = -1 and b.X = -3, stored as -3 to -1.
    core::aabbox3df r;
    r.MinEdge.set(a.X < b.X ? a.X : b.X, a.Y < b.Y ? a.Y : b.Y, a.Z < b.Z ? a.Z : b.Z);
    r.MaxEdge.set(a.X < b.X ? b.X : a.X, a.Y < b.Y ? b.Y : a.Y, a.Z < b.Z ? b.Z : a.Z);
    return r;
}

core::vector3df translationOf(const core::matrix4* m)
{
    return m ? m->getTranslation() : core::vector3df(0, 0, 0);
}

//! Whether shown is mesh, or holds mesh as a module at any depth.
bool shows(const IColladaMesh* shown, const IColladaMesh* mesh, u32 depth)
{
    // Equality is tested before the depth limit, so a mesh at depth 9 can still match, but a
    // modular mesh there is not opened.
    if (shown == mesh)
        return true;
    // Nesting deeper than a file may hold is not followed.
    if (!shown || shown->getType() != ECMT_MODULAR_SKINNED || depth > 8)
        return false;
    const CColladaModularSkinnedMesh* modular = static_cast<const CColladaModularSkinnedMesh*>(shown);
    for (u32 i = 0; i < modular->getModuleCount(); ++i)
        if (shows(modular->getModule(i), mesh, depth + 1))
            return true;
    return false;
}

//! The nodes under root that draw mesh.
void nodesShowing(ISceneNode* root, const IColladaMesh* mesh, core::array<ISceneNode*>& out)
{
    core::array<ISceneNode*> nodes;
    root->getSceneNodesFromType(ESNT_COLLADA_MESH, nodes);
    for (u32 i = 0; i < nodes.size(); ++i)
    {
        CColladaMeshSceneNode* node = dynamic_cast<CColladaMeshSceneNode*>(nodes[i]);
        if (node && shows(static_cast<const IColladaMesh*>(node->getMesh()), mesh, 0))
            out.push_back(nodes[i]);
    }
}

//! Whether node is one of the nodes or an ancestor of one.
bool holdsAny(const ISceneNode* node, const core::array<ISceneNode*>& nodes)
{
    for (u32 i = 0; i < nodes.size(); ++i)
        for (const ISceneNode* p = nodes[i]; p; p = p->getParent())
            if (p == node)
                return true;
    return false;
}
} // namespace

CColladaSkinnedMesh::CColladaSkinnedMesh(const collada::CColladaDatabase& database, collada::SController& controller,
                                         res::vector<res::String>*, collada::IRootSceneNode* root,
                                         bool externalBuffer)
    : IColladaSkinnedMesh(database), BindShapeIdentity(true), MatricesStale(false), JointPointersStale(true),
      Box(-1, -1, -1, 1, 1, 1), Source(0), Skin(controller.skin()), SkeletonRoot(0),
      BindShape(core::matrix4::EM4CONST_NOTHING), OwnData(0), InfluencesFit(false)
{
    setId(controller.id.c_str());
    if (!Skin)
        return;
    instanciateMesh(root);
    // The influences are walked without checks while skinning.
    const IMeshBuffer* buffer = getMeshBufferCount() ? Source->getMeshBuffer(0) : 0;
    // A result of 0 means they fit. skin() relies on this for its unchecked indexing. Without a
    // Skin the flag stays false, and the methods that test it first then do not read through the
    // null pointer.
    InfluencesFit = collada::checkSkinInfluences(*Skin, buffer ? buffer->getVertexCount() : 0) == 0;
    prepareSkinBuffer(externalBuffer);
    for (u32 i = 0; i < 16; ++i)
        BindShape[i] = Skin->bindShape[i];
    // Tested on a copy: the record's matrix keeps no flag.
    core::matrix4 test = BindShape;
    BindShapeIdentity = test.isIdentity();
}

CColladaSkinnedMesh::~CColladaSkinnedMesh()
{
    releaseJoints();
    for (u32 i = 0; i < Proxies.size(); ++i)
        Proxies[i]->drop();
    if (Source)
        Source->drop();
    irr::deleteHinted(OwnData);
}

void CColladaSkinnedMesh::instanciateMesh(collada::IRootSceneNode* root)
{
    const char* id = collada::CColladaDatabase::urlId(Skin->source);
    Source = Database.constructGeometry(id, root);
    if (!Source)
        Source = Database.constructController(id, root);
    const u32 buffers = getMeshBufferCount();
    MaterialBindings.set_used(buffers);
    for (u32 i = 0; i < buffers; ++i)
        MaterialBindings[i] = 0;
    if (Source)
        Box = Source->getBoundingBox();
}

void CColladaSkinnedMesh::prepareSkinBuffer(bool externalBuffer)
{
    const IMeshBuffer* buffer = getMeshBufferCount() ? Source->getMeshBuffer(0) : 0;
    const Arrays* source = componentArraysOf(buffer);
    if (!source)
        return;
    const u32 n = buffer->getVertexCount();
    // Components other than positions and normals keep pointing at the source's data, so Source
    // must outlive these arrays.
    RenderArrays = *source;

    irr::deleteHinted(OwnData);
    OwnData = 0;
    SkinBufferArrays.Position.Data = SkinBufferArrays.Normal.Data = 0;
    if (!externalBuffer)
    {
        const bool normals = source->Normal.Data != 0;
        // Positions and normals are interleaved, six floats or 24 bytes a vertex: vertex 2 has its
        // position at float 12 and its normal at float 15. Without normals the positions are
        // packed at 12 bytes.
        const size_t floats = static_cast<size_t>(n) * (normals ? 6 : 3);
        OwnData = new (MEMHINT_NONE) f32[floats + 1]();
        if (OwnData)
        {
            SkinBufferArrays.Position.Data = OwnData;
            SkinBufferArrays.Position.Stride = normals ? 24 : 12;
            if (normals)
            {
                SkinBufferArrays.Normal.Data = OwnData + 3;
                SkinBufferArrays.Normal.Stride = 24;
            }
        }
    }
    // With an external buffer these are null here, which makes getMeshBuffer() fall back to the
    // source and skin() return early until positions are lent.
    RenderArrays.Position = SkinBufferArrays.Position;
    RenderArrays.Normal = SkinBufferArrays.Normal;

    const u32 count = getMeshBufferCount();
    Proxies.reallocate(count);
    for (u32 i = 0; i < count; ++i)
    {
        collada::CMeshBufferProxy* proxy = new (MEMHINT_NONE) collada::CMeshBufferProxy();
        if (!proxy)
            break;
        proxy->Target = Source->getMeshBuffer(i);
        proxy->Arrays = &RenderArrays;
        Proxies.push_back(proxy);
    }
}

IMeshBuffer* CColladaSkinnedMesh::getMeshBuffer(u32 i) const
{
    if (RenderArrays.Position.Data && i < Proxies.size())
        return Proxies[i];
    return Source->getMeshBuffer(i);
}

const core::aabbox3df& CColladaSkinnedMesh::getBoundingBox() const
{
    // The box is brought up to date on demand from a const method, hence the cast. The mark is
    // cleared here as well because prepareSkeletonMtxCache() returns before clearing it while
    // skinning is off.
    if (MatricesStale)
    {
        CColladaSkinnedMesh* self = const_cast<CColladaSkinnedMesh*>(this);
        self->computeBoundingBox();
        self->MatricesStale = false;
    }
    return Box;
}

void CColladaSkinnedMesh::OnAnimate(u32 timeMs)
{
    if (Source)
        Source->OnAnimate(timeMs);
    // The matrices wait for their first use, so a joint animated after this mesh in the same pass
    // can still be read at its final transformation.
    MatricesStale = true;
}

void CColladaSkinnedMesh::onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step)
{
    // A morphing source blends first, so the skin deforms its result.
    if (Source)
        Source->onPrepareBuffersForRendering(step);
    if (SkinningEnabled && skinsAt(step))
        skin();
}

// A box query made while skinning is off clears the stale mark without computing matrices, so the
// change from off to on has to set it again.
void CColladaSkinnedMesh::setIsSkinningEnabled(bool on)
{
    // Switching on asks for new matrices; switching on again keeps a stale
    // mark (the joints may have moved since the last pass).
    MatricesStale = on ? (MatricesStale || !SkinningEnabled) : false;
    SkinningEnabled = on;
}

void CColladaSkinnedMesh::attach(ISceneNode* root)
{
    releaseJoints();
    JointPointersStale = true;
    SkeletonRoot = root;
    MatricesStale = true;
    // With skinning off the lookup is left to prepareSkeletonMtxCache(), which runs it when it
    // finds JointPointersStale set and skinning on.
    if (SkinningEnabled)
    {
        prepareSkeletonMtxPtrCache();
        JointPointersStale = false;
    }
}

void CColladaSkinnedMesh::prepareSkeletonMtxPtrCache()
{
    // The old references have to go before the entries are overwritten below, or the held nodes
    // would never be dropped.
    releaseJoints();
    const u32 joints = InfluencesFit && Skin->joints.count > 0 ? static_cast<u32>(Skin->joints.count) : 0;
    MatrixCache.set_used(joints);
    // A joint above a node that draws this mesh is not held: it lives as
    // long as that node, and a reference would keep both alive for ever.
    core::array<ISceneNode*> shownBy;
    if (SkeletonRoot && joints)
        nodesShowing(SkeletonRoot, this, shownBy);
    for (u32 j = 0; j < joints; ++j)
    {
        ISceneNode* node = SkeletonRoot ? SkeletonRoot->getSceneNodeFromScopeID(Skin->joints[j].c_str()) : 0;
        ISceneNode* held = node && !holdsAny(node, shownBy) ? node : 0;
        if (held)
            held->grab();
        MatrixCache[j].Node = held;
        // A pointer is kept rather than a copy, so later matrices follow the joint's movement. It
        // is set for joints that are found but not held, too.
        MatrixCache[j].Joint = node ? &node->getAbsoluteTransformation() : 0;
        MatrixCache[j].Matrix.makeIdentity();
    }
}

void CColladaSkinnedMesh::releaseJoints()
{
    for (u32 j = 0; j < MatrixCache.size(); ++j)
        if (MatrixCache[j].Node)
            MatrixCache[j].Node->drop();
    MatrixCache.set_used(0);
}

// Builds one matrix per joint as joint x inverse bind x bind shape, leaving out factors known to
// be the identity. The joint factor is an absolute transformation, so skinned vertices come out in
// world space.
void CColladaSkinnedMesh::prepareSkeletonMtxCache()
{
    if (!SkinningEnabled || !Skin)
        return;
    if (JointPointersStale)
    {
        prepareSkeletonMtxPtrCache();
        JointPointersStale = false;
    }
    const f32* bindShape = BindShape.pointer();
    for (u32 j = 0; j < MatrixCache.size(); ++j)
    {
        SMatrixCacheEntry& entry = MatrixCache[j];
        const f32* inverseBind = Skin->inverseBindMatrices[static_cast<s32>(j)];
        f32* m = entry.Matrix.pointer();
        // A joint not found counts as the identity.
        if (!entry.Joint || entry.Joint->getDefinitelyIdentityMatrix())
            std::memcpy(m, inverseBind, sizeof(f32) * 16);
        else
            core::multiplyAffine(m, entry.Joint->pointer(), inverseBind);
        if (!BindShapeIdentity)
        {
            f32 jb[16];
            // The product so far is copied out because m is the destination as well and could be
            // overwritten while still being read.
            std::memcpy(jb, m, sizeof(jb));
            core::multiplyAffine(m, jb, bindShape);
        }
        // makeIdentity() marked the matrix at lookup. The elements have since been written through
        // a raw pointer, and a mark left set would let code that relies on it skip the
        // transformation.
        entry.Matrix.setDefinitelyIdentityMatrix(false);
    }
    MatricesStale = false;
}

void CColladaSkinnedMesh::computeBoundingBox()
{
    prepareSkeletonMtxCache();
    // Every joint counts; without joints the box stays the source's.
    const u32 count = MatrixCache.size();
    if (count == 0)
        return;
    if (Skin->jointBoxes.count != 0)
    {
        // A joint box lies in its joint's own space, so the joint's transformation alone moves it,
        // without the inverse bind. Entry 0 replaces the old Box; adding to it instead would let
        // the box only grow from pose to pose.
        Box = putUnder(Skin->jointBoxes[0], MatrixCache[0].Joint);
        for (u32 j = 1; j < count; ++j)
            Box.addInternalBox(putUnder(Skin->jointBoxes[static_cast<s32>(j)], MatrixCache[j].Joint));
    }
    else
    {
        Box.reset(translationOf(MatrixCache[0].Joint));
        for (u32 j = 1; j < count; ++j)
            Box.addInternalPoint(translationOf(MatrixCache[j].Joint));
        // The joints alone do not bound the vertices: a skin whose joints
        // leave the view while its triangles stay in it would be culled. So
        // the source's bind-pose box under each joint's skinning matrix
        // counts too (each vertex blends those matrices).
        if (Source)
        {
            const core::aabbox3df& source = Source->getBoundingBox();
            for (u32 j = 0; j < count; ++j)
            {
                core::aabbox3df box = source;
                MatrixCache[j].Matrix.transformBoxEx(box);
                Box.addInternalBox(box);
            }
        }
    }
}

void CColladaSkinnedMesh::skin()
{
    if (MatricesStale || JointPointersStale)
        prepareSkeletonMtxCache();
    // Pairs index the cache without a check, so its size must equal the joint count. It falls
    // short, for one, when the joints were not looked up because skinning is off.
    if (!InfluencesFit || MatrixCache.size() != static_cast<u32>(Skin->joints.count))
        return;
    const IMeshBuffer* buffer = getMeshBufferCount() ? Source->getMeshBuffer(0) : 0;
    const Arrays* source = componentArraysOf(buffer);
    u8* outPosition = static_cast<u8*>(RenderArrays.Position.Data);
    if (!source || !source->Position.Data || !outPosition)
        return;
    const u32 n = buffer->getVertexCount();
    u8* outNormal = static_cast<u8*>(RenderArrays.Normal.Data);
    const u32 outPositionStride = RenderArrays.Position.Stride;
    const u32 outNormalStride = RenderArrays.Normal.Stride;
    // Source normals step by the position stride, as the positions do.
    const u32 stride = source->Position.Stride;
    const u8* inPosition = static_cast<const u8*>(source->Position.Data);
    const u8* inNormal = outNormal ? static_cast<const u8*>(source->Normal.Data) : 0;

    const u8* counts = Skin->influenceCounts.begin();
    const collada::SSkinPair* pair = Skin->pairs.begin();
    const f32* weights = Skin->weights.begin();
    const SMatrixCacheEntry* cache = MatrixCache.const_pointer();

    // The pairs form one run across the vertices, counts[v] of them for vertex v: with counts 2, 1
    // and 3, vertex 2 starts at pair 3. So pair must advance for zero weights too, which the loop
    // header does even on continue.
    for (u32 v = 0; v < n; ++v)
    {
        const f32* sp = reinterpret_cast<const f32*>(inPosition + static_cast<size_t>(v) * stride);
        const f32* sn = inNormal ? reinterpret_cast<const f32*>(inNormal + static_cast<size_t>(v) * stride) : 0;
        f32 px = 0, py = 0, pz = 0, nx = 0, ny = 0, nz = 0, sum = 0;
        for (u32 c = counts[v]; c > 0; --c, ++pair)
        {
            const f32 w = weights[pair->weight];
            if (w == 0.0f)
                continue;
            const f32* m = cache[pair->joint].Matrix.M;
            // The point is a row vector with an implied fourth component of 1, so m[12] to m[14]
            // add the translation; normals, as directions, leave it out.
            px += w * (sp[0] * m[0] + sp[1] * m[4] + sp[2] * m[8] + m[12]);
            py += w * (sp[0] * m[1] + sp[1] * m[5] + sp[2] * m[9] + m[13]);
            pz += w * (sp[0] * m[2] + sp[1] * m[6] + sp[2] * m[10] + m[14]);
            if (sn)
            {
                nx += w * (sn[0] * m[0] + sn[1] * m[4] + sn[2] * m[8]);
                ny += w * (sn[0] * m[1] + sn[1] * m[5] + sn[2] * m[9]);
                nz += w * (sn[0] * m[2] + sn[1] * m[6] + sn[2] * m[10]);
            }
            sum += w;
        }
        f32* op = reinterpret_cast<f32*>(outPosition + static_cast<size_t>(v) * outPositionStride);
        f32* on = sn ? reinterpret_cast<f32*>(outNormal + static_cast<size_t>(v) * outNormalStride) : 0;
        // Leaving the iteration here also keeps 1.0f / sum below from dividing by zero.
        if (sum == 0.0f)
        {
            // No weight at all: the vertex stays where the source has it.
            op[0] = sp[0];
            op[1] = sp[1];
            op[2] = sp[2];
            if (on)
            {
                on[0] = sn[0];
                on[1] = sn[1];
                on[2] = sn[2];
            }
            continue;
        }
        // Weights that do not add up to 1 are evened out: 0.5 and 0.25 on joint results 4 and 1
        // give 2.25, and 2.25 / 0.75 = 3. Without this a sum below 1 would pull the vertex towards
        // the origin.
        if (sum != 1.0f)
        {
            const f32 inv = 1.0f / sum;
            px *= inv;
            py *= inv;
            pz *= inv;
            nx *= inv;
            ny *= inv;
            nz *= inv;
        }
        op[0] = px;
        op[1] = py;
        op[2] = pz;
        if (on)
        {
            on[0] = nx;
            on[1] = ny;
            on[2] = nz;
        }
    }
}

} // namespace scene
} // namespace irr
