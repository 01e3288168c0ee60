#ifndef VELMORA_C_COLLADA_MESH_SCENE_NODE_H
#define VELMORA_C_COLLADA_MESH_SCENE_NODE_H

#include "IColladaMesh.h"
#include "IMeshSceneNode.h"

namespace irr
{
namespace collada
{
class CMaterial;
class IRootSceneNode;
} // namespace collada

namespace scene
{

//! Shows one database mesh: one database material per buffer, shared through
//! the scene root's cache; registers in the solid pass, the transparent pass
//! or both, and draws in each pass the buffers of that side.
class CColladaMeshSceneNode : public IMeshSceneNode
{
public:
    CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* node, s32 id,
                          const core::vector3df& position, const core::quaternion& rotation,
                          const core::vector3df& scale);
    ~CColladaMeshSceneNode() override;

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render() override;
    const core::aabbox3d<f32>& getBoundingBox() const override;
    //! The file node's UID, else the mesh's id.
    const c8* getUID() const override;
    //! Material i with its animated texture refreshed; no range check.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Materials.size(); }
    void notifyMaterialChanged() override { MaterialsChanged = true; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_COLLADA_MESH; }
    //! ESA_WHOLE for this class itself with a static mesh (or none), whose
    //! OnAnimate does nothing; ESA_NEVER otherwise.
    E_STILL_ANIMATION getStillAnimation() const override;
    //! Recomputes which buffers are transparent.
    void onMaterialChanged() override;

    //! Does nothing: the mesh is fixed at construction.
    void setMesh(IMesh*) override {}
    IMesh* getMesh() override { return Mesh; }
    //! Turns read-only materials on, whatever the argument.
    void setReadOnlyMaterials(bool) override { ReadOnlyMaterials = true; }
    bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
    virtual IMeshBuffer* getMeshBuffer(u32 i) { return Mesh->getMeshBuffer(i); }

    //! Builds or shares one database material per buffer.
    void prepareMaterial();

    u32 getTransparentCount() const { return TransparentCount; }
    u32 getSolidCount() const { return SolidCount; }
    collada::CMaterial* getDatabaseMaterial(u32 i) const { return Materials[i]; }

protected:
    //! The material buffer i is drawn with: its own (read-only materials),
    //! the node's, or null when the node has none for it.
    const video::SMaterial* drawingMaterial(u32 i);

    collada::SNode* Node;
    IColladaMesh* Mesh;
    collada::IRootSceneNode* Root;
    bool ReadOnlyMaterials;
    bool MaterialsChanged;
    u32 TransparentCount;
    u32 SolidCount;
    core::array<collada::CMaterial*> Materials;
    core::array<char> Transparent;
};

} // namespace scene
} // namespace irr

#endif
