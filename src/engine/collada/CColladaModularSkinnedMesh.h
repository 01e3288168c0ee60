#ifndef VELMORA_C_COLLADA_MODULAR_SKINNED_MESH_H
#define VELMORA_C_COLLADA_MODULAR_SKINNED_MESH_H

#include "IColladaSkinnedMesh.h"
#include "SMaterial.h"

namespace irr
{
namespace collada
{
class IRootSceneNode;
struct SController;
} // namespace collada

namespace scene
{

//! A character made of several skinned meshes (modules). Their vertices are
//! merged into one block, drawn as one mesh buffer with the first module's
//! material; each module skins into its own stretch of the block.
//!
//! The block holds one interleaved record per vertex (position and normal
//! only when the mesh keeps its skinned data itself, then texture
//! coordinates and colours as some module has them), followed by the 16-bit
//! indices of every module, raised by the vertices of the modules before.
//! Each rebuild clears it first; texture coordinates take the first module's
//! type, scale and offset, other modules' converted to them.
class CColladaModularSkinnedMesh : public IColladaSkinnedMesh
{
public:
    //! Buffer policies, chosen by the buffer-size argument: negative grows
    //! the block as needed, 0 sizes it exactly on every rebuild, positive
    //! reserves that many bytes once and refuses anything larger.
    enum E_BUFFER_POLICY
    {
        EBP_GROW = 0,
        EBP_EXACT = 1,
        EBP_FIXED = 2
    };

    //! Results of updateBuffer.
    enum E_UPDATE_RESULT
    {
        EUR_OK = 0,
        //! The block could not be allocated (or could not address the
        //! vertices): nothing changed.
        EUR_NO_MEMORY = 1,
        //! The fixed block is too small: nothing changed.
        EUR_TOO_LARGE = 2
    };

    //! The modules are the controllers its instances name. With external the
    //! positions and normals are not kept here: the node lends them.
    CColladaModularSkinnedMesh(const collada::CColladaDatabase& database, collada::SController* controller,
                               collada::IRootSceneNode* root, s32 bufferSize, bool external);
    //! count modules from modules (null entries allowed), each grabbed.
    CColladaModularSkinnedMesh(const collada::CColladaDatabase& database, s32 count, IColladaSkinnedMesh** modules,
                               s32 bufferSize, bool external);
    ~CColladaModularSkinnedMesh() override;

    E_COLLADA_MESH_TYPE getType() const override { return ECMT_MODULAR_SKINNED; }
    u32 getMeshBufferCount() const override { return MeshBuffers.size(); }
    using IColladaSkinnedMesh::getMeshBuffer;
    //! No range check.
    IMeshBuffer* getMeshBuffer(u32 i) const override { return MeshBuffers[i]; }
    const core::aabbox3df& getBoundingBox() const override;
    void OnAnimate(u32 timeMs) override;
    void onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step) override;
    void skin() override;
    void setIsSkinningEnabled(bool on) override;

    void computeBoundingBox();
    //! Rebuilds the merged block and the mesh buffer; an E_UPDATE_RESULT.
    s32 updateBuffer(bool external);
    //! Replaces the block by one of size bytes (none for 0), contents not
    //! kept: 0, or 1 when the allocation fails (the old block then stays).
    //! The modules are laid out in the new block when they fit it; else the
    //! mesh shows nothing until the next rebuild.
    s32 realloc(u32 size);

    //! Puts m into slot i (below the module count) and rebuilds; 0 at once
    //! when the slot holds m already.
    s32 setModule(u32 i, IColladaSkinnedMesh* m);
    //! Slot i takes ms[i] for count slots (0: the present count) and rebuilds.
    s32 setModules(IColladaSkinnedMesh** ms, u32 count);
    //! Resizes the module list (new slots empty); rebuilds only when update
    //! is set and the count went down.
    s32 setModuleCount(u32 count, bool update);

    u32 getModuleCount() const { return Modules.size(); }
    IColladaSkinnedMesh* getModule(u32 i) const { return i < Modules.size() ? Modules[i] : 0; }
    s32 getBufferPolicy() const { return BufferPolicy; }
    const u8* getBuffer() const { return Buffer; }
    u32 getBufferCapacity() const { return BufferCapacity; }
    //! Bytes of one merged vertex record.
    u32 getVertexSize() const { return VertexSize; }
    //! Whether the skinned positions live outside (lent by the node).
    bool isExternal() const { return External; }

private:
    CColladaModularSkinnedMesh(const CColladaModularSkinnedMesh&);
    CColladaModularSkinnedMesh& operator=(const CColladaModularSkinnedMesh&);

    void setPolicy(s32 bufferSize);
    //! Slot i takes m (grabbed), releasing the module it held.
    void putModule(u32 i, IColladaSkinnedMesh* m);
    //! Resizes the list, releasing the surplus modules.
    void resizeModules(u32 count);
    //! Lays the present modules out in the block (large enough) and points
    //! the arrays and the mesh buffer at it.
    s32 layOut(bool external);
    //! A new block of size bytes (none for 0) in place of the old, which is
    //! freed only when the new one could be had.
    bool replaceBlock(u32 size);
    //! Shows nothing: no mesh buffer, no binding, no array into the block.
    void dropMeshBuffers();

    core::array<IColladaSkinnedMesh*> Modules;
    core::array<IMeshBuffer*> MeshBuffers;
    s32 BufferPolicy;
    u8* Buffer;
    u32 BufferCapacity;
    core::aabbox3df Box;
    bool BoxStale;
    //! The first module's material as of the last rebuild: the mesh buffer
    //! refers to this copy, never to a module that may be gone.
    video::SMaterial Material;
    u32 VertexSize;
    //! Vertices the block was laid out for: skinning never writes past them.
    u32 MergedVertices;
    //! The mode of the last rebuild (kept even while the block is empty).
    bool External;
};

} // namespace scene
} // namespace irr

#endif
