#ifndef VELMORA_C_COLLADA_FACTORY_H
#define VELMORA_C_COLLADA_FACTORY_H

namespace irr
{
namespace collada
{

//! Creates the objects of the scenes that the database builds. Every
//! operation is virtual so that an application can put its own classes in
//! place; not reference counted.
class CColladaFactory
{
public:
    virtual ~CColladaFactory() {}
};

} // namespace collada
} // namespace irr

#endif
