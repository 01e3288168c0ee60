#ifndef VELMORA_C_SOFTWARE_TEXTURE_H
#define VELMORA_C_SOFTWARE_TEXTURE_H

#include "ITexture.h"

namespace irr
{
namespace video
{
class CImage;

//! The null driver's texture: a copy of the picture in memory, kept in the
//! picture's own format (compressed pictures become A8R8G8B8). Locking hands
//! out the pixels; nothing is uploaded anywhere.
class CSoftwareTexture : public ITexture
{
public:
    CSoftwareTexture(IImage* surface, const c8* name, bool renderTarget = false);

    //! A texture over the image itself (grabbed, not copied), for a picture
    //! that nothing else changes, such as one a loader has just made; null
    //! when the image is not a CImage in a format a texture keeps.
    static CSoftwareTexture* over(IImage* image, const c8* name);
    virtual ~CSoftwareTexture();

    virtual void* lock(bool readOnly = false) override;
    virtual void unlock() override;
    virtual const core::dimension2d<s32>& getOriginalSize() const override;
    virtual const core::dimension2d<s32>& getSize() const override;
    virtual E_DRIVER_TYPE getDriverType() const override;
    virtual ECOLOR_FORMAT getColorFormat() const override;
    virtual u32 getPitch() const override;
    virtual void regenerateMipMapLevels() override;
    virtual bool isRenderTarget() const override;

    //! How often regenerateMipMapLevels was asked (the texture keeps no levels).
    u32 getMipMapRegenerationCount() const { return MipMapRegenerations; }

private:
    CSoftwareTexture(CImage* image, const c8* name);

    CImage* Image;
    core::dimension2d<s32> OriginalSize;
    bool IsRenderTarget;
    u32 MipMapRegenerations;
};

} // namespace video
} // namespace irr

#endif
