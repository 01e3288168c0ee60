#ifndef VELMORA_C_OGLES1_EXTENSION_HANDLER_H
#define VELMORA_C_OGLES1_EXTENSION_HANDLER_H

#include "EDriverFeatures.h"
#include "irrTypes.h"

namespace irr
{
namespace video
{

//! Reads once, with the context current, what the GL offers: version,
//! extensions and the limits the driver's loops depend on.
class COpenGLESExtensionHandler
{
public:
    enum
    {
        //! The one extension whose presence the driver reads.
        IRR_OES_framebuffer_object = 229,
        IRR_OpenGL_Feature_Count = 309
    };

    COpenGLESExtensionHandler();

    void initExtensions(bool stencilBuffer);
    bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const;
    //! Logs every known extension name with whether the GL has it.
    void dump() const;

    //! The version number of a GL version text: 1.0 gives 100, 1.1 gives
    //! 102 (single-precision rounding), 2.0 gives 200, a text that starts
    //! with letters 0.
    static u32 parseVersion(const c8* text);

    bool StencilBuffer;
    u32 MaxTextureUnits;
    u32 MaxLights;
    u32 MaxClipPlanes;
    u32 GLVersion;
    bool FeatureAvailable[IRR_OpenGL_Feature_Count];
};

//! The extension names the handler recognises, by feature index.
extern const c8* const OpenGLFeatureStrings[COpenGLESExtensionHandler::IRR_OpenGL_Feature_Count];

} // namespace video
} // namespace irr

#endif
