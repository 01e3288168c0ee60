#ifndef VELMORA_COLLADA_C_MATERIAL_H
#define VELMORA_COLLADA_C_MATERIAL_H

#include "IObject.h"
#include "IReferenceCounted.h"
#include "SMaterial.h"

namespace irr
{
namespace video
{
class ITexture;
} // namespace video

namespace collada
{

class CImage;
class IRootSceneNode;

//! A material of a scene file as the scene uses it: the engine material made
//! from the file's material record, and the image it shows.
class CMaterial : public IReferenceCounted, public IObject
{
public:
    CMaterial(const CColladaDatabase& database, SMaterial* material);
    ~CMaterial() override;

    //! The scene's material of a record, from the root's cache by id, or made
    //! and cached when missing; with one reference for the caller. Null when
    //! it cannot be made.
    static CMaterial* share(CColladaDatabase& database, SMaterial* record, IRootSceneNode* root);

    //! Fills the engine material from the records; root gives the scene's
    //! image cache (or null).
    void prepareMaterial(IRootSceneNode* root);
    //! Puts the animated image's current texture into layer 0.
    void refreshTexture();

    SMaterial* getRecord() const { return Record; }
    CImage* getImage() const { return Image; }
    video::SMaterial& getMaterial() { return Material; }
    const video::SMaterial& getMaterial() const { return Material; }

protected:
    //! Holds image (a reference) in place of the previous one.
    void setImage(CImage* image);
    //! The texture a file image shows now (an image list: its first frame).
    video::ITexture* textureOf(const SImage* image) const;
    //! The scene's image object of an animated image, made and cached when
    //! missing; null when it cannot be made.
    CImage* sharedImage(const SImage& image, IRootSceneNode* root);

    CImage* Image;
    SMaterial* Record;
    video::SMaterial Material;
};

} // namespace collada
} // namespace irr

#endif
