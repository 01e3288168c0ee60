#include "CMaterial.h"

#include "CColladaImage.h"

namespace irr
{
namespace collada
{

CMaterial::CMaterial(const CColladaDatabase& database, SMaterial* material)
    : IObject(material ? material->id.c_str() : 0, database), Image(0), Record(material)
{
}

CMaterial::~CMaterial()
{
    if (Image)
        Image->drop();
}

} // namespace collada
} // namespace irr
