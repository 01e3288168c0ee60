#ifndef VELMORA_I_MESH_H
#define VELMORA_I_MESH_H

#include "EMaterialFlags.h"
#include "IMeshBuffer.h"
#include "irrString.h"

namespace irr
{
namespace scene
{

//! An ordered set of mesh buffers with one bounding box.
class IMesh : public virtual IReferenceCounted
{
public:
    virtual u32 getMeshBufferCount() const = 0;
    virtual IMeshBuffer* getMeshBuffer(u32 index) const = 0;
    //! The buffer whose material equals the given one, or null.
    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) = 0;
    virtual core::stringc getUserProperty() const { return core::stringc(); }

    virtual ~IMesh() {}
};

} // namespace scene
} // namespace irr

#endif
