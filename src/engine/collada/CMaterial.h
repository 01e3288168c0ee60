#ifndef VELMORA_COLLADA_C_MATERIAL_H
#define VELMORA_COLLADA_C_MATERIAL_H

#include "IObject.h"
#include "IReferenceCounted.h"
#include "SMaterial.h"

namespace irr
{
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

    SMaterial* getRecord() const { return Record; }
    CImage* getImage() const { return Image; }
    video::SMaterial& getMaterial() { return Material; }
    const video::SMaterial& getMaterial() const { return Material; }

protected:
    CImage* Image;
    SMaterial* Record;
    video::SMaterial Material;
};

} // namespace collada
} // namespace irr

#endif
