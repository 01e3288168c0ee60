/*
 * Draws small shapes with the OpenGL ES 1 driver into a 64 x 64 off-screen surface and checks the
 * pixels that come back. DrawScene supplies the driver with an unlit material and a cleared
 * surface. The helpers turn clip coordinates into pixels, and ComponentTriangle offers the same
 * triangle in float and quantised form. Around the images, the tests check GL's matrices and error
 * state, the driver's buffers, logged messages and reference counts. All drawing goes to the
 * current context, so a test clears the surface before a second image it wants to judge alone.
 */
#include "CMeshBuffer.h"
#include "LogCapture.h"
#include "OGLES1TestDriver.h"
#include "S3DVertexComponentArrays.h"
#include "irrProcessBufferHeap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;
using velmora::testing::RGBAPixels;
using velmora::testing::readPixelsRGBA;
typedef S3DVertexComponentArrays SArrays;

namespace
{
const int Size = 64;

//! A 64 x 64 pbuffer with the driver, identity transforms and an unlit
//! material, cleared to transparent black.
struct DrawScene
{
    DrawScene()
    {
        // The member d is built before this body runs, although it is declared last. If no driver
        // came up, the constructor leaves quietly and the test's first ASSERT reports the reason.
        if (!d.driver)
            return;
        SMaterial m;
        // Without lighting the vertex colours reach the pixels unshaded, so exact values can be
        // compared.
        m.Lighting = false;
        use(m);
        clear();
    }

    void use(const SMaterial& m) { d.driver->setMaterial(m); }

    // Depth is cleared along with the colours, because the shapes share the depth z = 0 and an
    // earlier image could otherwise affect the next one. Being static, it works on whichever
    // context is current.
    static void clear()
    {
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    DriverOnPbuffer d{Size, Size};
};

//! The pixel (top-down) under a point given in clip coordinates.
std::array<unsigned char, 4> pixelAt(const RGBAPixels& p, f32 x, f32 y)
{
    // Clip y grows upwards and pixel rows grow downwards, hence 1 - y. For (0, -0.2) this gives
    // column 32 and row 38 (38.4 cut off). x must stay below 1 and y above -1, since the border
    // itself would give 64, one past the last pixel.
    return p.at((int)((x + 1.f) * 0.5f * Size), (int)((1.f - y) * 0.5f * Size));
}

// Alpha is left out, so an opaque black pixel counts as dark.
bool lit(const std::array<unsigned char, 4>& px) { return px[0] || px[1] || px[2]; }

//! True when any pixel within one of the point is lit.
bool litNear(const RGBAPixels& p, f32 x, f32 y)
{
    // Lines and points may land a pixel beside the computed place, so the 3 x 3 block around it is
    // searched. The neighbours are not range checked, so the point has to be at least one pixel
    // inside the image. (0.8, -0.8) gives pixel (57, 57) and the block 56 to 58.
    const int cx = (int)((x + 1.f) * 0.5f * Size), cy = (int)((1.f - y) * 0.5f * Size);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (lit(p.at(cx + dx, cy + dy)))
                return true;
    return false;
}

int litCount(const RGBAPixels& p)
{
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            n += lit(p.at(x, y));
    return n;
}

bool logged(const std::string& text)
{
    // Other lines may be present as well. The text must match in full and the level must be error.
    for (const SCapturedLog& l : capturedLog())
        if (l.Text == text && l.Level == ELL_ERROR)
            return true;
    return false;
}

// One counter-clockwise triangle over most of the view.
const f32 Tri[3][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.f, 0.8f}};
const u16 TriIndices[3] = {0, 1, 2};

// Works for any vertex record with Position, Normal and Color. c0 goes to the bottom left, c1 to
// the bottom right and c2 to the top; texture coordinates keep what the record's constructor gives
// them.
template <class T> std::vector<T> triangleOf(SColor c0, SColor c1, SColor c2)
{
    const SColor colours[3] = {c0, c1, c2};
    std::vector<T> v(3);
    for (int i = 0; i < 3; ++i)
    {
        v[i].Position.set(Tri[i][0], Tri[i][1], 0.f);
        v[i].Normal.set(0.f, 0.f, 1.f);
        v[i].Color = colours[i];
    }
    return v;
}

//! The triangle as component arrays over the given storage.
struct ComponentTriangle
{
    // The arrays below point into this object's own storage. It must outlive the draw call, and a
    // copy would still point into the original.
    f32 Positions[9];
    s16 Quantised[12]; // three shorts and one of padding per vertex
    u8 Colours[12];
    c8 Normals[12];
    SArrays Arrays;

    // Both forms of the positions are filled in either case; the flag decides which one Arrays
    // refers to.
    explicit ComponentTriangle(bool quantised)
    {
        for (int i = 0; i < 3; ++i)
        {
            Positions[3 * i] = Tri[i][0];
            Positions[3 * i + 1] = Tri[i][1];
            Positions[3 * i + 2] = 0.f;
            // Stored so that offset (1, 2, 3) + stored x 0.01 is the position.
            Quantised[4 * i] = (s16)std::lround((Tri[i][0] - 1.f) * 100.f);
            // For the first corner x is stored as (-0.8 - 1) x 100 = -180, and 1 - 180 x 0.01
            // gives -0.8 again; y is stored as -280. Rounding matters, because a product just
            // short of -180 would be cut to -179.
            Quantised[4 * i + 1] = (s16)std::lround((Tri[i][1] - 2.f) * 100.f);
            // 3 - 300 x 0.01 = 0, the same depth as the float form.
            Quantised[4 * i + 2] = -300;
            Quantised[4 * i + 3] = 0;
            // Opaque blue, in the byte order red, green, blue, alpha.
            const u8 rgba[4] = {0, 0, 255, 255};
            std::memcpy(Colours + 4 * i, rgba, 4);
            Normals[4 * i] = 64;
            Normals[4 * i + 1] = 0;
            Normals[4 * i + 2] = 127;
            Normals[4 * i + 3] = 0;
        }
        if (quantised)
        {
            Arrays.Position.Type = SArrays::ECT_SHORT;
            Arrays.Position.Data = Quantised;
            // Four shorts per vertex make 8 bytes, so the stride steps over the padding.
            Arrays.Position.Stride = 8;
            Arrays.PositionScale.set(0.01f, 0.01f, 0.01f);
            Arrays.PositionOffset.set(1.f, 2.f, 3.f);
        }
        else
        {
            Arrays.Position.Type = SArrays::ECT_FLOAT;
            Arrays.Position.Data = Positions;
            Arrays.Position.Stride = 12;
        }
        Arrays.Color0.Type = SArrays::ECT_UNSIGNED_BYTE;
        Arrays.Color0.Data = Colours;
        Arrays.Color0.Stride = 4;
    }

    // Separate from the constructor, so that a triangle without normals is the normal case and the
    // sphere map tests can have both.
    void withNormals()
    {
        Arrays.Normal.Type = SArrays::ECT_BYTE;
        Arrays.Normal.Data = Normals;
        Arrays.Normal.Stride = 4;
    }
};

std::vector<f32> glMatrix(GLenum which)
{
    // glGetFloatv writes 16 values for a matrix, so the storage must have that size beforehand.
    std::vector<f32> m(16);
    glGetFloatv(which, m.data());
    return m;
}
} // namespace

// An empty fixture that lets the test below run once for each packed vertex record.
template <class T> class PackedTriangle : public ::testing::Test
{
};
typedef ::testing::Types<S3DVertex, S3DVertex2TCoords, S3DVertexTangents> PackedRecords;
TYPED_TEST_SUITE(PackedTriangle, PackedRecords);

TYPED_TEST(PackedTriangle, ReadsBackWithItsVertexColours)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    // Tells the records apart by size: position, normal, colour and one pair of texture
    // coordinates take 24 + 4 + 8 = 36 bytes, and a second pair makes 44. Anything else is taken
    // as the tangent record, so a further type in the list would need a case of its own.
    const E_VERTEX_TYPE type = sizeof(TypeParam) == 36   ? EVT_STANDARD
                               : sizeof(TypeParam) == 44 ? EVT_2TCOORDS
                                                         : EVT_TANGENTS;

    // Alpha 128 red reaches GL as the bytes 255, 0, 0, 128.
    const SColor red(128, 255, 0, 0);
    std::vector<TypeParam> v = triangleOf<TypeParam>(red, red, red);
    s.d.driver->drawVertexPrimitiveList(v.data(), 3, TriIndices, 1, type, scene::EPT_TRIANGLES, EIT_16BIT);
    // The driver keeps the converted colours after the draw. SColor takes alpha first while GL
    // wants red first, so the bytes show whether the reordering worked.
    const core::array<u8>& colours = *s.d.driver->getColorBuffer();
    ASSERT_GE(colours.size(), 4u);
    EXPECT_EQ(colours[0], 255);
    EXPECT_EQ(colours[1], 0);
    EXPECT_EQ(colours[2], 0);
    EXPECT_EQ(colours[3], 128);
    // Alpha comes back as 128 and red as 255, so the solid material wrote the colour without
    // blending it.
    const std::array<unsigned char, 4> centre = pixelAt(readPixelsRGBA(), 0.f, -0.2f);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(centre[3], 128);
    EXPECT_FALSE(lit(pixelAt(readPixelsRGBA(), -0.9f, 0.9f))) << "outside the triangle";

    // Each corner shows its own vertex colour.
    s.clear();
    v = triangleOf<TypeParam>(SColor(255, 255, 0, 0), SColor(255, 0, 255, 0), SColor(255, 0, 0, 255));
    s.d.driver->drawVertexPrimitiveList(v.data(), 3, TriIndices, 1, type, scene::EPT_TRIANGLES, EIT_16BIT);
    const RGBAPixels p = readPixelsRGBA();
    // The samples lie a little inside the corners, where the neighbouring colours already mix in.
    // At (-0.65, -0.72) the red corner has a weight of about 0.88, or 225 of 255, which is why the
    // bound is 200.
    const std::array<unsigned char, 4> nearRed = pixelAt(p, -0.65f, -0.72f);
    const std::array<unsigned char, 4> nearGreen = pixelAt(p, 0.65f, -0.72f);
    const std::array<unsigned char, 4> nearBlue = pixelAt(p, 0.f, 0.65f);
    EXPECT_GT(nearRed[0], 200);
    EXPECT_GT(nearGreen[1], 200);
    EXPECT_GT(nearBlue[2], 200);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(OGLES1Draw, QuantisedComponentArraysLandWhereFloatsLandAndRestoreTheMatrices)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    ComponentTriangle floats(false), shorts(true);
    // Quantised texture coordinates push a texture matrix too.
    s16 uv[6] = {0, 0, 100, 0, 50, 100};
    // Scaled by 0.01 the stored 100 becomes 1 and 50 becomes 0.5.
    shorts.Arrays.TexCoord0.Type = SArrays::ECT_SHORT;
    shorts.Arrays.TexCoord0.Data = uv;
    shorts.Arrays.TexCoord0.Stride = 4;
    shorts.Arrays.TexCoord0Scale[0] = shorts.Arrays.TexCoord0Scale[1] = 0.01f;

    // For this vertex type the pointer leads to the structure describing the arrays, not to
    // vertices. The float image is the reference for the quantised one.
    s.d.driver->drawVertexPrimitiveList(&floats.Arrays, 3, TriIndices, 1, EVT_COMPONENT_ARRAYS,
                                        scene::EPT_TRIANGLES, EIT_16BIT);
    const RGBAPixels fromFloats = readPixelsRGBA();
    EXPECT_EQ(pixelAt(fromFloats, 0.f, -0.2f)[2], 255) << "blue from the colour array";
    // The triangle covers about 51 x 51 / 2 = 1300 pixels, so 500 leaves ample room for
    // differences at the edges.
    EXPECT_GT(litCount(fromFloats), 500);

    s.clear();
    // Read between the two draws, so any difference found later was caused by the quantised one.
    const std::vector<f32> modelView = glMatrix(GL_MODELVIEW_MATRIX);
    const std::vector<f32> texture = glMatrix(GL_TEXTURE_MATRIX);
    s.d.driver->drawVertexPrimitiveList(&shorts.Arrays, 3, TriIndices, 1, EVT_COMPONENT_ARRAYS,
                                        scene::EPT_TRIANGLES, EIT_16BIT);
    const RGBAPixels fromShorts = readPixelsRGBA();
    // The whole image must match byte for byte, which holds only if scale and offset bring the
    // shorts back onto the float positions.
    EXPECT_EQ(fromShorts.bytes, fromFloats.bytes);
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), modelView);
    EXPECT_EQ(glMatrix(GL_TEXTURE_MATRIX), texture);
    // A depth of 1 means that just the base matrix is left, so each push was matched by a pop.
    // Equal matrices alone would not show a forgotten one.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST(OGLES1Draw, ComponentArraysWithoutColoursTakeTheMaterialColour)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    SMaterial m;
    m.Lighting = false;
    // Neither the cleared background nor the blue colour array contains green, so a green pixel
    // must come from the material.
    m.Diffuse = SColor(255, 0, 255, 0);
    s.use(m);
    ComponentTriangle t(true);
    // A null pointer marks the colours as absent, although type and stride are still filled in.
    t.Arrays.Color0.Data = 0;
    s.d.driver->drawVertexPrimitiveList(&t.Arrays, 3, TriIndices, 1, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES,
                                        EIT_16BIT);
    const std::array<unsigned char, 4> centre = pixelAt(readPixelsRGBA(), 0.f, -0.2f);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 0);
}

TEST(OGLES1Draw, ArraysGLCannotTakeAreNotDrawn)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    struct Case
    {
        const char* what;
        // Lambdas without captures convert to plain function pointers. Each damages one property
        // of arrays that would otherwise draw.
        void (*spoil)(SArrays&);
    };
    const Case cases[] = {
        {"no positions", [](SArrays& a) { a.Position.Data = 0; }},
        {"unknown position code", [](SArrays& a) { a.Position.Type = 7; }},
        {"unsigned short positions", [](SArrays& a) { a.Position.Type = SArrays::ECT_UNSIGNED_SHORT; }},
        {"signed byte colours", [](SArrays& a) { a.Color0.Type = SArrays::ECT_BYTE; }},
    };
    for (const Case& c : cases)
    {
        // A fresh triangle keeps the damage of one case out of the next. No clear is needed in
        // between as long as nothing is drawn; once something is, the later cases fail too.
        ComponentTriangle t(true);
        c.spoil(t.Arrays);
        s.d.driver->drawVertexPrimitiveList(&t.Arrays, 3, TriIndices, 1, EVT_COMPONENT_ARRAYS,
                                            scene::EPT_TRIANGLES, EIT_16BIT);
        EXPECT_EQ(litCount(readPixelsRGBA()), 0) << c.what;
    }
    // Null arrays would be read from address 0: nothing is drawn.
    std::vector<S3DVertex> v = triangleOf<S3DVertex>(SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF));
    s.d.driver->drawVertexPrimitiveList(0, 3, TriIndices, 1, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT);
    // Triangles need their index list. The points drawn without one further down are a different
    // case.
    s.d.driver->drawVertexPrimitiveList(v.data(), 3, 0, 1, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT);
    EXPECT_EQ(litCount(readPixelsRGBA()), 0);
}

TEST(OGLES1Draw, MoreThan65535PrimitivesAreRefusedWithTheMessage)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    const SColor white(0xFFFFFFFF);
    std::vector<S3DVertex> v = triangleOf<S3DVertex>(white, white, white);
    std::vector<u16> indices;
    // The same triangle over and over: 65536 x 3 = 196608 indices, none above 2, so 16 bits hold
    // them and three vertices are enough.
    for (u32 i = 0; i < 65536; ++i)
        indices.insert(indices.end(), TriIndices, TriIndices + 3);

    capturedLog().clear();
    s.d.driver->drawVertexPrimitiveList(v.data(), 3, indices.data(), 65536, EVT_STANDARD, scene::EPT_TRIANGLES,
                                        EIT_16BIT);
    EXPECT_TRUE(logged("Could not draw triangles, too many primitives(65536), maxium is 65535."));
    EXPECT_EQ(litCount(readPixelsRGBA()), 0);

    capturedLog().clear();
    // One primitive fewer is exactly the limit and must be drawn without a message.
    s.d.driver->drawVertexPrimitiveList(v.data(), 3, indices.data(), 65535, EVT_STANDARD, scene::EPT_TRIANGLES,
                                        EIT_16BIT);
    EXPECT_TRUE(capturedLog().empty());
    EXPECT_GT(litCount(readPixelsRGBA()), 500);
}

TEST(OGLES1Draw, WireframeAndPointCloudDrawOutlinesAndCorners)
{
    struct Case
    {
        const char* what;
        bool wireframe, pointCloud;
        // What is expected to be lit in the middle, on the bottom edge and at the bottom right
        // corner.
        bool centre, edge, corner;
    };
    // The three places together tell the modes apart: a filled shape lights them all, an outline
    // leaves the middle dark, and points light the corner alone. With both switches set the edge
    // is lit, so wireframe takes precedence.
    const Case cases[] = {
        {"filled", false, false, true, true, true},
        {"wireframe", true, false, false, true, true},
        {"point cloud", false, true, false, false, true},
        {"wireframe wins over point cloud", true, true, false, true, true},
    };
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    const SColor white(0xFFFFFFFF);
    std::vector<S3DVertex> v = triangleOf<S3DVertex>(white, white, white);
    for (const Case& c : cases)
    {
        SMaterial m;
        m.Lighting = false;
        m.Wireframe = c.wireframe;
        m.PointCloud = c.pointCloud;
        s.use(m);
        s.clear();
        s.d.driver->drawVertexPrimitiveList(v.data(), 3, TriIndices, 1, EVT_STANDARD, scene::EPT_TRIANGLES,
                                            EIT_16BIT);
        const RGBAPixels p = readPixelsRGBA();
        // The middle is read as a single pixel, far from any outline. Edge and corner allow for
        // one pixel of deviation.
        EXPECT_EQ(lit(pixelAt(p, 0.f, -0.2f)), c.centre) << c.what;
        EXPECT_EQ(litNear(p, 0.1f, -0.8f), c.edge) << c.what;
        EXPECT_EQ(litNear(p, 0.8f, -0.8f), c.corner) << c.what;
    }
}

TEST(OGLES1Draw, QuadsAreDrawnAsFansAndPointsNeverPassTheVertexCount)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    const SColor white(0xFFFFFFFF);
    // Two quads side by side, corners in fan order.
    const f32 corners[8][2] = {{-0.9f, -0.5f}, {-0.1f, -0.5f}, {-0.1f, 0.5f}, {-0.9f, 0.5f},
                               {0.1f, -0.5f},  {0.9f, -0.5f},  {0.9f, 0.5f},  {0.1f, 0.5f}};
    std::vector<S3DVertex> v(8);
    std::vector<u16> indices(8);
    for (int i = 0; i < 8; ++i)
    {
        v[i] = S3DVertex(corners[i][0], corners[i][1], 0.f, 0.f, 0.f, 1.f, white, 0.f, 0.f);
        indices[i] = (u16)i;
    }
    // The count is given in quads: 2 quads use 8 indices. As a fan, the first becomes the
    // triangles 0, 1, 2 and 0, 2, 3.
    s.d.driver->drawVertexPrimitiveList(v.data(), 8, indices.data(), 2, EVT_STANDARD, scene::EPT_QUADS, EIT_16BIT);
    RGBAPixels p = readPixelsRGBA();
    // Both halves of both quads are filled; the gap between them is not.
    EXPECT_TRUE(lit(pixelAt(p, -0.8f, 0.4f)));
    // The sample at (-0.8, 0.4) lies above the first quad's diagonal and this one below it, so a
    // missing half would be noticed.
    EXPECT_TRUE(lit(pixelAt(p, -0.2f, -0.4f)));
    EXPECT_TRUE(lit(pixelAt(p, 0.2f, 0.4f)));
    EXPECT_TRUE(lit(pixelAt(p, 0.8f, -0.4f)));
    EXPECT_FALSE(lit(pixelAt(p, 0.f, 0.f)));

    // A point list longer than the vertex list draws the vertices it has.
    s.clear();
    // Points may come without indices. The count of 1000 is cut down to the 2 vertices announced,
    // although the vector holds 8, so the third corner must stay dark.
    s.d.driver->drawVertexPrimitiveList(v.data(), 2, 0, 1000, EVT_STANDARD, scene::EPT_POINTS, EIT_16BIT);
    p = readPixelsRGBA();
    EXPECT_TRUE(litNear(p, -0.9f, -0.5f));
    EXPECT_TRUE(litNear(p, -0.1f, -0.5f));
    EXPECT_FALSE(litNear(p, -0.1f, 0.5f));
    // Two points of one pixel each light at most two pixels.
    EXPECT_LE(litCount(p), 2);
}

TEST(OGLES1Draw, SphereMapWithoutNormalsLogsAndTheUnitGetsNoCoordinates)
{
    struct Case
    {
        u32 mode;
        const char* message;
    };
    const Case cases[] = {
        {1, "COpenGLESDriver::drawVertexPrimitiveList:  requesting sphere map tex gen with no normals"},
        {2, "COpenGLESDriver::drawVertexPrimitiveList:  requesting simple sphere map tex gen with no normals"},
    };
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    // Taken before the draws as the level to return to: the driver must give its temporary block
    // back even when it stops for lack of normals.
    const int heapFree = getProcessBufferHeapAvailableMemory();
    for (const Case& c : cases)
    {
        ComponentTriangle t(true);
        // The mode is written straight into the driver instead of through a material, after
        // DrawScene has set its own. Unit 0 is then the one to generate coordinates.
        s.d.driver->TexGenUnits = 1;
        s.d.driver->TexGenMode[0] = c.mode;
        capturedLog().clear();
        s.d.driver->drawVertexPrimitiveList(&t.Arrays, 3, TriIndices, 1, EVT_COMPONENT_ARRAYS,
                                            scene::EPT_TRIANGLES, EIT_16BIT);
        EXPECT_TRUE(logged(c.message)) << c.mode;
        EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heapFree) << "the block went back";
    }
    // Packed points have no normal array either.
    const SColor white(0xFFFFFFFF);
    std::vector<S3DVertex> v = triangleOf<S3DVertex>(white, white, white);
    s.d.driver->TexGenMode[0] = 1;
    capturedLog().clear();
    // Mode 1 again, so the first message is expected.
    s.d.driver->drawVertexPrimitiveList(v.data(), 3, 0, 3, EVT_STANDARD, scene::EPT_POINTS, EIT_16BIT);
    EXPECT_TRUE(logged(cases[0].message));
}

TEST(OGLES1Draw, SphereMapReadsQuantisedComponentArraysDequantised)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    ComponentTriangle t(true);
    // With normals present the same mode must run without logging.
    t.withNormals();
    s.d.driver->TexGenUnits = 1;
    s.d.driver->TexGenMode[0] = 1;
    capturedLog().clear();
    s.d.driver->drawVertexPrimitiveList(&t.Arrays, 3, TriIndices, 1, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES,
                                        EIT_16BIT);
    EXPECT_TRUE(capturedLog().empty());
    // The driver keeps the positions it used for the generated coordinates. They must be the real
    // ones, such as -180 x 0.01 + 1 = -0.8, and not the stored shorts; the tolerance absorbs float
    // rounding.
    ASSERT_EQ(s.d.driver->TexGenPositions.size(), 3u);
    for (u32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(s.d.driver->TexGenPositions[i].X, Tri[i][0], 1e-5f);
        EXPECT_NEAR(s.d.driver->TexGenPositions[i].Y, Tri[i][1], 1e-5f);
        EXPECT_NEAR(s.d.driver->TexGenPositions[i].Z, 0.f, 1e-5f);
    }
    // Byte normals as GL takes them: signed normalised, (2c + 1) / 255.
    ASSERT_EQ(s.d.driver->TexGenNormals.size(), 3u);
    // The stored 64 gives (2 x 64 + 1) / 255 = 129 / 255, about 0.506, and 127 gives exactly 1.
    // Dividing by 127 would give about 0.504, which the narrow tolerance rejects.
    EXPECT_NEAR(s.d.driver->TexGenNormals[0].X, 129.f / 255.f, 1e-6f);
    EXPECT_NEAR(s.d.driver->TexGenNormals[0].Z, 1.f, 1e-6f);
    EXPECT_GT(litCount(readPixelsRGBA()), 500);
}

TEST(OGLES1Draw, NoHardwareBufferSurvivesAndMeshBuffersAreDrawnFromClientMemory)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    scene::SMeshBuffer* mb = new (MEMHINT_NONE) scene::SMeshBuffer();
    const SColor white(0xFFFFFFFF);
    std::vector<S3DVertex> v = triangleOf<S3DVertex>(white, white, white);
    // The corners repeat in threes, so the indices 0, 1 and 2 still describe the one triangle.
    for (int i = 0; i < 600; ++i)
        mb->Vertices.push_back(v[i % 3]);
    mb->Indices.push_back(0);
    mb->Indices.push_back(1);
    mb->Indices.push_back(2);
    mb->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX);

    // Even with a static hint for the vertices the driver returns no buffer. The mesh buffer must
    // be back at its single reference, or the drop() below would not free it.
    EXPECT_EQ(s.d.driver->createHardwareBuffer(mb), nullptr);
    EXPECT_EQ(mb->getReferenceCount(), 1) << "the link was deleted again";
    // Without a hardware buffer the draw reads the mesh buffer's own arrays, and it must not leave
    // a reference behind either.
    s.d.driver->drawMeshBuffer(mb);
    EXPECT_EQ(mb->getReferenceCount(), 1);
    EXPECT_GT(litCount(readPixelsRGBA()), 500);
    EXPECT_EQ(s.d.driver->createHardwareBuffer(0), nullptr);
    mb->drop();
}

TEST(OGLES1Draw, Draw3DLineDrawsInItsColourAndCountsACall)
{
    DrawScene s;
    ASSERT_NE(s.d.driver, nullptr) << s.d.gl.error();
    // Starts the frame's call counter at 0. The first argument leaves the colours alone, which
    // DrawScene has already cleared.
    s.d.driver->beginScene(false, true);
    s.d.driver->draw3DLine(core::vector3df(-1.f, 0.01f, 0.f), core::vector3df(1.f, 0.01f, 0.f),
                           SColor(255, 0, 255, 255));
    const RGBAPixels p = readPixelsRGBA();
    int cyan = 0;
    // y = 0.01 falls into row 31, and rows 30 to 33 allow for rounding. The line spans the full
    // width, with two pixels allowed to be missing at its ends.
    for (int x = 0; x < Size; ++x)
        for (int y = 30; y <= 33; ++y)
            cyan += p.at(x, y)[0] == 0 && p.at(x, y)[1] == 255 && p.at(x, y)[2] == 255;
    EXPECT_GE(cyan, Size - 2);
    s.d.driver->endScene();
    // Read after endScene(), as with the other frame counters: the line counts as one draw call.
    EXPECT_EQ(s.d.driver->getDrawCallCount(), 1u);
}
