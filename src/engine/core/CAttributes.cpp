/*
 * Stores named, typed values in one ordered vector and converts them on reading. The add forms and
 * set forms both obtain an entry from slot, which resets it before the caller writes its value; a
 * set form holds a Replacing guard around the matching add form, and that flag makes slot reuse an
 * entry. Getters resolve a name through find or an index through at, then hand the resulting
 * pointer, possibly null, to a static as-conversion that supplies the default. Appending or
 * clearing can invalidate entry pointers and the text pointers handed out from them.
 */
#include "CAttributes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace irr
{
namespace io
{

namespace
{
// Indexed directly by E_ATTRIBUTE_TYPE, so the order must follow that enumeration; a kind added
// there needs its name at the same position here.
const c8* const TypeNames[] = {"int",      "float",      "string", "bool",   "enum", "color",
                               "texture",  "vector3d",   "quaternion", "colorf", "rect", "position",
                               "unknown"};
} // namespace

CAttributes::CAttributes(video::IVideoDriver* driver) : Driver(driver)
{
}

// Look-up ----------------------------------------------------------------------

const CAttributes::SAttribute* CAttributes::find(const c8* name) const
{
    // Answered before the loop because comparing a std::string with a null pointer is undefined.
    if (!name)
        return 0;
    // Linear and case-sensitive. When a name repeats, the earliest entry wins, and later ones can
    // be reached by index only.
    for (const SAttribute& a : Attributes)
        if (a.Name == name)
            return &a;
    return 0;
}

const CAttributes::SAttribute* CAttributes::at(s32 index) const
{
    // The sign is tested before the cast to unsigned. The -1 that findAttribute gives for a
    // missing name therefore ends as null here, and the index getters return their defaults for
    // it.
    if (index < 0 || (u32)index >= Attributes.size())
        return 0;
    return &Attributes[index];
}

CAttributes::SAttribute& CAttributes::slot(const c8* name, E_ATTRIBUTE_TYPE type)
{
    // add appends, so a name can be held more than once (positional
    // readers such as the particle node's affector list rely on it); set
    // replaces the first of that name.
    SAttribute* a = Replace ? const_cast<SAttribute*>(find(name ? name : "")) : 0;
    if (!a)
    {
        // Growing the vector may move the entries, so a reference from an earlier slot call must
        // not be used after this one.
        Attributes.push_back(SAttribute());
        a = &Attributes.back();
        a->Name = name ? name : "";
    }
    // Every value field is reset, not just the one the new type uses, because conversions fall
    // back on fields of other kinds. If an int 5 is replaced by a vector, asInt reads Int and must
    // find 0, not the old 5.
    a->Type = type;
    a->Int = 0;
    a->Float = 0.0f;
    a->V[0] = a->V[1] = a->V[2] = a->V[3] = 0.0f;
    a->Text.clear();
    a->WText.clear();
    a->Wide = false;
    a->R[0] = a->R[1] = a->R[2] = a->R[3] = 0;
    a->Texture = 0;
    return *a;
}

u32 CAttributes::getAttributeCount() const
{
    return (u32)Attributes.size();
}

// The pointer refers to the entry's own string, so it is good only until the set is next changed;
// null means the index is out of range.
const c8* CAttributes::getAttributeName(s32 index) const
{
    const SAttribute* a = at(index);
    return a ? a->Name.c_str() : 0;
}

// A missing attribute and one stored as EAT_UNKNOWN give the same answer; existsAttribute tells
// them apart.
E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const c8* attributeName) const
{
    const SAttribute* a = find(attributeName);
    return a ? a->Type : EAT_UNKNOWN;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(s32 index) const
{
    const SAttribute* a = at(index);
    return a ? a->Type : EAT_UNKNOWN;
}

const c8* CAttributes::getAttributeTypeString(const c8* attributeName) const
{
    // A missing name arrives here as EAT_UNKNOWN, so the table must hold an entry for that value
    // too.
    return TypeNames[getAttributeType(attributeName)];
}

const c8* CAttributes::getAttributeTypeString(s32 index) const
{
    return TypeNames[getAttributeType(index)];
}

bool CAttributes::existsAttribute(const c8* attributeName) const
{
    return find(attributeName) != 0;
}

s32 CAttributes::findAttribute(const c8* attributeName) const
{
    const SAttribute* a = find(attributeName);
    // The position is the distance from the first element, which works because find returns a
    // pointer into the vector's contiguous storage. The subtraction is reached only after a match,
    // so the vector is not empty when element 0 is named.
    return a ? (s32)(a - &Attributes[0]) : -1;
}

void CAttributes::clear()
{
    Attributes.clear();
}

// Conversions between kinds -------------------------------------------------------

s32 CAttributes::asInt(const SAttribute* a)
{
    // Null stands for a missing attribute throughout the conversions, which spares the getters a
    // test of their own.
    if (!a)
        return 0;
    switch (a->Type)
    {
    // Converting a float outside the s32 range is undefined, so both ends are tested first. The
    // lower test is negated to catch NaN as well: -3e9 gives -2147483648, NaN fails the inner
    // comparison and gives 0, and 3e9 gives 2147483647.
    case EAT_FLOAT:
        // Saturate rather than overflow.
        if (!(a->Float > -2147483648.0f))
            return a->Float < 0.0f ? (-2147483647 - 1) : 0;
        if (a->Float >= 2147483648.0f)
            return 2147483647;
        return (s32)a->Float;
    // Parsing stops at the first character that is not a digit: "12px" reads as 12, and text with
    // no leading number as 0.
    case EAT_STRING: return (s32)std::strtol(a->Text.c_str(), 0, 10);
    case EAT_TEXTURE: return 0;
    // Bool, enumeration and colour keep their value in Int. Vectors, quaternions, rectangles and
    // the like do not, and read as the 0 that slot left there.
    default: return a->Int;
    }
}

f32 CAttributes::asFloat(const SAttribute* a)
{
    if (!a)
        return 0.0f;
    switch (a->Type)
    {
    case EAT_FLOAT: return a->Float;
    case EAT_STRING: return std::strtof(a->Text.c_str(), 0);
    case EAT_TEXTURE: return 0.0f;
    // The colour bits are taken as unsigned, so 0xFF000000 becomes 4278190080 rather than a
    // negative number.
    case EAT_COLOR: return (f32)(u32)a->Int;
    default: return (f32)a->Int;
    }
}

bool CAttributes::asBool(const SAttribute* a)
{
    if (!a)
        return false;
    switch (a->Type)
    {
    case EAT_FLOAT: return a->Float != 0.0f;
    // The match is exact: "1" and "TRUE" are false. asText writes a bool as "true" or "false", so
    // a bool kept as text reads back correctly.
    case EAT_STRING: return a->Text == "true";
    case EAT_TEXTURE: return a->Texture != 0;
    default: return a->Int != 0;
    }
}

std::string CAttributes::asText(const SAttribute* a)
{
    if (!a)
        return std::string();
    char tmp[64];
    switch (a->Type)
    {
    case EAT_INT: snprintf(tmp, sizeof(tmp), "%d", a->Int); return tmp;
    case EAT_FLOAT: snprintf(tmp, sizeof(tmp), "%f", a->Float); return tmp;
    case EAT_BOOL: return a->Int ? "true" : "false";
    // Eight hexadecimal digits without a prefix, the form asColor parses in base 16: 0x80FF0000
    // becomes "80ff0000" and reads back to the same bits.
    case EAT_COLOR: snprintf(tmp, sizeof(tmp), "%08x", (u32)a->Int); return tmp;
    case EAT_VECTOR3D: snprintf(tmp, sizeof(tmp), "%f, %f, %f", a->V[0], a->V[1], a->V[2]); return tmp;
    case EAT_QUATERNION:
    case EAT_COLORF:
        snprintf(tmp, sizeof(tmp), "%f, %f, %f, %f", a->V[0], a->V[1], a->V[2], a->V[3]);
        return tmp;
    case EAT_RECT: snprintf(tmp, sizeof(tmp), "%d, %d, %d, %d", a->R[0], a->R[1], a->R[2], a->R[3]); return tmp;
    case EAT_POSITION2D: snprintf(tmp, sizeof(tmp), "%d, %d", a->R[0], a->R[1]); return tmp;
    case EAT_TEXTURE: return std::string();
    // Strings and enumerations end here; for an enumeration the text is the literal, not the
    // number.
    default: return a->Text;
    }
}

video::SColor CAttributes::asColor(const SAttribute* a)
{
    if (!a)
        return video::SColor(0);
    switch (a->Type)
    {
    case EAT_COLOR:
    case EAT_INT: return video::SColor((u32)a->Int);
    case EAT_STRING: return video::SColor((u32)std::strtoul(a->Text.c_str(), 0, 16));
    // asColor and asColorf call each other, but each handles its own kind directly. A float colour
    // goes to asColorf and returns from there, so the calls cannot loop; keep that when adding a
    // kind.
    case EAT_COLORF: return asColorf(a).toSColor();
    default: return video::SColor(0);
    }
}

video::ITexture* CAttributes::asTexture(const SAttribute* a)
{
    return (a && a->Type == EAT_TEXTURE) ? a->Texture : 0;
}

// Unlike the scalar conversions, this one parses no text: a string such as "1, 2, 3" gives the
// zero vector.
core::vector3df CAttributes::asVector(const SAttribute* a)
{
    if (!a || a->Type != EAT_VECTOR3D)
        return core::vector3df(0.0f, 0.0f, 0.0f);
    return core::vector3df(a->V[0], a->V[1], a->V[2]);
}

core::quaternion CAttributes::asQuaternion(const SAttribute* a)
{
    // A missing or differently typed attribute gives whatever quaternion the default constructor
    // makes, not four explicit zeros.
    if (!a || a->Type != EAT_QUATERNION)
        return core::quaternion();
    return core::quaternion(a->V[0], a->V[1], a->V[2], a->V[3]);
}

video::SColorf CAttributes::asColorf(const SAttribute* a)
{
    if (a && a->Type == EAT_COLORF)
        return video::SColorf(a->V[0], a->V[1], a->V[2], a->V[3]);
    // These are the kinds asColor turns into a colour without calling back here. Others give four
    // zeros, alpha included.
    if (a && (a->Type == EAT_COLOR || a->Type == EAT_INT || a->Type == EAT_STRING))
        return video::SColorf(asColor(a));
    return video::SColorf(0.0f, 0.0f, 0.0f, 0.0f);
}

std::wstring CAttributes::asWideText(const SAttribute* a)
{
    // Text added as wide is returned as it was stored, since its narrow reading may have lost
    // characters.
    if (a && a->Wide)
        return a->WText;
    const std::string narrow = asText(a);
    std::wstring wide;
    // The step through unsigned char keeps bytes from 0x80 up positive where char is signed: 0xE9
    // becomes 0x00E9 instead of a sign-extended value.
    for (char c : narrow)
        wide += (wchar_t)(unsigned char)c;
    return wide;
}

core::rect<s32> CAttributes::asRect(const SAttribute* a)
{
    if (!a || a->Type != EAT_RECT)
        return core::rect<s32>(0, 0, 0, 0);
    return core::rect<s32>(a->R[0], a->R[1], a->R[2], a->R[3]);
}

core::position2di CAttributes::asPosition(const SAttribute* a)
{
    // A rectangle also keeps numbers in R, but the type test stops its corner from being read as a
    // position.
    if (!a || a->Type != EAT_POSITION2D)
        return core::position2di(0, 0);
    return core::position2di(a->R[0], a->R[1]);
}

void CAttributes::addFloats(const c8* name, E_ATTRIBUTE_TYPE type, f32 a, f32 b, f32 c, f32 d)
{
    SAttribute& s = slot(name, type);
    s.V[0] = a;
    s.V[1] = b;
    s.V[2] = c;
    s.V[3] = d;
}

// Typed forms ----------------------------------------------------------------------

void CAttributes::addInt(const c8* attributeName, s32 value)
{
    slot(attributeName, EAT_INT).Int = value;
}

void CAttributes::setAttribute(const c8* attributeName, s32 value)
{
    // The guard needs a name. An unnamed temporary would be destroyed at the end of its own
    // statement, Replace would be false again before addInt ran, and the value would be appended.
    const Replacing replacing(*this);
    addInt(attributeName, value);
}

s32 CAttributes::getAttributeAsInt(const c8* attributeName) const
{
    return asInt(find(attributeName));
}

s32 CAttributes::getAttributeAsInt(s32 index) const
{
    return asInt(at(index));
}

void CAttributes::addFloat(const c8* attributeName, f32 value)
{
    slot(attributeName, EAT_FLOAT).Float = value;
}

void CAttributes::setAttribute(const c8* attributeName, f32 value)
{
    const Replacing replacing(*this);
    addFloat(attributeName, value);
}

f32 CAttributes::getAttributeAsFloat(const c8* attributeName) const
{
    return asFloat(find(attributeName));
}

f32 CAttributes::getAttributeAsFloat(s32 index) const
{
    return asFloat(at(index));
}

void CAttributes::addString(const c8* attributeName, const c8* value)
{
    // A null value is stored as empty text, because assigning a null pointer to std::string is
    // undefined.
    slot(attributeName, EAT_STRING).Text = value ? value : "";
}

void CAttributes::setAttribute(const c8* attributeName, const c8* value)
{
    const Replacing replacing(*this);
    addString(attributeName, value);
}

core::stringc CAttributes::getAttributeAsString(const c8* attributeName) const
{
    return core::stringc(asText(find(attributeName)).c_str());
}

core::stringc CAttributes::getAttributeAsString(s32 index) const
{
    return core::stringc(asText(at(index)).c_str());
}

void CAttributes::addString(const c8* attributeName, const wchar_t* value)
{
    SAttribute& a = slot(attributeName, EAT_STRING);
    a.Wide = true;
    if (value)
        a.WText = value;
    // The narrow reading keeps the low 8 bits of each character, so U+00E9 survives as byte 0xE9
    // while U+0141 turns into 0x41, the letter A. For a null value WText is still empty from the
    // reset, and the loop does nothing.
    for (wchar_t c : a.WText)
        a.Text += (char)(unsigned char)((u32)c & 0xFF);
}

void CAttributes::setAttribute(const c8* attributeName, const wchar_t* value)
{
    const Replacing replacing(*this);
    addString(attributeName, value);
}

core::stringw CAttributes::getAttributeAsStringW(const c8* attributeName) const
{
    return core::stringw(asWideText(find(attributeName)).c_str());
}

core::stringw CAttributes::getAttributeAsStringW(s32 index) const
{
    return core::stringw(asWideText(at(index)).c_str());
}

void CAttributes::addBool(const c8* attributeName, bool value)
{
    slot(attributeName, EAT_BOOL).Int = value ? 1 : 0;
}

void CAttributes::setAttribute(const c8* attributeName, bool value)
{
    const Replacing replacing(*this);
    addBool(attributeName, value);
}

bool CAttributes::getAttributeAsBool(const c8* attributeName) const
{
    return asBool(find(attributeName));
}

bool CAttributes::getAttributeAsBool(s32 index) const
{
    return asBool(at(index));
}

void CAttributes::addEnum(const c8* attributeName, s32 enumValue, const c8* const* literals)
{
    SAttribute& a = slot(attributeName, EAT_ENUM);
    // The list is walked, not indexed, so that a number beyond its end stops at the null entry.
    // With {"a", "b", null}, 1 stores "b", while 5 keeps its number and leaves the text empty.
    a.Int = enumValue;
    // The literal of the value, when the list has one (it ends at a null entry).
    if (literals && enumValue >= 0)
        for (s32 i = 0; literals[i]; ++i)
            if (i == enumValue)
            {
                a.Text = literals[i];
                break;
            }
}

void CAttributes::addEnum(const c8* attributeName, const c8* enumValue, const c8* const* literals)
{
    SAttribute& a = slot(attributeName, EAT_ENUM);
    a.Text = enumValue ? enumValue : "";
    a.Int = 0;
    // The first equal literal gives the number. Without a match the number stays 0, the same as
    // for the first literal, but the text is kept and can still be matched against another list on
    // reading.
    if (literals)
        for (s32 i = 0; literals[i]; ++i)
            if (a.Text == literals[i])
            {
                a.Int = i;
                break;
            }
}

void CAttributes::setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* literals)
{
    const Replacing replacing(*this);
    addEnum(attributeName, enumValue, literals);
}

const c8* CAttributes::getAttributeAsEnumeration(const c8* attributeName) const
{
    const SAttribute* a = find(attributeName);
    // Returns the entry's own buffer, so the pointer lasts only until the set changes. asText
    // would not do here: it returns a temporary whose buffer would be gone on return.
    return (a && (a->Type == EAT_ENUM || a->Type == EAT_STRING)) ? a->Text.c_str() : "";
}

const c8* CAttributes::getAttributeAsEnumeration(s32 index) const
{
    const SAttribute* a = at(index);
    return (a && (a->Type == EAT_ENUM || a->Type == EAT_STRING)) ? a->Text.c_str() : "";
}

s32 CAttributes::getAttributeAsEnumeration(const c8* attributeName, const c8* const* literals) const
{
    const SAttribute* a = find(attributeName);
    if (!a)
        return 0;
    if (a->Type == EAT_ENUM || a->Type == EAT_STRING)
    {
        // The caller's list takes precedence over the stored number. An enumeration stored as "b"
        // with number 1 reads as 0 against {"b", "a", null}. The stored number is used when the
        // text is not in the list or no list is given; a plain string then gives 0.
        if (literals)
            for (s32 i = 0; literals[i]; ++i)
                if (a->Text == literals[i])
                    return i;
        return a->Type == EAT_ENUM ? a->Int : 0;
    }
    return asInt(a);
}

void CAttributes::addColor(const c8* attributeName, video::SColor value)
{
    // The 32 colour bits share the signed Int field; readers cast back to u32 to recover them.
    slot(attributeName, EAT_COLOR).Int = (s32)value.color;
}

void CAttributes::setAttribute(const c8* attributeName, video::SColor value)
{
    const Replacing replacing(*this);
    addColor(attributeName, value);
}

video::SColor CAttributes::getAttributeAsColor(const c8* attributeName) const
{
    return asColor(find(attributeName));
}

video::SColor CAttributes::getAttributeAsColor(s32 index) const
{
    return asColor(at(index));
}

void CAttributes::addTexture(const c8* attributeName, video::ITexture* texture)
{
    // The bare pointer is stored with no reference taken, and clear releases none, so the texture
    // must outlive its entry.
    slot(attributeName, EAT_TEXTURE).Texture = texture;
}

void CAttributes::setAttribute(const c8* attributeName, video::ITexture* texture)
{
    const Replacing replacing(*this);
    addTexture(attributeName, texture);
}

video::ITexture* CAttributes::getAttributeAsTexture(const c8* attributeName) const
{
    return asTexture(find(attributeName));
}

video::ITexture* CAttributes::getAttributeAsTexture(s32 index) const
{
    return asTexture(at(index));
}

void CAttributes::addVector3d(const c8* attributeName, core::vector3df value)
{
    // The fourth float is unused by vectors, and asVector reads just the first three.
    addFloats(attributeName, EAT_VECTOR3D, value.X, value.Y, value.Z, 0.0f);
}

void CAttributes::setAttribute(const c8* attributeName, core::vector3df value)
{
    const Replacing replacing(*this);
    addVector3d(attributeName, value);
}

core::vector3df CAttributes::getAttributeAsVector3d(const c8* attributeName) const
{
    return asVector(find(attributeName));
}

core::vector3df CAttributes::getAttributeAsVector3d(s32 index) const
{
    return asVector(at(index));
}

void CAttributes::addQuaternion(const c8* attributeName, core::quaternion value)
{
    addFloats(attributeName, EAT_QUATERNION, value.X, value.Y, value.Z, value.W);
}

void CAttributes::setAttribute(const c8* attributeName, core::quaternion value)
{
    const Replacing replacing(*this);
    addQuaternion(attributeName, value);
}

core::quaternion CAttributes::getAttributeAsQuaternion(const c8* attributeName) const
{
    return asQuaternion(find(attributeName));
}

core::quaternion CAttributes::getAttributeAsQuaternion(s32 index) const
{
    return asQuaternion(at(index));
}

void CAttributes::addColorf(const c8* attributeName, video::SColorf value)
{
    // The order r, g, b, a is the one asColorf and asText rely on.
    addFloats(attributeName, EAT_COLORF, value.r, value.g, value.b, value.a);
}

void CAttributes::setAttribute(const c8* attributeName, video::SColorf value)
{
    const Replacing replacing(*this);
    addColorf(attributeName, value);
}

video::SColorf CAttributes::getAttributeAsColorf(const c8* attributeName) const
{
    return asColorf(find(attributeName));
}

video::SColorf CAttributes::getAttributeAsColorf(s32 index) const
{
    return asColorf(at(index));
}

void CAttributes::addRect(const c8* attributeName, core::rect<s32> value)
{
    // R holds left, top, right, bottom in that order; asRect and asText read it the same way.
    SAttribute& a = slot(attributeName, EAT_RECT);
    a.R[0] = value.UpperLeftCorner.X;
    a.R[1] = value.UpperLeftCorner.Y;
    a.R[2] = value.LowerRightCorner.X;
    a.R[3] = value.LowerRightCorner.Y;
}

void CAttributes::setAttribute(const c8* attributeName, core::rect<s32> value)
{
    const Replacing replacing(*this);
    addRect(attributeName, value);
}

core::rect<s32> CAttributes::getAttributeAsRect(const c8* attributeName) const
{
    return asRect(find(attributeName));
}

core::rect<s32> CAttributes::getAttributeAsRect(s32 index) const
{
    return asRect(at(index));
}

void CAttributes::addPosition2d(const c8* attributeName, core::position2di value)
{
    // Uses the first two places of R; the other two stay 0 from the reset.
    SAttribute& a = slot(attributeName, EAT_POSITION2D);
    a.R[0] = value.X;
    a.R[1] = value.Y;
}

void CAttributes::setAttribute(const c8* attributeName, core::position2di value)
{
    const Replacing replacing(*this);
    addPosition2d(attributeName, value);
}

core::position2di CAttributes::getAttributeAsPosition2d(const c8* attributeName) const
{
    return asPosition(find(attributeName));
}

core::position2di CAttributes::getAttributeAsPosition2d(s32 index) const
{
    return asPosition(at(index));
}

} // namespace io
} // namespace irr
