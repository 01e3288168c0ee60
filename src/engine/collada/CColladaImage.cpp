/*
 * Picks an image record's first texture handle at construction and looks the texture up in the
 * database's file on each request.
 */
#include "CColladaImage.h"

#include "CResFile.h"

namespace irr
{
namespace collada
{

CImage::CImage(const CColladaDatabase& database, SImage* image)
    : IObject(image ? image->id.c_str() : 0, database), Texture(0), Record(image)
{
    if (!image)
        return;
    if (!image->animated)
    {
        Texture = image->texture();
        return;
    }
    // An image list starts at its first frame.
    const SAnimation& list = image->imageList->animation;
    // A list with no values in its first source leaves the handle at 0.
    if (list.sources[0].count > 0)
        Texture = list.sources[1].as<u32>()[0];
}

video::ITexture* CImage::getTexture() const
{
    CResFile* file = Database.getResFile();
    return file ? file->getTexture(Texture) : 0;
}

} // namespace collada
} // namespace irr
