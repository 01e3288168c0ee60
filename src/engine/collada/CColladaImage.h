#ifndef VELMORA_C_COLLADA_IMAGE_H
#define VELMORA_C_COLLADA_IMAGE_H

#include "IObject.h"
#include "IReferenceCounted.h"

namespace irr
{
namespace video
{
class ITexture;
} // namespace video

namespace collada
{

//! An image of a scene file as the scene uses it: its record and its
//! current texture, kept as a handle of the file's texture table (the
//! image-list track writes 4-byte texture words into it).
class CImage : public IReferenceCounted, public IObject
{
public:
    CImage(const CColladaDatabase& database, SImage* image);

    SImage* getRecord() const { return Record; }
    //! The current texture handle (0: none) and its texture.
    u32 getTextureHandle() const { return Texture; }
    u32* getTextureWord() { return &Texture; }
    video::ITexture* getTexture() const;

private:
    u32 Texture;
    SImage* Record;
};

} // namespace collada
} // namespace irr

#endif
