#ifndef VELMORA_C_OGLES1_MATERIAL_RENDERER_H
#define VELMORA_C_OGLES1_MATERIAL_RENDERER_H

#include "IMaterialRenderer.h"
#include "SMaterial.h"

namespace irr
{
namespace video
{
class COpenGLESDriver;

//! Base of the OpenGL ES material renderers: each turns one kind of
//! material into fixed-function state through its driver's state records.
class COpenGLESMaterialRenderer : public IMaterialRenderer
{
public:
    explicit COpenGLESMaterialRenderer(COpenGLESDriver* driver) : Driver(driver) {}

    //! Unbinds the units the renderer does not use, binds the material's
    //! textures (two: layers 1 then 0), sends the shared states, then the
    //! renderer's own state when stateChanged says so.
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;

protected:
    virtual bool usesTwoTextures() const { return false; }
    //! On a reset or a change of material type.
    virtual bool stateChanged(const SMaterial& material, const SMaterial& lastMaterial,
                              bool resetAllRenderstates) const
    {
        return resetAllRenderstates || material.MaterialType != lastMaterial.MaterialType;
    }
    virtual void setState(const SMaterial& material) = 0;

    COpenGLESDriver* Driver;
};

#define VELMORA_GLES_RENDERER(NAME, EXTRA)                                                                  \
    class COpenGLESMaterialRenderer_##NAME : public COpenGLESMaterialRenderer                               \
    {                                                                                                       \
    public:                                                                                                 \
        explicit COpenGLESMaterialRenderer_##NAME(COpenGLESDriver* driver) : COpenGLESMaterialRenderer(driver) \
        {                                                                                                   \
        }                                                                                                   \
        EXTRA                                                                                               \
                                                                                                            \
    protected:                                                                                              \
        void setState(const SMaterial& material) override;                                                 \
    };

#define VELMORA_GLES_UNSET void OnUnsetMaterial() override;
#define VELMORA_GLES_TRANSPARENT bool isTransparent() const override { return true; }
#define VELMORA_GLES_TWO bool usesTwoTextures() const override { return true; }

VELMORA_GLES_RENDERER(SOLID, VELMORA_GLES_UNSET)
VELMORA_GLES_RENDERER(SOLID_2_LAYER, VELMORA_GLES_UNSET VELMORA_GLES_TWO)
VELMORA_GLES_RENDERER(SOLID_2_LAYER_DECAL, VELMORA_GLES_UNSET VELMORA_GLES_TWO)
VELMORA_GLES_RENDERER(LIGHTMAP, VELMORA_GLES_UNSET VELMORA_GLES_TWO)
VELMORA_GLES_RENDERER(DETAIL_MAP, VELMORA_GLES_TWO)
VELMORA_GLES_RENDERER(SPHERE_MAP, VELMORA_GLES_UNSET)
VELMORA_GLES_RENDERER(REFLECTION_2_LAYER, VELMORA_GLES_UNSET VELMORA_GLES_TWO)
VELMORA_GLES_RENDERER(TRANSPARENT_ADD_COLOR, VELMORA_GLES_UNSET VELMORA_GLES_TRANSPARENT)
// The alpha reference of the material counts as a change of its own.
VELMORA_GLES_RENDERER(TRANSPARENT_ALPHA_CHANNEL, VELMORA_GLES_UNSET VELMORA_GLES_TRANSPARENT bool stateChanged(
    const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates) const override {
    return COpenGLESMaterialRenderer::stateChanged(material, lastMaterial, resetAllRenderstates) ||
           material.Param1 != lastMaterial.Param1;
})
// Drawn in the solid pass.
VELMORA_GLES_RENDERER(TRANSPARENT_ALPHA_CHANNEL_REF, VELMORA_GLES_UNSET bool isTransparent() const override {
    return false;
})
VELMORA_GLES_RENDERER(TRANSPARENT_VERTEX_ALPHA, VELMORA_GLES_UNSET VELMORA_GLES_TRANSPARENT)
VELMORA_GLES_RENDERER(TRANSPARENT_REFLECTION_2_LAYER, VELMORA_GLES_UNSET VELMORA_GLES_TRANSPARENT VELMORA_GLES_TWO)
// Its blend function comes from Param1 on every call.
VELMORA_GLES_RENDERER(ONETEXTURE_BLEND, VELMORA_GLES_UNSET bool stateChanged(const SMaterial&, const SMaterial&, bool)
                                           const override { return true; })
VELMORA_GLES_RENDERER(TRANSPARENT_TEXTURE_VERTEX_ALPHA, VELMORA_GLES_UNSET VELMORA_GLES_TRANSPARENT)

#undef VELMORA_GLES_RENDERER
#undef VELMORA_GLES_UNSET
#undef VELMORA_GLES_TRANSPARENT
#undef VELMORA_GLES_TWO

//! Normal and parallax maps, which need shaders: warns, binds nothing and
//! reports that it cannot draw.
class COpenGLESMaterialRenderer_UNSUPPORTED : public COpenGLESMaterialRenderer
{
public:
    explicit COpenGLESMaterialRenderer_UNSUPPORTED(COpenGLESDriver* driver) : COpenGLESMaterialRenderer(driver) {}
    void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                       IMaterialRendererServices* services) override;
    s32 getRenderCapability() const override { return 1; }

protected:
    void setState(const SMaterial&) override {}
};

} // namespace video
} // namespace irr

#endif
