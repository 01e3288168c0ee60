#ifndef VELMORA_C_COLLADA_SKINNED_MESH_H
#define VELMORA_C_COLLADA_SKINNED_MESH_H

#include "IColladaSkinnedMesh.h"
#include "matrix4.h"

namespace irr
{
namespace scene
{

class ISceneNode;

//! The mesh of a skin controller: a source mesh (a geometry, or a controller
//! such as a morph) whose positions and normals are blended on the CPU by the
//! weighted matrices of joints, scene nodes found by scope id under the
//! scene root. Shows the result through proxies over the source's buffers.
class CColladaSkinnedMesh : public IColladaSkinnedMesh
{
public:
    struct SMatrixCacheEntry
    {
        SMatrixCacheEntry() : Joint(0), Node(0) {}

        core::matrix4 Matrix;
        //! The joint node's absolute transformation; null when not found
        //! (counted as the identity).
        const core::matrix4* Joint;
        //! The joint node, held by the mesh: a joint removed from the scene
        //! stays alive, detached, at its last transformation. Null for a
        //! joint above a node that draws the mesh (it lives as long as that
        //! node) and for a joint not found.
        ISceneNode* Node;
    };

    //! With externalBuffer the mesh keeps no skinned data of its own and
    //! skins into the block its node lends while drawing. skeletonIds is not
    //! consulted.
    CColladaSkinnedMesh(const collada::CColladaDatabase& database, collada::SController& controller,
                        res::vector<res::String>* skeletonIds, collada::IRootSceneNode* root, bool externalBuffer);
    ~CColladaSkinnedMesh() override;

    E_COLLADA_MESH_TYPE getType() const override { return ECMT_SKINNED; }
    u32 getMeshBufferCount() const override { return Source ? Source->getMeshBufferCount() : 0; }
    using IColladaSkinnedMesh::getMeshBuffer;
    //! Proxy i while the render arrays have positions, else the source's
    //! buffer i; no range check.
    IMeshBuffer* getMeshBuffer(u32 i) const override;
    //! Computed from the joints (world space) when the matrices are stale.
    const core::aabbox3df& getBoundingBox() const override;
    void OnAnimate(u32 timeMs) override;
    void onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step) override;
    void setIsSkinningEnabled(bool on) override;
    void skin() override;

    //! Binds the skeleton: joints are looked up under root by scope id. The
    //! joints held before are released.
    void attach(ISceneNode* root);

    bool isBindShapeIdentity() const { return BindShapeIdentity; }
    //! The skin record's bind shape.
    const core::matrix4& getBindShape() const { return BindShape; }
    const collada::SSkin* getSkin() const { return Skin; }
    IColladaMesh* getSource() const { return Source; }
    bool areMatricesStale() const { return MatricesStale; }
    const core::array<SMatrixCacheEntry>& getMatrixCache() const { return MatrixCache; }

private:
    CColladaSkinnedMesh(const CColladaSkinnedMesh&);
    CColladaSkinnedMesh& operator=(const CColladaSkinnedMesh&);

    void instanciateMesh(collada::IRootSceneNode* root);
    void prepareSkinBuffer(bool externalBuffer);
    //! Looks the joints up under the skeleton root.
    void prepareSkeletonMtxPtrCache();
    //! Gives back the joint nodes and empties the cache.
    void releaseJoints();
    //! Skinning matrices from the joints (nothing while skinning is off).
    void prepareSkeletonMtxCache();
    void computeBoundingBox();

    bool BindShapeIdentity;
    bool MatricesStale;
    bool JointPointersStale;
    core::array<SMatrixCacheEntry> MatrixCache;
    core::aabbox3df Box;
    core::array<IMeshBuffer*> Proxies;
    IColladaMesh* Source;
    collada::SSkin* Skin;
    ISceneNode* SkeletonRoot;
    core::matrix4 BindShape;
    //! The own skinned data (null when external).
    f32* OwnData;
    //! The skin's influences fit its source; otherwise nothing is skinned
    //! and no joint is looked up.
    bool InfluencesFit;
};

} // namespace scene
} // namespace irr

#endif
