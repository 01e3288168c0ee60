#ifndef VELMORA_I_TEXTURE_H
#define VELMORA_I_TEXTURE_H

#include "IReferenceCounted.h"
#include "IImage.h"
#include "EDriverTypes.h"
#include "dimension2d.h"
#include "irrString.h"

namespace irr
{
namespace video
{

//! Switches for how the driver makes textures. The first four exclude each
//! other; mip maps and no-alpha are independent.
enum E_TEXTURE_CREATION_FLAG
{
    ETCF_ALWAYS_16_BIT = 0x00000001,
    ETCF_ALWAYS_32_BIT = 0x00000002,
    ETCF_OPTIMIZED_FOR_QUALITY = 0x00000004,
    ETCF_OPTIMIZED_FOR_SPEED = 0x00000008,
    ETCF_CREATE_MIP_MAPS = 0x00000010,
    ETCF_NO_ALPHA_CHANNEL = 0x00000020,

    //! Forces 32 bits; not a flag.
    ETCF_FORCE_32_BIT_DO_NOT_USE = 0x7fffffff
};

//! A texture of the driver. Its name is the given one in lower case (A-Z
//! only) and changes only through the driver's renameTexture.
class ITexture : public virtual IReferenceCounted
{
public:
    ITexture(const c8* name) : Name(name) { Name.make_lower(); }
    virtual ~ITexture() {}

    //! Pointer to the pixels, or null.
    virtual void* lock(bool readOnly = false) = 0;
    virtual void unlock() = 0;
    virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
    virtual const core::dimension2d<s32>& getSize() const = 0;
    virtual E_DRIVER_TYPE getDriverType() const = 0;
    virtual ECOLOR_FORMAT getColorFormat() const = 0;
    //! Bytes per row.
    virtual u32 getPitch() const = 0;
    virtual bool hasMipMaps() const { return false; }
    virtual void regenerateMipMapLevels() = 0;
    virtual bool isRenderTarget() const { return false; }
    virtual void setMinMagFilters(u32 minFilter, u32 magFilter)
    {
        (void)minFilter;
        (void)magFilter;
    }

    const core::stringc& getName() const { return Name; }

protected:
    // The driver's renameTexture writes the name as given.
    friend class CNullDriver;
    core::stringc Name;
};

} // namespace video
} // namespace irr

#endif
