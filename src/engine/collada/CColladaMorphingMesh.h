#ifndef VELMORA_C_COLLADA_MORPHING_MESH_H
#define VELMORA_C_COLLADA_MORPHING_MESH_H

#include "IColladaMesh.h"
#include "S3DVertexComponentArrays.h"

namespace irr
{
namespace collada
{

//! The mesh of a morph controller: the positions and normals of a base mesh
//! and of its targets blended by per-mesh weights into arrays of its own,
//! shown through proxies over the base's buffers. Blends when its node
//! registers for drawing.
class CColladaMorphingMesh : public scene::IColladaMesh
{
public:
    CColladaMorphingMesh(const CColladaDatabase& database, SController& controller);
    ~CColladaMorphingMesh() override;

    //! The base's buffer count (none without a base).
    u32 getMeshBufferCount() const override { return Buffers.size(); }
    //! Proxy i; no range check.
    scene::IMeshBuffer* getMeshBuffer(u32 i) const override { return Buffers[i]; }
    scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return 0; }
    //! The base's box, whatever the weights.
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
    scene::E_COLLADA_MESH_TYPE getType() const override { return scene::ECMT_MORPHING; }
    //! Blends at registration only.
    void onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step) override;

    //! Blends the current weights into the morphed positions and normals.
    void morph();

    //! Index 0 the base's weight (rewritten by every morph()), index j + 1
    //! the weight of target j; weight channels write the latter.
    core::array<f32>& getWeights() { return Weights; }
    const core::array<f32>& getWeights() const { return Weights; }
    //! Index 0 the base (null when the source names nothing), j + 1 target j.
    const core::array<scene::IMesh*>& getMeshes() const { return Meshes; }
    scene::IColladaMesh* getBase() const { return Base; }
    bool isRelative() const { return Relative; }
    const SMorph* getMorph() const { return Morph; }
    const video::S3DVertexComponentArrays& getRenderArrays() const { return RenderArrays; }

private:
    CColladaMorphingMesh(const CColladaMorphingMesh&);
    CColladaMorphingMesh& operator=(const CColladaMorphingMesh&);

    //! Builds the base and the targets; false without a base.
    bool instanciateMesh();
    //! Allocates the morphed arrays and makes the proxies.
    void prepareMorphBuffer();

    bool Relative;
    core::array<scene::IMeshBuffer*> Buffers;
    video::S3DVertexComponentArrays MorphArrays;
    video::S3DVertexComponentArrays RenderArrays;
    scene::IColladaMesh* Base;
    core::array<scene::IMesh*> Meshes;
    core::array<f32> Weights;
    SMorph* Morph;
    //! Vertices blended: those of the base's buffer 0.
    u32 VertexCount;
};

} // namespace collada
} // namespace irr

#endif
