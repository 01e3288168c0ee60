#ifndef VELMORA_I_MATERIAL_RENDERER_H
#define VELMORA_I_MATERIAL_RENDERER_H

#include "IReferenceCounted.h"
#include "EVertexTypes.h"

namespace irr
{
namespace video
{
class SMaterial;
class IMaterialRendererServices;

//! Sets up and tears down the render states for one material type. The
//! defaults do nothing and report an opaque, always-renderable material.
class IMaterialRenderer : public virtual IReferenceCounted
{
public:
    virtual ~IMaterialRenderer() {}

    virtual void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                               bool resetAllRenderstates, IMaterialRendererServices* services)
    {
        (void)material;
        (void)lastMaterial;
        (void)resetAllRenderstates;
        (void)services;
    }

    //! Called before each draw; false means the draw is skipped.
    virtual bool OnRender(IMaterialRendererServices* service, E_VERTEX_TYPE vtxtype)
    {
        (void)service;
        (void)vtxtype;
        return true;
    }

    virtual void OnUnsetMaterial() {}

    //! Decides the render pass of nodes whose pass is automatic.
    virtual bool isTransparent() const { return false; }

    virtual s32 getRenderCapability() const { return 0; }
};

} // namespace video
} // namespace irr

#endif
