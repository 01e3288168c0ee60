/*
 * Exercises the typed attribute store through its public calls: each test fills a fresh
 * CAttributes, then reads the values back by name or by index. Entries sit in insertion order, so
 * an index in a test is the position of the matching add call, counted from 0. Reads cover the
 * stored kind as well as others, which either convert or fall back to an empty value. The
 * enumeration cases also pass a null-ended literal list to translate between names and numbers.
 */
#include "CAttributes.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::io;

// Out-of-range indices, here 4 with four entries and -1, must give a null name, while a failed
// search by name gives -1.
TEST(Attributes, NamedValuesKeepTheirOrderAndReplaceByName)
{
    CAttributes a;
    a.addInt("drawn", 3);
    a.addFloat("f", 1.5f);
    a.addString("Name", "root");
    a.addBool("Visible", true);
    EXPECT_EQ(4u, a.getAttributeCount());
    EXPECT_STREQ("f", a.getAttributeName(1));
    EXPECT_EQ(nullptr, a.getAttributeName(4));
    EXPECT_EQ(nullptr, a.getAttributeName(-1));
    EXPECT_EQ(2, a.findAttribute("Name"));
    EXPECT_EQ(-1, a.findAttribute("nope"));

    // A known name is overwritten in its slot, so "drawn" stays at index 0; an unknown name is
    // appended, taking the count from 4 to 5.
    a.setAttribute("drawn", 0);
    a.setAttribute("new", true);
    EXPECT_EQ(5u, a.getAttributeCount());
    EXPECT_EQ(0, a.getAttributeAsInt("drawn"));
    EXPECT_STREQ("drawn", a.getAttributeName(0));
    EXPECT_STREQ("bool", a.getAttributeTypeString("new"));
    EXPECT_STREQ("unknown", a.getAttributeTypeString("nope"));

    a.clear();
    EXPECT_EQ(0u, a.getAttributeCount());
}

// A getter cannot signal that a name is missing: it returns the empty value of its kind, so
// callers that care must ask existsAttribute first.
TEST(Attributes, MissingNamesGiveEmptyValues)
{
    CAttributes a;
    EXPECT_FALSE(a.existsAttribute("x"));
    EXPECT_FALSE(a.existsAttribute(0));
    EXPECT_EQ(0, a.getAttributeAsInt("x"));
    EXPECT_EQ(0.0f, a.getAttributeAsFloat("x"));
    EXPECT_FALSE(a.getAttributeAsBool("x"));
    EXPECT_STREQ("", a.getAttributeAsString("x").c_str());
    EXPECT_EQ(0u, a.getAttributeAsColor("x").color);
    EXPECT_EQ(nullptr, a.getAttributeAsTexture("x"));
    EXPECT_STREQ("", a.getAttributeAsEnumeration("x"));
    // No count is passed with the literals, so the closing null entry is what ends the list.
    const char* const lits[] = {"a", "b", 0};
    EXPECT_EQ(0, a.getAttributeAsEnumeration("x", lits));
    EXPECT_EQ(0.0f, a.getAttributeAsFloat(7));
}

TEST(Attributes, ValuesReadAsOtherKinds)
{
    CAttributes a;
    a.addInt("i", 42);
    a.addFloat("f", 2.75f);
    // 1e20 does not fit 32 bits, where a plain cast to int would be undefined; the read below must
    // stop at 2147483647.
    a.addFloat("huge", 1e20f);
    a.addBool("b", true);
    a.addString("s", "17");
    a.addColor("c", video::SColor(0x01020304));
    EXPECT_EQ(42.0f, a.getAttributeAsFloat("i"));
    // The fraction is dropped, not rounded: 2.75 gives 2.
    EXPECT_EQ(2, a.getAttributeAsInt("f"));
    EXPECT_EQ(2147483647, a.getAttributeAsInt("huge"));
    EXPECT_TRUE(a.getAttributeAsBool("i"));
    EXPECT_EQ(1, a.getAttributeAsInt("b"));
    EXPECT_STREQ("true", a.getAttributeAsString("b").c_str());
    EXPECT_STREQ("42", a.getAttributeAsString("i").c_str());
    EXPECT_EQ(17, a.getAttributeAsInt("s"));
    // Index 4 is "s", the fifth entry added, so the text "17" is parsed to 17.0.
    EXPECT_EQ(17.0f, a.getAttributeAsFloat(4));
    // Colour text is eight hex digits with leading zeros kept, in the order of the packed word.
    EXPECT_STREQ("01020304", a.getAttributeAsString("c").c_str());
    EXPECT_EQ(0x01020304u, a.getAttributeAsColor("c").color);
}

TEST(Attributes, Enumerations)
{
    const char* const lits[] = {"false", "box", "frustum_box", 0};
    CAttributes a;
    a.addEnum("Culling", 1, lits);
    EXPECT_STREQ("box", a.getAttributeAsEnumeration("Culling"));
    EXPECT_EQ(1, a.getAttributeAsEnumeration("Culling", lits));
    EXPECT_STREQ("box", a.getAttributeAsString("Culling").c_str());

    // Setting by literal stores its position: "frustum_box" is entry 2 of the list.
    a.setAttribute("Culling", "frustum_box", lits);
    EXPECT_EQ(2, a.getAttributeAsEnumeration("Culling", lits));
    EXPECT_EQ(2, a.getAttributeAsInt("Culling"));

    // A value past the literals keeps its number and has no literal.
    a.addEnum("Wrap", 9, lits);
    EXPECT_STREQ("", a.getAttributeAsEnumeration("Wrap"));
    EXPECT_EQ(9, a.getAttributeAsEnumeration("Wrap", lits));
    a.addEnum("Neg", -2, lits);
    EXPECT_EQ(-2, a.getAttributeAsEnumeration("Neg", lits));

    // A string is matched against the literals; an unknown one gives 0.
    a.addString("S", "frustum_box");
    EXPECT_EQ(2, a.getAttributeAsEnumeration("S", lits));
    a.addString("T", "sphere");
    EXPECT_EQ(0, a.getAttributeAsEnumeration("T", lits));
}

TEST(Attributes, VectorsQuaternionsAndFloatColours)
{
    CAttributes a;
    a.addVector3d("Position", core::vector3df(1, 2, 3));
    a.addQuaternion("Rotation", core::quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    a.addColorf("Diffuse", video::SColorf(0.2f, 0.4f, 1.0f, 1.0f));
    // Arguments run alpha, red, green, blue; green 51 reads back as 51 / 255 = 0.2 in the float
    // form.
    a.addColor("Word", video::SColor(255, 0, 51, 255));
    a.addInt("Id", 4);

    EXPECT_EQ(core::vector3df(1, 2, 3), a.getAttributeAsVector3d("Position"));
    EXPECT_EQ(core::vector3df(1, 2, 3), a.getAttributeAsVector3d(0));
    EXPECT_STREQ("vector3d", a.getAttributeTypeString("Position"));
    EXPECT_STREQ("quaternion", a.getAttributeTypeString(1));
    EXPECT_STREQ("colorf", a.getAttributeTypeString("Diffuse"));
    const core::quaternion q = a.getAttributeAsQuaternion("Rotation");
    EXPECT_EQ(0.5f, q.X);
    EXPECT_EQ(0.5f, q.W);
    EXPECT_FLOAT_EQ(0.4f, a.getAttributeAsColorf("Diffuse").g);
    EXPECT_FLOAT_EQ(0.2f, a.getAttributeAsColorf("Word").g);
    // Each channel is scaled by 255: 0.2 gives 51 (0x33), 0.4 gives 102 (0x66) and 1.0 gives 0xFF,
    // with alpha in the top byte.
    EXPECT_EQ(0xFF3366FFu, a.getAttributeAsColor("Diffuse").color);

    // Other kinds and missing names give zero vectors and the identity.
    EXPECT_EQ(core::vector3df(0, 0, 0), a.getAttributeAsVector3d("Id"));
    EXPECT_EQ(1.0f, a.getAttributeAsQuaternion("nope").W);
    EXPECT_EQ(0.0f, a.getAttributeAsQuaternion("Position").X);

    // Replacing by name changes the kind.
    a.setAttribute("Position", 7);
    EXPECT_EQ(EAT_INT, a.getAttributeType("Position"));
    EXPECT_EQ(core::vector3df(0, 0, 0), a.getAttributeAsVector3d("Position"));
}

TEST(Attributes, WideTextsRectanglesAndPositions)
{
    CAttributes a;
    // The euro sign is 0x20AC, so its narrow reading below ends in the byte 0xAC.
    a.addString("Caption", L"H\u00e9llo \u20ac");
    a.addRect("Rect", core::rect<s32>(-3, 4, 120, 90));
    a.addPosition2d("MinSize", core::position2di(7, -2));
    a.addString("Narrow", "ab\xe9");

    EXPECT_EQ(EAT_STRING, a.getAttributeType("Caption"));
    EXPECT_STREQ("rect", a.getAttributeTypeString("Rect"));
    EXPECT_STREQ("position", a.getAttributeTypeString("MinSize"));

    EXPECT_TRUE(a.getAttributeAsStringW("Caption") == L"H\u00e9llo \u20ac");
    // A narrow reading keeps the low 8 bits of each character.
    EXPECT_STREQ("H\xe9llo \xac", a.getAttributeAsString("Caption").c_str());
    // A wide reading of a narrow text widens each byte without sign.
    EXPECT_TRUE(a.getAttributeAsStringW("Narrow") == L"ab\u00e9");
    // Index 1 is "Rect"; its text form joins the four numbers with a comma and a space.
    EXPECT_TRUE(a.getAttributeAsStringW(1) == L"-3, 4, 120, 90");

    EXPECT_EQ(core::rect<s32>(-3, 4, 120, 90), a.getAttributeAsRect("Rect"));
    EXPECT_EQ(core::rect<s32>(-3, 4, 120, 90), a.getAttributeAsRect(1));
    EXPECT_EQ(core::position2di(7, -2), a.getAttributeAsPosition2d("MinSize"));
    EXPECT_EQ(core::position2di(7, -2), a.getAttributeAsPosition2d(2));

    // Missing names and other kinds read as zero.
    EXPECT_EQ(core::rect<s32>(0, 0, 0, 0), a.getAttributeAsRect("MinSize"));
    EXPECT_EQ(core::position2di(0, 0), a.getAttributeAsPosition2d("nope"));
    EXPECT_TRUE(a.getAttributeAsStringW("nope") == L"");

    // A null wide text is empty; replacing by name changes the kind.
    a.setAttribute("Caption", (const wchar_t*)0);
    // The cast on the null selects the wide-text overload; a bare 0 would match the integer one.
    EXPECT_TRUE(a.getAttributeAsStringW("Caption") == L"");
    a.setAttribute("Rect", core::position2di(1, 2));
    // The slot now holds a position, so reading it as a rectangle gives zeros instead of the old
    // corners.
    EXPECT_EQ(EAT_POSITION2D, a.getAttributeType("Rect"));
    EXPECT_EQ(core::rect<s32>(0, 0, 0, 0), a.getAttributeAsRect("Rect"));
}
