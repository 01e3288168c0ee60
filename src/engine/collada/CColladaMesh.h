#ifndef VELMORA_C_COLLADA_MESH_H
#define VELMORA_C_COLLADA_MESH_H

#include "IColladaMesh.h"

namespace irr
{
namespace scene
{

class CColladaMeshBuffer;

//! The static mesh of one geometry record: one buffer per mesh-buffer
//! record, drawn in place from the loaded file.
class CColladaMesh : public IColladaMesh
{
public:
    CColladaMesh(const collada::CColladaDatabase& database, const collada::SGeometry& geometry);
    ~CColladaMesh() override;

    u32 getMeshBufferCount() const override { return Buffers.size(); }
    //! No range check.
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    //! Always null.
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return 0; }
    const core::aabbox3df& getBoundingBox() const override { return Geometry->box; }
    void setBoundingBox(const core::aabbox3df&) override {}
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
    E_COLLADA_MESH_TYPE getType() const override { return ECMT_STATIC; }

    const collada::SGeometry* getGeometry() const { return Geometry; }

private:
    const collada::SGeometry* Geometry;
    core::array<CColladaMeshBuffer*> Buffers;
};

} // namespace scene
} // namespace irr

#endif
