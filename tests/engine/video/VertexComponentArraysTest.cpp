/*
 * Checks how vertex components kept in separate arrays are read back, each component being
 * described by a data pointer, a stride in bytes and a type code. The array tests fill these
 * fields over a small local buffer and then ask for a typed accessor, which is filled with a
 * return of 0 or refused with -1. A filled accessor carries its own scale and offset and applies
 * them as it converts, so raw and converted values are compared. The first test instead measures
 * byte offsets inside the interleaved vertex records.
 */
#include <gtest/gtest.h>

#include "S3DVertex.h"
#include "S3DVertexComponentArrays.h"

using namespace irr;
using namespace irr::video;
typedef S3DVertexComponentArrays SArrays;

TEST(VertexRecords, InterleavedLayoutsAndNames)
{
    // The offsets add up from field sizes: 12 bytes for three floats, 4 for a colour, 8 for two
    // floats. So the colour at 24 puts the texture coordinates at 28 and the tangent at 36.
    S3DVertexTangents v;
    const u8* base = reinterpret_cast<const u8*>(&v);
    EXPECT_EQ(reinterpret_cast<const u8*>(&v.Normal) - base, 12);
    EXPECT_EQ(reinterpret_cast<const u8*>(&v.Color) - base, 24);
    EXPECT_EQ(reinterpret_cast<const u8*>(&v.TCoords) - base, 28);
    EXPECT_EQ(reinterpret_cast<const u8*>(&v.Tangent) - base, 36);
    EXPECT_EQ(reinterpret_cast<const u8*>(&v.Binormal) - base, 48);
    S3DVertex2TCoords t;
    // The second coordinate pair starts at 36, the same place as the tangent in the other record.
    EXPECT_EQ(reinterpret_cast<const u8*>(&t.TCoords2) - reinterpret_cast<const u8*>(&t), 36);
    EXPECT_STREQ(sBuiltInVertexTypeNames[EVT_TANGENTS], "tangents");
    EXPECT_EQ(sBuiltInVertexTypeNames[3], nullptr);
}

TEST(VertexComponentArrays, FloatPositionsHaveNoScaleAndRefuseTheShortAccessor)
{
    f32 positions[] = {1.f, 2.f, 3.f, 4.f, 5.f, 6.f};
    SArrays a;
    a.Position.Type = SArrays::ECT_FLOAT;
    a.Position.Data = positions;
    a.Position.Stride = 12;
    EXPECT_EQ(a.getPositionScale(), nullptr);
    EXPECT_EQ(a.getPositionOffset(), nullptr);

    SArrays::SAccessorEx<core::vector3d, s16> shorts;
    // An odd value set beforehand shows that a refused request writes nothing.
    shorts.Stride = 77;
    EXPECT_EQ(a.getPositionAccessor(shorts), -1);
    EXPECT_EQ(shorts.Stride, 77u); // untouched

    SArrays::SAccessorEx<core::vector3d, f32> floats;
    ASSERT_EQ(a.getPositionAccessor(floats), 0);
    EXPECT_EQ(floats.Scale[0], 1.f);
    EXPECT_EQ(floats.Offset[2], 0.f);
    EXPECT_EQ(floats[1], core::vector3df(4.f, 5.f, 6.f));
}

TEST(VertexComponentArrays, ShortPositionsAreDequantisedWithTheirScaleAndOffset)
{
    // Two vertices with a stride of 8 bytes (three shorts and padding).
    s16 data[] = {0, 0, 0, 99, 2, 4, 6, 99};
    SArrays a;
    a.Position.Type = SArrays::ECT_SHORT;
    a.Position.Data = data;
    // The stride counts bytes, so the second vertex starts at data[4], past the padding value 99.
    a.Position.Stride = 8;
    a.PositionScale.set(0.5f, 0.5f, 0.5f);
    a.PositionOffset.set(10.f, 0.f, -10.f);
    ASSERT_NE(a.getPositionScale(), nullptr);
    EXPECT_EQ(*a.getPositionOffset(), core::vector3df(10.f, 0.f, -10.f));

    SArrays::SAccessorEx<core::vector3d, s16> acc;
    ASSERT_EQ(a.getPositionAccessor(acc), 0);
    EXPECT_EQ(acc.Type, (u32)SArrays::ECT_SHORT);
    EXPECT_EQ(acc.Stride, 8u);
    EXPECT_EQ(acc.Scale[1], 0.5f);
    EXPECT_EQ(acc.Offset[2], -10.f);
    EXPECT_EQ(acc.getStored(1, 2), 6);
    // Stored times scale plus offset: 2 × 0.5 + 10 = 11, 4 × 0.5 + 0 = 2, 6 × 0.5 - 10 = -7.
    EXPECT_EQ(acc[1], core::vector3df(11.f, 2.f, -7.f));
}

TEST(VertexComponentArrays, TextureCoordinateAccessorsReportUnitScale)
{
    s16 uv[] = {100, 200};
    SArrays a;
    a.TexCoord0.Type = SArrays::ECT_SHORT;
    a.TexCoord0.Data = uv;
    a.TexCoord0.Stride = 4;
    a.TexCoord0Scale[0] = a.TexCoord0Scale[1] = 0.25f;
    a.TexCoord0Offset[0] = 1.f;
    ASSERT_NE(a.getTexCoord0Scale(), nullptr);
    EXPECT_EQ(a.getTexCoord0Scale()[0], 0.25f);

    SArrays::SAccessorEx<core::vector2d, s16> acc;
    ASSERT_EQ(a.getTexCoord0Accessor(acc), 0);
    EXPECT_EQ(acc.Scale[0], 1.f);
    EXPECT_EQ(acc.Offset[0], 0.f);
    // The array's own scale and offset are not applied here; with them the first value would be
    // 100 × 0.25 + 1 = 26.
    EXPECT_EQ(acc[0], core::vector2df(100.f, 200.f));
    SArrays::SAccessorEx<core::vector2d, f32> facc;
    EXPECT_EQ(a.getTexCoord0Accessor(facc), -1);
    EXPECT_EQ(a.getTexCoord1Accessor(facc), -1) << "no data";
}

TEST(VertexComponentArrays, AccessorNeedsDataAndTheMatchingCode)
{
    u8 colours[] = {255, 0, 0, 128};
    f32 normals[] = {0.f, 0.f, 1.f};
    SArrays a;
    SArrays::SAccessor<SColor> c;
    a.Color0.Type = SArrays::ECT_BYTE;
    EXPECT_EQ(a.getColor0Accessor(c), -1) << "no data, whatever the code";
    a.Color0.Data = colours;
    a.Color0.Stride = 4;
    ASSERT_EQ(a.getColor0Accessor(c), 0);
    // The bytes lie in the order red, green, blue, alpha, while SColor takes alpha first.
    EXPECT_EQ(c[0].color, SColor(128, 255, 0, 0).color);
    // The copy brings data and stride along, so the type code alone causes the refusal.
    a.Color1 = a.Color0;
    a.Color1.Type = SArrays::ECT_UNSIGNED_BYTE;
    EXPECT_EQ(a.getColor1Accessor(c), -1);

    a.Normal.Type = SArrays::ECT_FLOAT;
    a.Normal.Data = normals;
    a.Normal.Stride = 12;
    SArrays::SAccessorEx<core::vector3d, c8> bytes;
    SArrays::SAccessorEx<core::vector3d, s16> shorts;
    SArrays::SAccessorEx<core::vector3d, f32> floats;
    EXPECT_EQ(a.getNormalAccessor(bytes), -1);
    EXPECT_EQ(a.getNormalAccessor(shorts), -1);
    ASSERT_EQ(a.getNormalAccessor(floats), 0);
    EXPECT_EQ(floats[0], core::vector3df(0.f, 0.f, 1.f));
}
