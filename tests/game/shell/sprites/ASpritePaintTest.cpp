/*
 * Checks how ASprite draws by loading small hand-built banks, painting through the public methods
 * and comparing the image calls kept by a recording driver. The tests climb from single modules to
 * frames, animation frames, the clock-driven animation inside the sprite and the separate
 * AspriteInstance player. The driver's records pile up within a test, so they are cleared between
 * draws that are counted separately. The sprite's own animation reads a replaceable game clock,
 * which has to be installed before the first paint that depends on it, while the instance is
 * advanced by the milliseconds passed to it.
 */
#include "SpriteFixture.h"

#include "GameUtils.h"

using formats::SpriteAFrame;
using formats::SpriteBank;
using formats::SpriteFModule;
using irr::core::rect;
using irr::video::CRecordingVideoDriver;
using velmora::testing::SpriteTest;

namespace
{
SpriteFModule fm(uint16_t index, int16_t x, int16_t y, uint8_t flags = 0)
{
    SpriteFModule m;
    m.index = index;
    m.x = x;
    m.y = y;
    m.flags = flags;
    return m;
}

SpriteAFrame af(uint16_t frame, uint8_t duration, int8_t x = 0, int8_t y = 0, uint8_t flags = 0)
{
    SpriteAFrame a;
    a.frame = frame;
    a.duration = duration;
    a.x = x;
    a.y = y;
    a.flags = flags;
    return a;
}

// Modules 0 (1, 2, 10 x 20), 1 (20, 0, 6 x 8), 2 of width 0; frame 0 places
// module 0 at (5, 7) and module 1 at (-4, 3); frame 1 places frame 0 at
// (10, 10) flipped horizontally; frame 2 places module 1 alone.
SpriteBank paintBank()
{
    SpriteBank b;
    b.modules = {{1, 2, 10, 20}, {20, 0, 6, 8}, {0, 0, 0, 5}};
    b.addFrame({fm(0, 5, 7), fm(1, -4, 3)});
    // Bit 0x10 makes index 0 name a frame instead of a module, and 0x01 is the horizontal flip.
    // Painting this frame therefore recurses into frame 0 and yields two image calls.
    b.addFrame({fm(0, 10, 10, 0x10 | 0x01)});
    b.addFrame({fm(1, 0, 0)});
    return b;
}

void expectRect(const rect<int>& r, int l, int t, int rr, int b)
{
    EXPECT_EQ(r.UpperLeftCorner.X, l);
    EXPECT_EQ(r.UpperLeftCorner.Y, t);
    EXPECT_EQ(r.LowerRightCorner.X, rr);
    EXPECT_EQ(r.LowerRightCorner.Y, b);
}

// Three rectangles split the work: scale moves the far corner of the destination, cut and clip
// only narrow the clip rectangle, and flips only swap corners of the source. A change that cuts by
// shrinking the destination would squeeze the picture instead of trimming it.
TEST_F(SpriteTest, PaintModuleRectanglesOverScaleCutClipAndFlips)
{
    std::unique_ptr<ASprite> s = load(paintBank());
    // The band's x range of 0 to 5 lies wholly left of the module at x = 100. If it were applied
    // horizontally nothing would remain, so the row expects 100 to 110 in x and takes just 55 and
    // 60 from the band.
    const rect<int> band(0, 55, 5, 60);
    struct Case
    {
        const char* what;
        int flags, sx, sy, cutW, cutH;
        const rect<int>* clip;
        rect<int> dest, clipRect, source;
    };
    // Sizes use integer percentages: 10 x 33 / 100 = 3 and 20 x 33 / 100 = 6, giving the corner
    // (103, 56). A cut is counted in unscaled pixels and then scaled: (10 - 4) x 2 = 12 and (20 -
    // 5) x 2 = 30, giving the clip corner (112, 80).
    const Case cases[] = {
        {"natural", 0, 100, 100, 0, 0, nullptr, {100, 50, 110, 70}, {100, 50, 110, 70}, {1, 2, 11, 22}},
        {"scaled 150 x 50", 0, 150, 50, 0, 0, nullptr, {100, 50, 115, 60}, {100, 50, 115, 60}, {1, 2, 11, 22}},
        {"scaled 33: integer percent", 0, 33, 33, 0, 0, nullptr, {100, 50, 103, 56}, {100, 50, 103, 56}, {1, 2, 11, 22}},
        {"cut 4 x 5", 0, 100, 100, 4, 5, nullptr, {100, 50, 110, 70}, {100, 50, 106, 65}, {1, 2, 11, 22}},
        {"cut 4 x 5 at 200", 0, 200, 200, 4, 5, nullptr, {100, 50, 120, 90}, {100, 50, 112, 80}, {1, 2, 11, 22}},
        {"clip limits top and bottom only", 0, 100, 100, 0, 0, &band, {100, 50, 110, 70}, {100, 55, 110, 60}, {1, 2, 11, 22}},
        {"flip x", DRAW_FLIP_X, 100, 100, 0, 0, nullptr, {100, 50, 110, 70}, {100, 50, 110, 70}, {11, 2, 1, 22}},
        {"flip y", DRAW_FLIP_Y, 100, 100, 0, 0, nullptr, {100, 50, 110, 70}, {100, 50, 110, 70}, {1, 22, 11, 2}},
        {"flip both", 3, 100, 100, 0, 0, nullptr, {100, 50, 110, 70}, {100, 50, 110, 70}, {11, 22, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Driver.clearRecords();
        // Alpha 0x180 becomes 0x80 when masked to a byte; clamping it to 255 would give 0xFF in
        // the corner colours and fail below.
        s->PaintModule(0, 100, 50, c.flags, 0, c.sx, c.sy, c.cutW, c.cutH, 0x180, nullptr, c.clip);
        const auto calls = images();
        ASSERT_EQ(calls.size(), 1u);
        expectRect(calls[0].DestRect, c.dest.UpperLeftCorner.X, c.dest.UpperLeftCorner.Y,
                   c.dest.LowerRightCorner.X, c.dest.LowerRightCorner.Y);
        // A clip rectangle is expected in the rows without a caller's clip too, because the cut is
        // carried by the same rectangle.
        ASSERT_TRUE(calls[0].HasClip);
        expectRect(calls[0].Clip, c.clipRect.UpperLeftCorner.X, c.clipRect.UpperLeftCorner.Y,
                   c.clipRect.LowerRightCorner.X, c.clipRect.LowerRightCorner.Y);
        expectRect(calls[0].SourceRect, c.source.UpperLeftCorner.X, c.source.UpperLeftCorner.Y,
                   c.source.LowerRightCorner.X, c.source.LowerRightCorner.Y);
        EXPECT_EQ(calls[0].Texture, &Texture);
        EXPECT_TRUE(calls[0].UseAlpha);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(calls[0].Colors[i].color, 0x80FFFFFFu); // alpha's low 8 bits
    }
}

// Eight refused calls share the first check, so a failure tells that something was drawn but not
// by which call.
TEST_F(SpriteTest, PaintModuleDrawsNothingWithoutSizeTextureOrIndex)
{
    std::unique_ptr<ASprite> s = load(paintBank());
    s->PaintModule(2, 0, 0, 0, 0, 100, 100, 0, 0, 255, nullptr, nullptr);   // width 0
    s->PaintModule(0, 0, 0, 0, 0, 100, 100, 10, 0, 255, nullptr, nullptr);  // cut = width
    s->PaintModule(0, 0, 0, 0, 0, 100, 100, 0, 20, 255, nullptr, nullptr);  // cut = height
    s->PaintModule(3, 0, 0, 0, 0, 100, 100, 0, 0, 255, nullptr, nullptr);   // past the table
    s->PaintModule(-1, 0, 0, 0, 0, 100, 100, 0, 0, 255, nullptr, nullptr);
    // Frame 3, entry 2 of frame 0 and animation 0 are each one past the end: the bank has three
    // frames, two entries in frame 0 and no animations.
    s->PaintFrame(3, 0, 0, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    s->PaintFModule(0, 2, 0, 0, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    s->PaintAFrame(0, 0, 0, 0, 0, 100, 100, 0, 0, 255, nullptr);
    EXPECT_TRUE(images().empty());
    // The arguments that follow are valid for module 0, which leaves the null texture as the only
    // reason to draw nothing.
    s->m_pTexture = nullptr;
    s->PaintModule(0, 0, 0, 0, 0, 100, 100, 0, 0, 255, nullptr, nullptr);
    EXPECT_TRUE(images().empty());
}

// An EXT_DRAW_INFO overrides the colour, shifts the destination, and mirrors or turns the picture
// through the texture matrix. Each matrix change has to be undone after the draw, or later images
// would inherit it.
TEST_F(SpriteTest, ExtColourOffsetsMirrorAndRotation)
{
    std::unique_ptr<ASprite> s = load(paintBank());
    irr::core::matrix4 before;
    before.setTranslation(irr::core::vector3df(0.25f, 0.5f, 0));
    // Set before the records are cleared, so this call is not counted among the transforms below.
    // Its nonzero translation makes a restored matrix distinguishable from a plain identity.
    Driver.setTransform(irr::video::ETS_TEXTURE_0, before);

    EXT_DRAW_INFO ext;
    ext.m_nColor = 0x11223344;
    // Offsets are truncated toward zero: 2.7 becomes 2 and -3.2 becomes -3, so the image starts at
    // (102, 47). Rounding down would give 46 for y.
    ext.m_fOffsetX = 2.7f;
    ext.m_fOffsetY = -3.2f;
    Driver.clearRecords();
    s->PaintModule(0, 100, 50, DRAW_FLIP_X, 0, 100, 100, 0, 0, 0, &ext, nullptr);
    auto calls = images();
    ASSERT_EQ(calls.size(), 1u);
    expectRect(calls[0].DestRect, 102, 47, 112, 67);
    expectRect(calls[0].SourceRect, 11, 2, 1, 22);
    EXPECT_EQ(calls[0].Colors[2].color, 0x11223344u); // replaces the alpha argument
    // Without a mirror or an angle the texture matrix is not touched at all.
    EXPECT_TRUE(Driver.TransformCalls.empty());

    struct Mirror { uint32_t bits; int element; rect<int> source; };
    // Texture 128 x 64; the flip flag is ignored under a mirror.
    const Mirror mirrors[] = {{1, 0, {117, 2, 127, 22}}, {3, 0, {117, 2, 127, 22}}, {2, 5, {1, 42, 11, 62}}};
    for (const Mirror& m : mirrors)
    {
        SCOPED_TRACE(m.bits);
        EXT_DRAW_INFO e;
        e.m_nMirror = m.bits;
        Driver.clearRecords();
        s->PaintModule(0, 100, 50, DRAW_FLIP_X, 0, 100, 100, 0, 0, 0, &e, nullptr);
        calls = images();
        ASSERT_EQ(calls.size(), 1u);
        const rect<int>& src = m.source;
        expectRect(calls[0].SourceRect, src.UpperLeftCorner.X, src.UpperLeftCorner.Y, src.LowerRightCorner.X,
                   src.LowerRightCorner.Y);
        ASSERT_EQ(Driver.TransformCalls.size(), 2u);
        const irr::core::matrix4& set = Driver.TransformCalls[0].Matrix;
        // Indices divisible by 5 are the diagonal of the 4 x 4 matrix. The mirror matrix is an
        // identity with one entry negated, and the translation of the kept matrix is not carried
        // into it.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(set[i], i == m.element ? -1.0f : (i % 5 == 0 ? 1.0f : 0.0f)) << i;
        EXPECT_EQ(Driver.TransformCalls[1].Matrix, before); // kept and set again
        EXPECT_EQ(Driver.Transforms[irr::video::ETS_TEXTURE_0], before);
    }

    EXT_DRAW_INFO turn;
    turn.m_fAngle = 90;
    Driver.clearRecords();
    s->PaintModule(0, 100, 50, 0, 0, 100, 100, 0, 0, 0, &turn, nullptr);
    ASSERT_EQ(Driver.TransformCalls.size(), 2u);
    // The turn is about the texture centre. For 90 degrees the 2 x 2 part is (0, 1, -1, 0), and
    // the shift (1, 0) in elements 8 and 9 maps (0.5, 0.5) to -0.5 + 1 = 0.5 and 0.5 + 0 = 0.5.
    // Unlike the mirror, it edits a copy of the kept matrix.
    const irr::core::matrix4& r = Driver.TransformCalls[0].Matrix;
    EXPECT_NEAR(r[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r[1], 1.0f, 1e-6f);
    EXPECT_NEAR(r[4], -1.0f, 1e-6f);
    EXPECT_NEAR(r[5], 0.0f, 1e-6f);
    EXPECT_NEAR(r[8], 1.0f, 1e-6f);
    EXPECT_NEAR(r[9], 0.0f, 1e-6f);
    EXPECT_EQ(r[12], 0.25f); // the rest of the kept matrix stays
    // This flag lets Irrlicht take the matrix for an identity without looking at its elements, so
    // leaving it set could make the turn vanish.
    EXPECT_FALSE(r.getDefinitelyIdentityMatrix());
    EXPECT_EQ(Driver.TransformCalls[1].Matrix, before);
}

// A flipped frame has to mirror both the picture of a module and its place around the frame's
// origin. When an ext record is passed the offsets stay as stored, though the module is still
// drawn from x minus its width.
TEST_F(SpriteTest, FrameFlipsMirrorPlacedModulesWithoutExtOnly)
{
    std::unique_ptr<ASprite> s = load(paintBank());
    struct Case { const char* what; int flags; bool ext; int x0, y0, x1, y1; };
    // Module 0 is 10 x 20 at (5, 7), module 1 is 6 x 8 at (-4, 3). Flip x gives 100 - 5 - 10 = 85
    // and 100 + 4 - 6 = 98; flip y gives 50 - 7 - 20 = 23 and 50 - 3 - 8 = 39. With ext, flip x
    // gives 100 + 5 - 10 = 95 and 100 - 4 - 6 = 90.
    const Case cases[] = {
        {"plain", 0, false, 105, 57, 96, 53},
        {"flip x: offsets negated, drawn from x - width", DRAW_FLIP_X, false, 85, 57, 98, 53},
        {"flip y", DRAW_FLIP_Y, false, 105, 23, 96, 39},
        {"flip x with ext: offsets kept", DRAW_FLIP_X, true, 95, 57, 90, 53},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Driver.clearRecords();
        EXT_DRAW_INFO ext;
        s->PaintFrame(0, 100, 50, c.flags, 0, 0, 255, 0, 100, 100, 0, 0, c.ext ? &ext : nullptr, nullptr);
        const auto calls = images();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.X, c.x0);
        EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.Y, c.y0);
        EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.X, c.x1);
        EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.Y, c.y1);
        EXPECT_EQ(ext.m_fOffsetX, 0.0f); // the caller's record is not changed
    }

    // Frame 1 places frame 0 at (10, 10), flipped.
    Driver.clearRecords();
    s->PaintFrame(1, 100, 50, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    auto calls = images();
    ASSERT_EQ(calls.size(), 2u);
    // The nested origin is (110, 60), and the flip of the entry applies to everything inside: 110
    // - 5 - 10 = 95 for module 0 and 110 + 4 - 6 = 108 for module 1.
    EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.X, 95);
    EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.Y, 67);
    EXPECT_EQ(calls[0].SourceRect.UpperLeftCorner.X, 11); // mirrored picture
    EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.X, 108);

    // Anchors: half the summed widths (16) and half the last module's height (8).
    for (uint32_t anchor : {1u, 2u, 3u})
    {
        SCOPED_TRACE(anchor);
        Driver.clearRecords();
        EXT_DRAW_INFO ext;
        ext.m_nAnchor = anchor;
        s->PaintFrame(0, 100, 50, 0, 0, 0, 255, 0, 200, 200, 0, 0, &ext, nullptr);
        calls = images();
        ASSERT_EQ(calls.size(), 2u);
        // Bit 1 centres in x and bit 2 in y, at the scaled size: 32 / 2 = 16 and 16 / 2 = 8. The
        // added 10 and 14 are module 0's offsets 5 and 7 doubled by the scale of 200.
        EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.X, (anchor & 1 ? 84 : 100) + 10);
        EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.Y, (anchor & 2 ? 42 : 50) + 14);
    }
}

// The scale stored with a frame entry multiplies the caller's scale for the size of the module but
// leaves its offset to the caller's scale alone. Module 0 thus starts at 100 + 5 x 2 = 110 and 50
// + 7 = 57 despite its own 50 and 300 percent.
TEST_F(SpriteTest, FrameModuleTransformScalesIn2D)
{
    SpriteBank b = paintBank();
    b.transform = true;
    b.fmodules[0].scaleX = 50;
    b.fmodules[0].scaleY = 300;
    std::unique_ptr<ASprite> s = load(b);
    s->PaintFrame(0, 100, 50, 0, 0, 0, 255, 0, 200, 100, 0, 0, nullptr, nullptr);
    const auto calls = images();
    ASSERT_EQ(calls.size(), 2u);
    expectRect(calls[0].DestRect, 110, 57, 120, 117); // 10 x (50 x 200 / 100)%, 20 x 300%
    expectRect(calls[1].DestRect, 92, 53, 104, 61);   // the record's own 100 %
}

TEST_F(SpriteTest, FourByteFrameModulesCarrySignedByteOffsets)
{
    SpriteBank b = paintBank();
    // These two settings select the short entry layout. Its offsets must be read as signed bytes:
    // -4 read as unsigned would be 252 and put module 1 at x = 352 instead of 96.
    b.version = 991;
    b.wideFModules = false;
    std::unique_ptr<ASprite> s = load(b);
    s->PaintFrame(0, 100, 50, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    const auto calls = images();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.X, 105);
    EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.X, 96);
    EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.Y, 53);
}

// PaintAFrame adds the offset of the animation frame to the caller's ext record and leaves it
// there. A caller that reuses a record without resetting it sees the sprite drift by the same
// amount on every call.
TEST_F(SpriteTest, AnimationFrameOffsetsAddIntoTheCallersRecord)
{
    SpriteBank b = paintBank();
    b.addAnim({af(2, 1, -7, 8, 0x01)});
    std::unique_ptr<ASprite> s = load(b);
    EXT_DRAW_INFO ext;
    s->PaintAFrame(0, 0, 100, 50, 0, 100, 100, 0, 0, 255, &ext);
    EXPECT_EQ(ext.m_fOffsetX, -7.0f);
    EXPECT_EQ(ext.m_fOffsetY, 8.0f);
    s->PaintAFrame(0, 0, 100, 50, 0, 100, 100, 0, 0, 255, &ext);
    EXPECT_EQ(ext.m_fOffsetX, -14.0f);
    EXPECT_EQ(ext.m_fOffsetY, 16.0f);
    auto calls = images();
    ASSERT_EQ(calls.size(), 2u);
    // Frame 2 flipped by the record: module 1 drawn from x - width.
    EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.X, 100 - 14 - 6);
    EXPECT_EQ(calls[1].DestRect.UpperLeftCorner.Y, 50 + 16);

    Driver.clearRecords();
    // With no record to write into, the same offset is applied for this draw only: x = 100 - 7 - 6
    // = 87.
    s->PaintAFrame(0, 0, 100, 50, 0, 100, 100, 0, 0, 255, nullptr);
    calls = images();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.X, 100 - 7 - 6);
    EXPECT_EQ(calls[0].DestRect.UpperLeftCorner.Y, 58);
}

// Fake time in milliseconds, read by the game clock through testClock while a ClockGuard is alive.
unsigned int s_now = 0;
unsigned int testClock() { return s_now; }

// Sets the time before installing the source, so the first reading is the wanted start. The
// destructor removes the source even when an ASSERT leaves the test early, which keeps the fake
// clock out of later tests.
struct ClockGuard
{
    ClockGuard(unsigned int start) { s_now = start; SetGameClockSource(testClock); }
    ~ClockGuard() { SetGameClockSource(nullptr); }
};

// Frames 0 and 2 of the bank tell which frame was painted by their modules.
int paintedModuleX(const std::vector<CRecordingVideoDriver::SCall>& calls)
{
    // Module 0 has its source at x = 1 and module 1 at x = 20, so the returned number identifies
    // the frame; -1 means that nothing was drawn.
    return calls.empty() ? -1 : calls.front().SourceRect.UpperLeftCorner.X;
}

TEST_F(SpriteTest, BankClockAdvancesOneFramePerCallAndStopsOnTheLast)
{
    SpriteBank b = paintBank();
    // The sprite's clock makes 3 units last 200 ms, about 67 ms a unit, whereas AspriteInstance
    // counts 33 ms a unit. The two players therefore run the same animation at different speeds.
    b.addAnim({af(2, 3), af(0, 6)}); // 200 ms, then 400 ms
    std::unique_ptr<ASprite> s = load(b);
    ClockGuard clock(1000); // 0 would mean "not started"
    auto paint = [&](unsigned int t) {
        s_now = t;
        Driver.clearRecords();
        s->PaintAnimation(0, 0, 0, 0, false, 100, 100, 0, 0, 255, nullptr);
        return paintedModuleX(images());
    };
    EXPECT_EQ(paint(1000), 20); // frame 2: module 1
    EXPECT_EQ(s->m_pAnimStart[0], 1000);
    EXPECT_EQ(paint(1199), 20);
    EXPECT_EQ(paint(5000), 1);  // frame 0 after a long gap: one frame only
    EXPECT_EQ(s->m_pAnimCurrent[0], 1);
    // The second frame counts from the paint at 5000 that reached it, not from 1200 when the first
    // one ran out. It therefore ends at 5000 + 400 = 5400.
    s_now = 5399;
    EXPECT_EQ(s->AnimationFinished(0), 0);
    s_now = 5400;
    EXPECT_NE(s->AnimationFinished(0), 0); // the last frame's full 400 ms
    EXPECT_EQ(paint(9000), 1);             // stays on the last frame
    EXPECT_EQ(s->m_pAnimCurrent[0], 1);

    // Zeroing the start makes the next paint begin the animation anew, here at 9000, the time left
    // by the last paint. The steps at 9200 and 9600 then fall exactly on the ends of the two
    // frames.
    s->m_pAnimStart[0] = 0;
    s->m_pAnimCurrent[0] = 0;
    s->PaintAnimation(0, 0, 0, 0, true, 100, 100, 0, 0, 255, nullptr);
    s_now = 9200;
    s->PaintAnimation(0, 0, 0, 0, true, 100, 100, 0, 0, 255, nullptr);
    s_now = 9600;
    s->PaintAnimation(0, 0, 0, 0, true, 100, 100, 0, 0, 255, nullptr);
    EXPECT_EQ(s->m_pAnimCurrent[0], 0); // looped

    // Indices outside the table and empty animations do nothing.
    EXPECT_EQ(s->AnimationFinished(1), 0);
    EXPECT_EQ(s->AnimationFinished(-1), 0);
    Driver.clearRecords();
    s->PaintAnimation(1, 0, 0, 0, true, 100, 100, 0, 0, 255, nullptr);
    s->PaintAnimation(-3, 0, 0, 0, true, 100, 100, 0, 0, 255, nullptr);
    EXPECT_TRUE(images().empty());
}

// The index 0 is valid here, so the range check on the animation does not help: both players have
// to look at the frame count before reading a frame.
TEST_F(SpriteTest, EmptyAnimationPaintsNothing)
{
    SpriteBank b = paintBank();
    b.anims.push_back(formats::SpriteAnim{}); // no frames
    std::unique_ptr<ASprite> s = load(b);
    ASSERT_EQ(s->m_nAnims, 1);
    ClockGuard clock(1000);
    s->PaintAnimation(0, 0, 0, 0, true, 100, 100, 0, 0, 255, nullptr);
    EXPECT_EQ(s->AnimationFinished(0), 0);
    AspriteInstance inst(s.get());
    inst.PlayAnim(0, true);
    inst.Update(100);
    inst.Paint(0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr);
    EXPECT_TRUE(images().empty());
}

TEST_F(SpriteTest, InstanceUpdatesOneFrameAtATimeInStrict33msUnits)
{
    SpriteBank b = paintBank();
    // The zero durations at both ends let a single update leave those frames, while the middle one
    // needs more than 33 ms.
    b.addAnim({af(0, 0), af(2, 1), af(0, 0)});
    std::unique_ptr<ASprite> s = load(b);
    AspriteInstance inst(s.get());
    EXPECT_EQ(inst.GetCurAnim(), -1);
    EXPECT_TRUE(inst.m_bStopped);
    inst.Update(100); // nothing without an animation
    inst.Paint(0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr);
    EXPECT_TRUE(images().empty());

    inst.PlayAnim(1, false); // == the count: ignored
    inst.PlayAnim(-1, false);
    EXPECT_EQ(inst.GetCurAnim(), -1);

    inst.PlayAnim(0, false);
    inst.Update(500); // clamped to 33; frame 0 lasts 0: one frame, no more
    EXPECT_EQ(inst.GetCurAnimFrame(), 1);
    EXPECT_EQ(inst.m_nElapsed, 33);
    // Advancing adds the duration of the frame just left to the frame start: 0 + 0 = 0. The 33 ms
    // already elapsed therefore count toward frame 1.
    EXPECT_EQ(inst.m_nFrameStart, 0);
    inst.Update(0); // frame 1 lasts 33 ms and 33 have passed: 33 < 33 is false
    EXPECT_EQ(inst.GetCurAnimFrame(), 1);
    // Elapsed becomes 34, and 33 < 34 now holds, so the frame changes and its start moves to 0 +
    // 33.
    inst.Update(1);
    EXPECT_EQ(inst.GetCurAnimFrame(), 2);
    EXPECT_EQ(inst.m_nFrameStart, 33);
    inst.Update(1); // past the last frame: stops on it
    EXPECT_EQ(inst.GetCurAnimFrame(), 2);
    EXPECT_TRUE(inst.m_bStopped);
    // A stopped instance still paints the frame it stopped on.
    inst.Paint(100, 50, 0, 255, 0, 100, 100, 0, 0, nullptr);
    EXPECT_EQ(images().size(), 2u); // frame 0's two modules

    // Playing again rewinds the frame and the elapsed time and clears the stop, even for the
    // animation already selected.
    inst.PlayAnim(0, true);
    EXPECT_EQ(inst.GetCurAnimFrame(), 0);
    EXPECT_FALSE(inst.m_bStopped);
    inst.Update(10);
    inst.Update(34);
    inst.Update(10);
    EXPECT_EQ(inst.GetCurAnimFrame(), 0); // looped back
    EXPECT_EQ(inst.m_nFrameStart, 0);
    // The second update is clamped from 34 to 33, so 53 ms have passed in total. Looping subtracts
    // the animation's length of 33 and keeps the remaining 20, so the overshoot is not lost.
    EXPECT_EQ(inst.m_nElapsed, 10 + 33 + 10 - 33);
}
} // namespace
