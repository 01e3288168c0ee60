#ifndef VELMORA_C_ATTRIBUTES_H
#define VELMORA_C_ATTRIBUTES_H

#include "IAttributes.h"

#include <string>
#include <vector>

namespace irr
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace io
{

//! The engine's small attribute set: an ordered list of named, typed values.
//! The add forms append (a name may repeat; look-ups by name find the
//! first), the set forms replace.
class CAttributes : public IAttributes
{
public:
    //! The driver is kept for the interface's shape; textures are stored as pointers.
    explicit CAttributes(video::IVideoDriver* driver = 0);

    u32 getAttributeCount() const override;
    const c8* getAttributeName(s32 index) const override;
    E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const override;
    E_ATTRIBUTE_TYPE getAttributeType(s32 index) const override;
    const c8* getAttributeTypeString(const c8* attributeName) const override;
    const c8* getAttributeTypeString(s32 index) const override;
    bool existsAttribute(const c8* attributeName) const override;
    s32 findAttribute(const c8* attributeName) const override;
    void clear() override;

    void addInt(const c8* attributeName, s32 value) override;
    void setAttribute(const c8* attributeName, s32 value) override;
    s32 getAttributeAsInt(const c8* attributeName) const override;
    s32 getAttributeAsInt(s32 index) const override;

    void addFloat(const c8* attributeName, f32 value) override;
    void setAttribute(const c8* attributeName, f32 value) override;
    f32 getAttributeAsFloat(const c8* attributeName) const override;
    f32 getAttributeAsFloat(s32 index) const override;

    void addString(const c8* attributeName, const c8* value) override;
    void setAttribute(const c8* attributeName, const c8* value) override;
    core::stringc getAttributeAsString(const c8* attributeName) const override;
    core::stringc getAttributeAsString(s32 index) const override;
    void addString(const c8* attributeName, const wchar_t* value) override;
    void setAttribute(const c8* attributeName, const wchar_t* value) override;
    core::stringw getAttributeAsStringW(const c8* attributeName) const override;
    core::stringw getAttributeAsStringW(s32 index) const override;

    void addBool(const c8* attributeName, bool value) override;
    void setAttribute(const c8* attributeName, bool value) override;
    bool getAttributeAsBool(const c8* attributeName) const override;
    bool getAttributeAsBool(s32 index) const override;

    void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals) override;
    void addEnum(const c8* attributeName, const c8* enumValue,
                 const c8* const* enumerationLiterals) override;
    void setAttribute(const c8* attributeName, const c8* enumValue,
                      const c8* const* enumerationLiterals) override;
    const c8* getAttributeAsEnumeration(const c8* attributeName) const override;
    const c8* getAttributeAsEnumeration(s32 index) const override;
    s32 getAttributeAsEnumeration(const c8* attributeName,
                                  const c8* const* enumerationLiteralsToUse) const override;

    void addColor(const c8* attributeName, video::SColor value) override;
    void setAttribute(const c8* attributeName, video::SColor value) override;
    video::SColor getAttributeAsColor(const c8* attributeName) const override;
    video::SColor getAttributeAsColor(s32 index) const override;

    void addTexture(const c8* attributeName, video::ITexture* texture) override;
    void setAttribute(const c8* attributeName, video::ITexture* texture) override;
    video::ITexture* getAttributeAsTexture(const c8* attributeName) const override;
    video::ITexture* getAttributeAsTexture(s32 index) const override;

    void addVector3d(const c8* attributeName, core::vector3df value) override;
    void setAttribute(const c8* attributeName, core::vector3df value) override;
    core::vector3df getAttributeAsVector3d(const c8* attributeName) const override;
    core::vector3df getAttributeAsVector3d(s32 index) const override;

    void addQuaternion(const c8* attributeName, core::quaternion value) override;
    void setAttribute(const c8* attributeName, core::quaternion value) override;
    core::quaternion getAttributeAsQuaternion(const c8* attributeName) const override;
    core::quaternion getAttributeAsQuaternion(s32 index) const override;

    void addColorf(const c8* attributeName, video::SColorf value) override;
    void setAttribute(const c8* attributeName, video::SColorf value) override;
    video::SColorf getAttributeAsColorf(const c8* attributeName) const override;
    video::SColorf getAttributeAsColorf(s32 index) const override;

    void addRect(const c8* attributeName, core::rect<s32> value) override;
    void setAttribute(const c8* attributeName, core::rect<s32> value) override;
    core::rect<s32> getAttributeAsRect(const c8* attributeName) const override;
    core::rect<s32> getAttributeAsRect(s32 index) const override;

    void addPosition2d(const c8* attributeName, core::position2di value) override;
    void setAttribute(const c8* attributeName, core::position2di value) override;
    core::position2di getAttributeAsPosition2d(const c8* attributeName) const override;
    core::position2di getAttributeAsPosition2d(s32 index) const override;

private:
    struct SAttribute
    {
        std::string Name;
        E_ATTRIBUTE_TYPE Type;
        // The value: numbers in Int or Float, bool and colour in Int, the
        // enumeration's number in Int and its literal in Text; vectors,
        // quaternions and float colours in V; rectangles and positions in
        // R; a wide text in WText (Text holds its narrow reading).
        s32 Int;
        f32 Float;
        f32 V[4];
        std::string Text;
        std::wstring WText;
        bool Wide;
        s32 R[4];
        video::ITexture* Texture;
    };

    //! The attribute by name or index, or null.
    const SAttribute* find(const c8* name) const;
    const SAttribute* at(s32 index) const;
    //! A new entry at the end, or while Replacing the first of the name
    //! (appended when missing); its value is reset.
    SAttribute& slot(const c8* name, E_ATTRIBUTE_TYPE type);

    //! While one lives, the add forms replace the first attribute of the
    //! name instead of appending (the set forms).
    struct Replacing
    {
        explicit Replacing(CAttributes& a) : A(a) { A.Replace = true; }
        ~Replacing() { A.Replace = false; }
        CAttributes& A;
    };

    static s32 asInt(const SAttribute* a);
    static f32 asFloat(const SAttribute* a);
    static bool asBool(const SAttribute* a);
    static std::string asText(const SAttribute* a);
    static video::SColor asColor(const SAttribute* a);
    static video::ITexture* asTexture(const SAttribute* a);
    static core::vector3df asVector(const SAttribute* a);
    static core::quaternion asQuaternion(const SAttribute* a);
    static video::SColorf asColorf(const SAttribute* a);
    static std::wstring asWideText(const SAttribute* a);
    static core::rect<s32> asRect(const SAttribute* a);
    static core::position2di asPosition(const SAttribute* a);
    //! Stores four floats under the name.
    void addFloats(const c8* name, E_ATTRIBUTE_TYPE type, f32 a, f32 b, f32 c, f32 d);

    std::vector<SAttribute> Attributes;
    bool Replace = false;
    [[maybe_unused]] video::IVideoDriver* Driver;
};

} // namespace io
} // namespace irr

#endif
