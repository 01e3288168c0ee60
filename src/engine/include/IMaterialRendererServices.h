#ifndef VELMORA_I_MATERIAL_RENDERER_SERVICES_H
#define VELMORA_I_MATERIAL_RENDERER_SERVICES_H

#include "irrTypes.h"

namespace irr
{
namespace video
{
class IVideoDriver;
class SMaterial;

//! What a driver offers its material renderers while they set states.
class IMaterialRendererServices
{
public:
    virtual ~IMaterialRendererServices() {}

    //! Applies the states every material shares.
    virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                      bool resetAllRenderstates) = 0;

    virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count) = 0;
    virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;
    virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count) = 0;
    virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) = 0;

    virtual IVideoDriver* getVideoDriver() = 0;
};

} // namespace video
} // namespace irr

#endif
