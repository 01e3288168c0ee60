// The OpenGL ES driver's 2D batch: what it stores, when it draws, and where
// its pixels land, read back from a headless context.
#include "GLIntercept.h"
#include "HeadlessGL.h"
#include "OGLES1TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace irr::video;
using velmora::testing::RGBAPixels;
using velmora::testing::readPixelsRGBA;

namespace
{

typedef std::array<unsigned char, 4> RGBA;

const RGBA Black = {0, 0, 0, 255};
const RGBA Red = {255, 0, 0, 255};
const RGBA Green = {0, 255, 0, 255};
const RGBA Blue = {0, 0, 255, 255};
const RGBA White = {255, 255, 255, 255};
const RGBA Yellow = {255, 255, 0, 255};

//! The 32 x 16 picture at the top left of the test texture: four 16 x 8
//! quadrants red, green (top), blue, white (bottom).
RGBA quadrantColour(int x, int y)
{
    // Texels outside the 32 x 16 picture are yellow, a colour the pixel test expects nowhere, so a
    // draw that samples past the source rectangle fails there instead of blending in.
    if (x >= 32 || y >= 16)
        return Yellow;
    if (y < 8)
        return x < 16 ? Red : Green;
    return x < 16 ? Blue : White;
}

//! A 64 x 64 texture with that picture, uploaded bottom row first as the
//! driver's textures are.
struct QuadrantTexture : COpenGLESTexture
{
    explicit QuadrantTexture(COpenGLESDriver* driver, bool renderTarget = false)
        : COpenGLESTexture(core::dimension2d<s32>(64, 64), "quadrants", driver, false)
    {
        // Sets the flag alone; the pixels and their upload are the same either way. A difference
        // between a plain texture and a target in QuadRecordsOfAnImage therefore comes from how
        // the driver treats the flag.
        IsRenderTarget = renderTarget;
        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const RGBA c = quadrantColour(x, y);
                // Picture row y goes to memory row 63 - y. The top row, y = 0, starts at byte 63 *
                // 64 * 4 = 16128, so the top of the picture lies at v = 1 and its bottom edge, y =
                // 16, at v = 0.75.
                std::copy(c.begin(), c.end(), pixels.begin() + ((63 - y) * 64 + x) * 4);
            }
        glGenTextures(1, &TextureName);
        GLint bound = 0;
        // The binding found here is put back after the upload, so making a texture does not change
        // what GL has bound behind the driver's own record of it.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, TextureName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // These are GL's initial filters for a new texture object, so the fields agree with what
        // GL holds. Level 0 is the one level uploaded, so the texture can be sampled after a
        // filter without mipmaps has been set, and not before.
        MinFilter = GL_NEAREST_MIPMAP_LINEAR;
        MagFilter = GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, (GLuint)bound);
    }
};

//! The index counts of the glDrawElements calls traced so far.
std::vector<int> drawElementCounts()
{
    std::vector<int> counts;
    const std::string& t = glIntercept().Trace;
    const std::string key = "glDrawElements(";
    // stoi reads the digits right after the bracket and stops at the next other character, so this
    // relies on the trace writing the index count first. One quad gives 6, a full batch 384. The
    // search resumes one character on, which finds the calls in the order they were made.
    for (size_t at = t.find(key); at != std::string::npos; at = t.find(key, at + 1))
        counts.push_back(std::stoi(t.substr(at + key.size())));
    return counts;
}

// The pointers count vertices, four to a quad: a cursor 8 past the beginning means 2 quads
// waiting. A flush has to put the cursor back to the beginning for this to read 0.
u32 pendingQuads(const COpenGLESDriver* d) { return (u32)(d->QuadVerticesCursor - d->QuadVerticesBegin) / 4; }

void clearToBlack()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

const core::rect<s32> Part(0, 0, 32, 16);

} // namespace

// The index table is fixed, so a batch of n quads can be drawn with its first 6 * n entries. This
// pins the vertex order the other tests rely on when they read the batch.
TEST(OGLES1Driver2D, IndexTableHasTwoTrianglesPerQuad)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    for (u16 k = 0; k < 64; ++k)
    {
        const u16* q = d.driver->QuadIndices + 6 * k;
        const u16 f = (u16)(4 * k);
        // Quad 1 gives 4, 5, 6, 5, 6, 7. The triangles share the diagonal from upper-right to
        // lower-left and wind in opposite directions, so with face culling on one half of each
        // quad would disappear.
        const u16 expected[6] = {f, (u16)(f + 1), (u16)(f + 2), (u16)(f + 1), (u16)(f + 2), (u16)(f + 3)};
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(q[i], expected[i]) << "quad " << k << " index " << i;
    }
    // 256 vertices are room for 64 quads, the number checked above, and so for 384 indices in one
    // draw.
    EXPECT_EQ(d.driver->QuadVerticesEnd - d.driver->QuadVerticesBegin, 256);
}

// Each case issues its draws inside one 2D bracket and compares the glDrawElements calls made
// before and after the bracket closes. That separates flushes forced by a change of state or a
// full buffer from the one endScene2D makes.
TEST(OGLES1Driver2D, BatchesAndFlushes)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    QuadrantTexture* a = new QuadrantTexture(drv);
    QuadrantTexture* b = new QuadrantTexture(drv);
    const core::position2d<s32> at(10, 20);

    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and get the driver, both
        // textures and the position as arguments.
        void (*draw)(COpenGLESDriver*, ITexture*, ITexture*, core::position2d<s32>);
        std::vector<int> beforeEnd;
        // Counts from the start of the case, not from endScene2D: the trace is not reset in
        // between, so this list begins with the entries of beforeEnd.
        std::vector<int> afterEnd;
        const char* alsoTraced;
    };
    const Case cases[] = {
        {"65 quads of one texture: a full batch, then the rest at the end",
         [](COpenGLESDriver* v, ITexture* t, ITexture*, core::position2d<s32> p) {
             // 64 quads fill the 256 vertices, and 64 * 6 = 384 indices are drawn while the loop
             // still runs. The last quad waits for endScene2D and gives the 6.
             for (int i = 0; i < 65; ++i)
                 v->draw2DImage(t, p, Part);
         },
         {384},
         {384, 6},
         0},
        {"alternating textures flush before every quad after the first",
         [](COpenGLESDriver* v, ITexture* t, ITexture* u, core::position2d<s32> p) {
             // The order is t, u, t, u. The second, third and fourth quads each find another
             // texture's quad pending and flush it, three draws of 6; the fourth itself is left
             // for the end.
             for (int i = 0; i < 4; ++i)
                 v->draw2DImage(i % 2 ? u : t, p, Part);
         },
         {6, 6, 6},
         {6, 6, 6, 6},
         0},
        {"a translucent colour is another batch",
         [](COpenGLESDriver* v, ITexture* t, ITexture*, core::position2d<s32> p) {
             v->draw2DImage(t, p, Part);
             // Alpha 128 differs in state from the default colour of the first image, so that
             // image is flushed. The two translucent quads agree with each other and go out
             // together as 12 indices.
             v->draw2DImage(t, p, Part, 0, SColor(128, 255, 255, 255));
             v->draw2DImage(t, p, Part, 0, SColor(128, 255, 255, 255));
         },
         {6},
         {6, 12},
         0},
        {"an opaque rectangle after an image starts an untextured batch",
         [](COpenGLESDriver* v, ITexture* t, ITexture*, core::position2d<s32> p) {
             v->draw2DImage(t, p, Part);
             // The change from textured to untextured flushes the image's 6 indices. The
             // rectangles need no texture and share one state, so together they make 12.
             v->draw2DRectangle(SColor(255, 1, 2, 3), core::rect<s32>(0, 0, 5, 5));
             v->draw2DRectangle(SColor(255, 1, 2, 3), core::rect<s32>(5, 5, 9, 9));
         },
         {6},
         {6, 12},
         0},
        {"a line draws the batch and itself",
         [](COpenGLESDriver* v, ITexture* t, ITexture*, core::position2d<s32> p) {
             v->draw2DImage(t, p, Part);
             // The waiting image has to be drawn first to stay beneath the line. The line goes
             // through glDrawArrays as two vertices of GL_LINES, which is 1, and leaves nothing
             // for endScene2D, so the glDrawElements list does not grow.
             v->draw2DLine(core::position2d<s32>(0, 0), core::position2d<s32>(9, 9));
         },
         {6},
         {6},
         "glDrawArrays(1,0,2)"},
        {"a clip that misses appends nothing",
         [](COpenGLESDriver* v, ITexture* t, ITexture*, core::position2d<s32> p) {
             // Touches neither the image at (10, 20) to (42, 36) nor the 8 x 8 destination below,
             // so both overloads must return without adding a quad.
             const core::rect<s32> away(200, 200, 210, 210);
             v->draw2DImage(t, p, Part, &away);
             v->draw2DImage(t, core::rect<s32>(0, 0, 8, 8), Part, &away);
         },
         {},
         {},
         0},
        {"a null texture draws nothing",
         [](COpenGLESDriver* v, ITexture*, ITexture*, core::position2d<s32> p) {
             v->draw2DImage(0, p, Part);
             v->draw2DImage(0, core::rect<s32>(0, 0, 8, 8), Part);
         },
         {},
         {},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        drv->beginScene2D();
        // Reset after beginScene2D, so whatever opening the bracket sends to GL stays out of the
        // counts.
        glIntercept().reset();
        c.draw(drv, a, b, at);
        EXPECT_EQ(drawElementCounts(), c.beforeEnd);
        drv->endScene2D();
        EXPECT_EQ(drawElementCounts(), c.afterEnd);
        EXPECT_EQ(pendingQuads(drv), 0u);
        if (c.alsoTraced)
        {
            EXPECT_NE(glIntercept().Trace.find(c.alsoTraced), std::string::npos) << glIntercept().Trace;
        }
    }

    // Outside the 2D bracket every quad is drawn at once.
    glIntercept().reset();
    // The three images share texture and state and would be one draw of 18 indices inside the
    // bracket; here each one is a draw of 6, and the rectangle is the fourth.
    for (int i = 0; i < 3; ++i)
        drv->draw2DImage(a, at, Part);
    drv->draw2DRectangle(SColor(255, 9, 9, 9), core::rect<s32>(0, 0, 4, 4));
    EXPECT_EQ(drawElementCounts(), std::vector<int>({6, 6, 6, 6}));

    a->drop();
    b->drop();
}

// Reads the vertices from the buffer while they are still pending, so positions, texture
// coordinates and colours are checked before GL transforms or samples anything.
TEST(OGLES1Driver2D, QuadRecordsOfAnImage)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    QuadrantTexture* plain = new QuadrantTexture(drv);
    QuadrantTexture* target = new QuadrantTexture(drv, true);

    struct Expect
    {
        f32 x, y, u, v;
    };
    struct Case
    {
        const char* name;
        ITexture* texture;
        // The 32 x 16 part placed at (10, 20) ends at (42, 36). Its top, v = 0, is stored as 1 and
        // its bottom, 16/64 = 0.25, as 0.75. For a render target these are turned again, to 0 and
        // 0.25.
        Expect corners[4];
    };
    // Corners in batch order: lower-right, upper-right, lower-left, upper-left.
    const Case cases[] = {
        {"plain texture: v stored as 1 - v",
         plain,
         {{42, 36, 0.5f, 0.75f}, {42, 20, 0.5f, 1.0f}, {10, 36, 0.0f, 0.75f}, {10, 20, 0.0f, 1.0f}}},
        {"render target: v turned once more",
         target,
         {{42, 36, 0.5f, 0.25f}, {42, 20, 0.5f, 0.0f}, {10, 36, 0.0f, 0.25f}, {10, 20, 0.0f, 0.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        drv->beginScene2D();
        // Alpha 0x80, red 0x40, green 0x20 and blue 0x10 all differ, so two swapped channels
        // cannot pass unnoticed.
        drv->draw2DImage(c.texture, core::position2d<s32>(10, 20), Part, 0, SColor(0x80402010));
        ASSERT_EQ(pendingQuads(drv), 1u);
        for (int i = 0; i < 4; ++i)
        {
            const COpenGLESDriver::QuadVertex& q = drv->QuadVerticesBegin[i];
            EXPECT_FLOAT_EQ(q.x, c.corners[i].x) << i;
            EXPECT_FLOAT_EQ(q.y, c.corners[i].y) << i;
            EXPECT_NEAR(q.u, c.corners[i].u, 1e-6) << i;
            EXPECT_NEAR(q.v, c.corners[i].v, 1e-6) << i;
            // The colour word goes to GL as red, green, blue, alpha.
            EXPECT_EQ((int)q.r, 0x40);
            EXPECT_EQ((int)q.g, 0x20);
            EXPECT_EQ((int)q.b, 0x10);
            EXPECT_EQ((int)q.a, 0x80);
        }
        // Flushes the quad, so the one of the next case is again the first in the buffer.
        drv->endScene2D();
    }

    // The matrix form moves the quad on the CPU and leaves the world matrix
    // as it found it.
    drv->beginScene2D();
    core::matrix4 move;
    move.setTranslation(core::vector3df(5.0f, 7.0f, 0.0f));
    // Opaque colours that differ in blue alone, 1 to 4, so the blue byte of a stored vertex tells
    // which argument it came from.
    const SColor corners[4] = {SColor(0xFF000001), SColor(0xFF000002), SColor(0xFF000003), SColor(0xFF000004)};
    // The destination (0, 0) to (8, 4) moved by (5, 7) becomes (5, 7) to (13, 11). Vertex 3 is the
    // upper-left corner and vertex 0 the lower-right, so these two prove the move.
    drv->draw2DImage(plain, core::rect<s32>(0, 0, 8, 4), Part, move, 0, corners);
    ASSERT_EQ(pendingQuads(drv), 1u);
    const COpenGLESDriver::QuadVertex* q = drv->QuadVerticesBegin;
    EXPECT_FLOAT_EQ(q[0].x, 13.0f);
    EXPECT_FLOAT_EQ(q[0].y, 11.0f);
    EXPECT_FLOAT_EQ(q[3].x, 5.0f);
    EXPECT_FLOAT_EQ(q[3].y, 7.0f);
    // Given corners: upper-left, lower-left, lower-right, upper-right.
    EXPECT_EQ((int)q[3].b, 1);
    EXPECT_EQ((int)q[2].b, 2);
    EXPECT_EQ((int)q[0].b, 3);
    EXPECT_EQ((int)q[1].b, 4);
    EXPECT_TRUE(drv->getTransform(ETS_WORLD).getDefinitelyIdentityMatrix());
    drv->endScene2D();

    // The four-colour rectangle takes its corners as upper-left,
    // lower-left, upper-right, lower-right.
    drv->beginScene2D();
    // q still points at the start of the buffer. The previous quad was flushed by endScene2D, so
    // this one overwrites the same four vertices and can be read through the same pointer.
    drv->draw2DRectangle(core::rect<s32>(0, 0, 8, 4), SColor(0xFF000001), SColor(0xFF000002), SColor(0xFF000003),
                         SColor(0xFF000004));
    EXPECT_EQ((int)q[3].b, 1);
    EXPECT_EQ((int)q[2].b, 2);
    EXPECT_EQ((int)q[1].b, 3);
    EXPECT_EQ((int)q[0].b, 4);
    drv->endScene2D();

    plain->drop();
    target->drop();
}

// Both rectangle overloads are run on each input and must agree, with the clip applied to the
// coordinates on the CPU and not left to GL's scissor.
TEST(OGLES1Driver2D, RectangleClipping)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    const core::rect<s32> clip(10, 10, 20, 20);
    struct Case
    {
        core::rect<s32> in;
        // Null means no clip. It decides what happens to a rectangle with its corners reversed:
        // without a clip it is refused, with one it is still appended as an empty quad.
        const core::rect<s32>* clip;
        bool drawn;
        // The lower right is limited first, then the upper left is raised to the clip and held at
        // the lower right. For (15, 5, 40, 12) that gives right 20, bottom 12 and top 10. Not
        // looked at when drawn is false.
        core::rect<s32> out;
    };
    const Case cases[] = {
        {{0, 0, 30, 30}, &clip, true, {10, 10, 20, 20}},
        {{12, 14, 16, 18}, &clip, true, {12, 14, 16, 18}},
        {{15, 5, 40, 12}, &clip, true, {15, 10, 20, 12}},
        // Wholly outside: the upper-left is pulled onto the lower-right, an
        // empty rectangle.
        {{30, 30, 40, 40}, &clip, true, {20, 20, 20, 20}},
        {{5, 5, 3, 3}, &clip, true, {3, 3, 3, 3}},
        {{5, 5, 3, 3}, 0, false, {}},
        {{5, 5, 9, 3}, 0, false, {}},
    };
    for (const Case& c : cases)
    {
        drv->beginScene2D();
        drv->draw2DRectangle(SColor(0xFFFFFFFF), c.in, c.clip);
        // White and opaque like the rectangle before it, so both stay in one batch. A flush
        // between them would leave 1 quad pending instead of the 2 asserted next.
        drv->draw2DRectangle(c.in, SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF),
                             SColor(0xFFFFFFFF), c.clip);
        ASSERT_EQ(pendingQuads(drv), c.drawn ? 2u : 0u);
        for (u32 k = 0; c.drawn && k < 2; ++k)
        {
            const COpenGLESDriver::QuadVertex* q = drv->QuadVerticesBegin + 4 * k;
            EXPECT_FLOAT_EQ(q[3].x, (f32)c.out.UpperLeftCorner.X);
            EXPECT_FLOAT_EQ(q[3].y, (f32)c.out.UpperLeftCorner.Y);
            EXPECT_FLOAT_EQ(q[0].x, (f32)c.out.LowerRightCorner.X);
            EXPECT_FLOAT_EQ(q[0].y, (f32)c.out.LowerRightCorner.Y);
        }
        drv->endScene2D();
    }
}

// Draws parts of one texture side by side, as a line of glyphs would be, and checks the left edge
// of each quad that is kept.
TEST(OGLES1Driver2D, RowOfParts)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    QuadrantTexture* t = new QuadrantTexture(drv);

    core::array<core::rect<s32> > parts;
    parts.push_back(core::rect<s32>(0, 0, 16, 8));
    parts.push_back(core::rect<s32>(16, 0, 20, 8));
    // The left edge 8 lies beyond the right edge 4. Widths are what move the row along, 16 for
    // part 0 and 4 for part 1.
    parts.push_back(core::rect<s32>(8, 8, 4, 16)); // not valid
    struct Case
    {
        const char* name;
        std::vector<s32> indices;
        bool clipped;
        // Expected left edges of the quads appended. Parts 0, 1, 0 from x = 100 start at 100, 100
        // + 16 = 116 and 116 + 4 = 120. A row that ends early keeps the quads before the bad index
        // and drops the good ones after it.
        std::vector<f32> lefts;
    };
    const Case cases[] = {
        {"no clip: the row is drawn whole", {0, 1, 0}, false, {100, 116, 120}},
        {"an invalid part ends the row", {0, 2, 1}, false, {100}},
        {"an index past the table ends the row", {1, 3, 0}, false, {100}},
        {"a negative index ends the row", {1, -1, 0}, false, {100}},
        {"a clip keeps what it touches, the positions still advance", {0, 1, 0}, true, {117, 120}},
    };
    // The first part covers 100 to 116 and is dropped, the second covers 116 to 120 and is cut to
    // start at 117, and the third still starts at 120 as if nothing had been left out.
    const core::rect<s32> clip(117, 0, 200, 100);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        core::array<s32> indices;
        for (s32 i : c.indices)
            indices.push_back(i);
        drv->beginScene2D();
        drv->draw2DImage(t, core::position2d<s32>(100, 50), parts, indices, c.clipped ? &clip : 0,
                         SColor(0xFFFFFFFF), false);
        ASSERT_EQ(pendingQuads(drv), (u32)c.lefts.size());
        for (u32 i = 0; i < c.lefts.size(); ++i)
        {
            // Vertex 3 of each group of four is the upper-left corner, so 4 * i + 3 finds the left
            // edge of quad i.
            EXPECT_FLOAT_EQ(drv->QuadVerticesBegin[4 * i + 3].x, c.lefts[i]) << i;
        }
        drv->endScene2D();
    }
    t->drop();
}

// Pending quads refer to their texture until they are drawn, so it must not be let go before the
// flush. The test's own references keep both objects alive for the comparisons after the removal.
TEST(OGLES1Driver2D, RemovingATextureDrawsItsPendingBatchFirst)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    QuadrantTexture* t = new QuadrantTexture(drv);
    QuadrantTexture* other = new QuadrantTexture(drv);

    drv->beginScene2D();
    drv->draw2DImage(t, core::position2d<s32>(0, 0), Part);
    glIntercept().reset();
    drv->removeTexture(other);
    EXPECT_EQ(pendingQuads(drv), 1u) << "another texture leaves the batch alone";
    drv->removeTexture(t);
    EXPECT_EQ(drawElementCounts(), std::vector<int>({6}));
    EXPECT_EQ(pendingQuads(drv), 0u);
    EXPECT_EQ(drv->QuadBatchTexture, nullptr);
    // The driver's record of what each unit has bound must forget the texture as well, or a later
    // one at the same address could pass for already bound.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NE(drv->CurrentTexture[i], t) << "unit " << i;

    drv->draw2DRectangle(SColor(0xFFFFFFFF), core::rect<s32>(0, 0, 4, 4));
    // Flushes the rectangle, and the reset below discards that draw. The 6 indices seen afterwards
    // are therefore this image's, drawn by removeAllTextures.
    drv->draw2DImage(other, core::position2d<s32>(0, 0), Part);
    glIntercept().reset();
    drv->removeAllTextures();
    EXPECT_EQ(drawElementCounts(), std::vector<int>({6}));
    EXPECT_EQ(pendingQuads(drv), 0u);
    drv->endScene2D();
    t->drop();
    other->drop();
}

// A texture the cache lets go is gone from the driver's current and last
// materials too: the next 2D pass sets up texture unit 0 from them.
TEST(OGLES1Driver2D, RemovingATextureLeavesNoMaterialHoldingIt)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    QuadrantTexture* t = new QuadrantTexture(drv);
    QuadrantTexture* other = new QuadrantTexture(drv);

    SMaterial m;
    m.TextureLayer[0].Texture = t;
    m.TextureLayer[1].Texture = other;
    drv->setMaterial(m);
    // Written directly so that both materials hold the same pair of textures, whatever setMaterial
    // does with the last one.
    drv->LastMaterial = m;
    drv->removeTexture(t);
    EXPECT_EQ(drv->Material.getTexture(0), nullptr);
    EXPECT_EQ(drv->LastMaterial.getTexture(0), nullptr);
    EXPECT_EQ(drv->Material.getTexture(1), other) << "another texture stays";
    EXPECT_EQ(drv->LastMaterial.getTexture(1), other);

    drv->removeAllTextures();
    EXPECT_EQ(drv->Material.getTexture(1), nullptr);
    EXPECT_EQ(drv->LastMaterial.getTexture(1), nullptr);
    t->drop();
    other->drop();
}

// Compares the surface pixel by pixel, in the upright and in the turned orientation, which covers
// the projection, the texture coordinates and the edges of the quads together.
TEST(OGLES1Driver2D, PixelsOfAnImage)
{
    DriverOnPbuffer d(320, 480);
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    QuadrantTexture* t = new QuadrantTexture(drv);

    // Logical pixel (x, y) to the pixel of the 320 x 480 surface, top row 0.
    struct Case
    {
        E_ORTHO_ORIENTATION orientation;
        // For EOO_270 logical (10, 20) lands on surface pixel (319 - 20, 10) = (299, 10), so the
        // logical screen is 480 wide and 320 high.
        void (*map)(int, int, int&, int&);
    };
    const Case cases[] = {
        {EOO_0, [](int x, int y, int& px, int& py) { px = x, py = y; }},
        {EOO_270, [](int x, int y, int& px, int& py) { px = 319 - y, py = x; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        // Taken at the next load of the 2D matrices, which beginScene2D causes.
        drv->setOrthoOrientation(c.orientation);
        clearToBlack();
        drv->beginScene2D();
        drv->draw2DImage(t, core::position2d<s32>(10, 20), Part);
        drv->draw2DRectangle(SColor(0xFF00FF00), core::rect<s32>(100, 200, 104, 203));
        drv->endScene2D();
        // Read after endScene2D, since until then the quads may still be waiting in the buffer.
        const RGBAPixels shot = readPixelsRGBA();

        int px = 0, py = 0;
        // The loops go two pixels beyond the image on each side, so a quad shifted or grown by one
        // pixel shows against the black.
        for (int y = 18; y < 38; ++y)
            for (int x = 8; x < 44; ++x)
            {
                const bool inside = x >= 10 && x < 42 && y >= 20 && y < 36;
                const RGBA expected = inside ? quadrantColour(x - 10, y - 20) : Black;
                c.map(x, y, px, py);
                ASSERT_EQ(shot.at(px, py), expected) << "logical " << x << "," << y;
            }
        for (int y = 199; y < 204; ++y)
            for (int x = 99; x < 105; ++x)
            {
                const bool inside = x >= 100 && x < 104 && y >= 200 && y < 203;
                c.map(x, y, px, py);
                ASSERT_EQ(shot.at(px, py), inside ? Green : Black) << "logical " << x << "," << y;
            }
    }
    t->drop();
}

// A run of quads with one texture and one state binds the texture and sets
// blending, the alpha test and the colour once, whatever its length; the next
// run binds its own texture once.
TEST(OGLES1Driver2D, ARunOfQuadsSetsItsStatesOnce)
{
    DriverOnPbuffer d;
    ASSERT_NE(d.driver, nullptr) << d.gl.error();
    COpenGLESDriver* drv = d.driver;
    QuadrantTexture* a = new QuadrantTexture(drv);
    QuadrantTexture* b = new QuadrantTexture(drv);
    drv->beginScene2D();
    glIntercept().reset();
    // Three runs of 16 quads: a, b, then a again. Each is 16 * 6 = 96 indices and well under the
    // 64 quads of a full batch, so the changes of texture are the reason for the flushes. The
    // position differs for each quad and must not end a run.
    for (int i = 0; i < 48; ++i)
        drv->draw2DImage(i < 16 || i >= 32 ? a : b, core::position2d<s32>(i, i), Part, 0,
                         SColor(255, 255, 255, 255), true);
    drv->endScene2D();
    EXPECT_EQ(drawElementCounts(), (std::vector<int>{96, 96, 96}));
    // One bind per run. The third run has to bind a again because b took its place.
    EXPECT_EQ(glIntercept().count("glBindTexture"), 3);
    EXPECT_EQ(glIntercept().count("glEnable"), 3); // texturing, blending and the alpha test
    EXPECT_EQ(glIntercept().count("glAlphaFunc"), 1);
    a->drop();
    b->drop();
}
