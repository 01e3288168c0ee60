#ifndef VELMORA_I_ATTRIBUTES_H
#define VELMORA_I_ATTRIBUTES_H

#include "IReferenceCounted.h"
#include "SColor.h"
#include "irrString.h"
#include "vector3d.h"
#include "quaternion.h"
#include "rect.h"
#include "position2d.h"

namespace irr
{
namespace video
{
class ITexture;
} // namespace video

namespace io
{

//! Kinds of value an attribute holds.
enum E_ATTRIBUTE_TYPE
{
    EAT_INT = 0,
    EAT_FLOAT,
    EAT_STRING,
    EAT_BOOL,
    EAT_ENUM,
    EAT_COLOR,
    EAT_TEXTURE,
    EAT_VECTOR3D,
    EAT_QUATERNION,
    EAT_COLORF,
    EAT_RECT,
    EAT_POSITION2D,
    EAT_UNKNOWN
};

//! A set of named, typed values. Names are unique within a set: adding an
//! existing name replaces its value. Reading a name the set does not hold
//! gives 0, 0.0, false, an empty string, colour 0 or a null texture;
//! reading a value as another kind converts it where that makes sense.
class IAttributes : public virtual IReferenceCounted
{
public:
    virtual ~IAttributes() {}

    virtual u32 getAttributeCount() const = 0;
    //! Name of the attribute at index, or null when index is out of range.
    virtual const c8* getAttributeName(s32 index) const = 0;
    virtual E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const = 0;
    virtual E_ATTRIBUTE_TYPE getAttributeType(s32 index) const = 0;
    //! "int", "float", "string", "bool", "enum", "color", "texture",
    //! "vector3d", "quaternion", "colorf", "rect", "position" or "unknown".
    virtual const c8* getAttributeTypeString(const c8* attributeName) const = 0;
    virtual const c8* getAttributeTypeString(s32 index) const = 0;
    virtual bool existsAttribute(const c8* attributeName) const = 0;
    //! Index of the named attribute, or -1.
    virtual s32 findAttribute(const c8* attributeName) const = 0;
    virtual void clear() = 0;

    virtual void addInt(const c8* attributeName, s32 value) = 0;
    virtual void setAttribute(const c8* attributeName, s32 value) = 0;
    virtual s32 getAttributeAsInt(const c8* attributeName) const = 0;
    virtual s32 getAttributeAsInt(s32 index) const = 0;

    virtual void addFloat(const c8* attributeName, f32 value) = 0;
    virtual void setAttribute(const c8* attributeName, f32 value) = 0;
    virtual f32 getAttributeAsFloat(const c8* attributeName) const = 0;
    virtual f32 getAttributeAsFloat(s32 index) const = 0;

    virtual void addString(const c8* attributeName, const c8* value) = 0;
    virtual void setAttribute(const c8* attributeName, const c8* value) = 0;
    virtual core::stringc getAttributeAsString(const c8* attributeName) const = 0;
    virtual core::stringc getAttributeAsString(s32 index) const = 0;
    //! Wide texts are strings too: a narrow reading keeps each character's
    //! low 8 bits, a wide reading of a narrow text widens each byte.
    virtual void addString(const c8* attributeName, const wchar_t* value) = 0;
    virtual void setAttribute(const c8* attributeName, const wchar_t* value) = 0;
    virtual core::stringw getAttributeAsStringW(const c8* attributeName) const = 0;
    virtual core::stringw getAttributeAsStringW(s32 index) const = 0;

    virtual void addBool(const c8* attributeName, bool value) = 0;
    virtual void setAttribute(const c8* attributeName, bool value) = 0;
    virtual bool getAttributeAsBool(const c8* attributeName) const = 0;
    virtual bool getAttributeAsBool(s32 index) const = 0;

    //! An enumeration stored as its literal; a value outside the literals
    //! keeps its number and an empty literal.
    virtual void addEnum(const c8* attributeName, s32 enumValue,
                         const c8* const* enumerationLiterals) = 0;
    virtual void addEnum(const c8* attributeName, const c8* enumValue,
                         const c8* const* enumerationLiterals) = 0;
    virtual void setAttribute(const c8* attributeName, const c8* enumValue,
                              const c8* const* enumerationLiterals) = 0;
    //! The stored literal ("" when missing).
    virtual const c8* getAttributeAsEnumeration(const c8* attributeName) const = 0;
    virtual const c8* getAttributeAsEnumeration(s32 index) const = 0;
    //! Index of the stored literal among the given ones; an enumeration whose
    //! literal is not among them answers its stored number; otherwise 0.
    virtual s32 getAttributeAsEnumeration(const c8* attributeName,
                                          const c8* const* enumerationLiteralsToUse) const = 0;

    virtual void addColor(const c8* attributeName, video::SColor value) = 0;
    virtual void setAttribute(const c8* attributeName, video::SColor value) = 0;
    virtual video::SColor getAttributeAsColor(const c8* attributeName) const = 0;
    virtual video::SColor getAttributeAsColor(s32 index) const = 0;

    //! Textures are stored as pointers; the set takes no reference.
    virtual void addTexture(const c8* attributeName, video::ITexture* texture) = 0;
    virtual void setAttribute(const c8* attributeName, video::ITexture* texture) = 0;
    virtual video::ITexture* getAttributeAsTexture(const c8* attributeName) const = 0;
    virtual video::ITexture* getAttributeAsTexture(s32 index) const = 0;

    virtual void addVector3d(const c8* attributeName, core::vector3df value) = 0;
    virtual void setAttribute(const c8* attributeName, core::vector3df value) = 0;
    virtual core::vector3df getAttributeAsVector3d(const c8* attributeName) const = 0;
    virtual core::vector3df getAttributeAsVector3d(s32 index) const = 0;

    //! Reading a missing or other-kind attribute gives the identity (0, 0, 0, 1).
    virtual void addQuaternion(const c8* attributeName, core::quaternion value) = 0;
    virtual void setAttribute(const c8* attributeName, core::quaternion value) = 0;
    virtual core::quaternion getAttributeAsQuaternion(const c8* attributeName) const = 0;
    virtual core::quaternion getAttributeAsQuaternion(s32 index) const = 0;

    //! Float colours; a colour word reads as its channels / 255 and back.
    virtual void addColorf(const c8* attributeName, video::SColorf value) = 0;
    virtual void setAttribute(const c8* attributeName, video::SColorf value) = 0;
    virtual video::SColorf getAttributeAsColorf(const c8* attributeName) const = 0;
    virtual video::SColorf getAttributeAsColorf(s32 index) const = 0;

    //! Reading a missing or other-kind attribute gives (0, 0, 0, 0).
    virtual void addRect(const c8* attributeName, core::rect<s32> value) = 0;
    virtual void setAttribute(const c8* attributeName, core::rect<s32> value) = 0;
    virtual core::rect<s32> getAttributeAsRect(const c8* attributeName) const = 0;
    virtual core::rect<s32> getAttributeAsRect(s32 index) const = 0;

    //! Reading a missing or other-kind attribute gives (0, 0).
    virtual void addPosition2d(const c8* attributeName, core::position2di value) = 0;
    virtual void setAttribute(const c8* attributeName, core::position2di value) = 0;
    virtual core::position2di getAttributeAsPosition2d(const c8* attributeName) const = 0;
    virtual core::position2di getAttributeAsPosition2d(s32 index) const = 0;
};

} // namespace io
} // namespace irr

#endif
