/*
 * Checks how the binary entry of a sprite bank becomes the tables of an ASprite, and which entries
 * are refused. Each test describes a bank as a SpriteBank value and hands it to the fixture's
 * load, either directly or as bytes from buildSpriteBank, which can first be cut, extended or
 * followed by a second entry. fullBank is the valid starting point that the damage tests spoil in
 * one way at a time, so a refusal can be traced to that one change. A refused bank must end with
 * zero counts, because the painters are then expected to draw nothing from it. The last tests
 * bound frames that place other frames, by nesting depth, by cycles and by the number of modules
 * they expand to.
 */
#include "SpriteFixture.h"

using formats::SpriteAFrame;
using formats::SpriteBank;
using formats::SpriteFModule;
using velmora::testing::SpriteTest;

namespace
{
// A bank with every section: three modules, a frame of two modules, a frame
// placing that frame, two animations.
SpriteBank fullBank(int16_t version)
{
    SpriteBank b;
    b.version = version;
    // Only version 1247 carries the transform fields, so the param and scales set below reach the
    // entry in that version alone.
    b.transform = version == 1247;
    b.fontMetrics = true;
    // A bit that no section here depends on; the load test expects it back unchanged in m_nFlags.
    b.extraFlags = 0x80000000u;
    // The values -5, 300 and 1000 do not fit an unsigned byte, so a loader that read positions or
    // sizes as single bytes would fail.
    b.modules = {{1, 2, 10, 20}, {30, 4, 7, 9}, {-5, 300, 1000, 2}};
    SpriteFModule a;
    a.index = 0;
    a.x = -300;
    a.y = 1000;
    a.flags = 0x03;
    a.param = 7;
    a.scaleX = 50;
    a.scaleY = 200;
    SpriteFModule b2;
    b2.index = 2;
    b2.x = 4;
    b2.y = -4;
    b.addFrame({a, b2}, -3, 4, 200, 30);
    SpriteFModule placed;
    placed.index = 0;
    // Flag 0x10 makes the index name a frame instead of a module: this record places frame 0, not
    // module 0.
    placed.flags = 0x10;
    b.addFrame({placed}, 1, 2, 3, 4);
    b.frames[0].left = -2;
    b.frames[0].advance = 9;
    SpriteAFrame f0;
    f0.frame = 1;
    f0.duration = 3;
    f0.x = -7;
    f0.y = 8;
    f0.flags = 0x01;
    SpriteAFrame f1;
    f1.frame = 0;
    // 250 is above 127, so the duration comes back right only if its byte is read as unsigned.
    f1.duration = 250;
    // The two animations share one table of three records: the first takes records 0 and 1, the
    // second starts at record 2.
    b.addAnim({f0, f1});
    b.addAnim({f1});
    return b;
}

TEST_F(SpriteTest, BothVersionsLoadEverySectionFieldByField)
{
    // Both versions must give the same tables; the expectations differ only in m_nFlags2, the
    // record size and the transform bytes at the end of a record.
    for (int16_t version : {int16_t(1247), int16_t(991)})
    {
        SCOPED_TRACE(version);
        std::unique_ptr<ASprite> s = load(fullBank(version));
        EXPECT_EQ(s->m_nFlags, 0x80000000u | 0x1 | 0x20 | 0x100 | 0x400 | 0x2000 | 0x10000);
        EXPECT_EQ(s->m_nFlags2, version == 1247 ? 1u : 0u);
        ASSERT_EQ(s->m_nModules, 3);
        EXPECT_EQ(s->m_pModuleX[2], -5);
        EXPECT_EQ(s->m_pModuleY[2], 300);
        EXPECT_EQ(s->m_pModuleW[2], 1000);
        EXPECT_EQ(s->m_pModuleH[1], 9);
        ASSERT_EQ(s->m_nFModules, 3);
        EXPECT_EQ(s->FModuleSize(), version == 1247 ? 12 : 6);
        const unsigned char* r = s->m_pFModules;
        EXPECT_EQ(r[0], 0);
        // The offset is stored low byte first: -300 is 65536 - 300 = 65236, or 0xFED4, in 16 bits.
        EXPECT_EQ(r[1] | (r[2] << 8), 0xFED4); // -300
        EXPECT_EQ(r[5], 0x03);
        if (version == 1247)
        {
            EXPECT_EQ(r[6], 7);
            EXPECT_EQ(r[8], 50);
            EXPECT_EQ(r[10], 200);
        }
        ASSERT_EQ(s->m_nFrames, 2);
        EXPECT_EQ(s->m_pFrameModuleCount[0], 2);
        // Frame 0 owns records 0 and 1, so frame 1 starts at record 2.
        EXPECT_EQ(s->m_pFrameFirstModule[1], 2);
        // Box positions are signed and sizes unsigned: -3 must stay negative and 200 must not turn
        // into -56.
        EXPECT_EQ(s->GetFrameBoxX(0), -3);
        EXPECT_EQ(s->GetFrameBoxY(0), 4);
        EXPECT_EQ(s->GetFrameBoxWidth(0), 200);
        EXPECT_EQ(s->GetFrameBoxHeight(1), 4);
        ASSERT_NE(s->m_pFontMetrics, nullptr);
        EXPECT_EQ(static_cast<signed char>(s->m_pFontMetrics[0]), -2);
        EXPECT_EQ(s->m_pFontMetrics[2], 9);
        ASSERT_EQ(s->m_nAFrames, 3);
        // The table is raw bytes: in the first record byte 1 is the duration and byte 2 the x
        // offset, which needs the cast to show its sign.
        EXPECT_EQ(s->m_pAFrames[1], 3);
        EXPECT_EQ(static_cast<signed char>(s->m_pAFrames[2]), -7);
        ASSERT_EQ(s->m_nAnims, 2);
        EXPECT_EQ(s->GetAnimFrameCount(0), 2);
        EXPECT_EQ(s->m_pAnimFirstFrame[1], 2);
        EXPECT_EQ(s->GetAnimFrameDuration(0, 1), 250);
        EXPECT_EQ(s->m_pAnimStart[0], 0);
        EXPECT_EQ(s->m_pAnimCurrent[1], 0);
        // Defaults of a fresh bank.
        EXPECT_EQ(s->m_nCharSpacing, -1);
        EXPECT_EQ(s->m_nLineSpacing, 4);
        EXPECT_EQ(s->m_nJapFont, -1);
        EXPECT_EQ(s->m_nTagFont, -1);
        EXPECT_EQ(s->m_material.MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
        EXPECT_FALSE(s->m_material.Lighting);
        EXPECT_FALSE(s->m_material.BackfaceCulling);
        EXPECT_TRUE(s->m_material.ZWriteEnable);
        EXPECT_EQ(s->m_quad[2].Color.color, 0x00FFFFFFu);
        EXPECT_EQ(s->m_quadIndices[1], 2);
        EXPECT_EQ(s->m_quadIndices[5], 2);
    }
}

TEST_F(SpriteTest, SectionsAppearOnlyWithTheirFlags)
{
    SpriteBank b;
    b.positions = false;
    b.frameBoxes = false;
    b.hasAnims = false;
    // Narrow records take 4 bytes instead of 6, so the offsets used below, -3 and 5, are small
    // enough for a byte each.
    b.wideFModules = false;
    b.modules = {{50, 60, 8, 9}};
    SpriteFModule m;
    m.x = -3;
    m.y = 5;
    m.flags = 0x02;
    b.addFrame({m}, 9, 9, 9, 9);
    // A second bank behind it shows the first was read to its end exactly.
    SpriteBank after;
    // Width 77 differs from the first bank's 8, so the last check can tell which entry was read.
    after.modules = {{0, 0, 77, 1}};
    std::unique_ptr<ASprite> s =
        load({formats::buildSpriteBank(b), formats::buildSpriteBank(after)}, 0);
    ASSERT_EQ(s->m_nModules, 1);
    EXPECT_EQ(s->GetModuleX(0), 0); // no positions stored: zero
    EXPECT_EQ(s->GetModuleY(0), 0);
    EXPECT_EQ(s->GetModuleWidth(0), 8);
    EXPECT_EQ(s->FModuleSize(), 4);
    EXPECT_EQ(s->m_pFrameBoxes, nullptr);
    EXPECT_EQ(s->GetFrameBoxWidth(0), 0);
    EXPECT_EQ(s->m_pFontMetrics, nullptr);
    EXPECT_EQ(s->m_nAnims, 0);
    EXPECT_EQ(s->m_pAnimFrameCount, nullptr);
    std::unique_ptr<ASprite> second =
        load({formats::buildSpriteBank(b), formats::buildSpriteBank(after)}, 1);
    EXPECT_EQ(second->GetModuleWidth(0), 77);
}

// Every kind of bad entry leaves the bank empty.
TEST_F(SpriteTest, BadEntriesLeaveTheBankEmpty)
{
    // damage alters the description before it is serialised; cut then drops that many bytes from
    // the end of the finished entry.
    struct Case
    {
        const char* what;
        void (*damage)(SpriteBank&);
        size_t cut;
    };
    // The indices follow from fullBank's 3 modules, 3 frame modules and 2 frames. Record 2 is the
    // one in frame 1 that places a frame, so index 1 there makes the frame place itself. Moving
    // frame 0, which has 2 records, to start at 2 would need records 2 and 3, one past the table.
    const Case cases[] = {
        {"unknown version", [](SpriteBank& b) { b.version = 1000; }, 0},
        {"cut entry", [](SpriteBank&) {}, 3},
        {"module index past the modules", [](SpriteBank& b) { b.fmodules[0].index = 3; }, 0},
        {"frame index past the frames", [](SpriteBank& b) { b.fmodules[2].index = 2; }, 0},
        {"frame placing itself", [](SpriteBank& b) { b.fmodules[2].index = 1; }, 0},
        {"frame's modules past the table", [](SpriteBank& b) { b.frames[0].first = 2; }, 0},
        {"negative first frame module", [](SpriteBank& b) { b.frames[0].first = -1; }, 0},
        {"animation frame past the frames", [](SpriteBank& b) { b.aframes[1].frame = 2; }, 0},
        {"animation past its frames", [](SpriteBank& b) { b.anims[1].first = 2; b.anims[1].count = 2; }, 0},
        {"count larger than the data", [](SpriteBank& b) { b.moduleCountField = 30000; }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SpriteBank bank = fullBank(1247);
        c.damage(bank);
        formats::Bytes entry = formats::buildSpriteBank(bank);
        entry.resize(entry.size() - c.cut);
        std::unique_ptr<ASprite> s = load({entry});
        EXPECT_EQ(s->m_nModules, 0);
        EXPECT_EQ(s->m_nFrames, 0);
        EXPECT_EQ(s->m_nFModules, 0);
        EXPECT_EQ(s->m_nAnims, 0);
        EXPECT_EQ(s->m_nAFrames, 0);
        EXPECT_EQ(s->m_pModuleW, nullptr);
        // Index 0 is already out of range in an empty bank, so painting it must reach the driver
        // with no call at all.
        s->PaintFrame(0, 0, 0, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
        s->PaintAnimation(0, 0, 0, 0, true, 100, 100, 0, 0, 255, nullptr);
        EXPECT_TRUE(Driver.Calls.empty());
    }
    // A deep but finite nesting within the limit loads.
    SpriteBank deep;
    deep.modules = {{0, 0, 1, 1}};
    SpriteFModule m;
    deep.addFrame({m});
    // Frame 0 draws a module and each frame i places frame i - 1, so the last frame sits exactly
    // SPRITE_MAX_FRAME_NESTING levels above it. That makes one frame more than the limit's number.
    for (int i = 1; i <= SPRITE_MAX_FRAME_NESTING; ++i)
    {
        SpriteFModule p;
        p.index = static_cast<uint16_t>(i - 1);
        p.flags = 0x10;
        deep.addFrame({p});
    }
    EXPECT_EQ(load(deep)->m_nFrames, SPRITE_MAX_FRAME_NESTING + 1);
    // One more level on top goes past the limit, and the whole bank is refused, not just the new
    // frame.
    SpriteFModule p;
    p.index = SPRITE_MAX_FRAME_NESTING;
    p.flags = 0x10;
    deep.addFrame({p});
    EXPECT_EQ(load(deep)->m_nFrames, 0);
}

// A negative count and bytes left after the last table are damage: the
// bank is refused, saying which.
TEST_F(SpriteTest, NegativeCountsAndBytesLeftOverAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* what;
        void (*damage)(SpriteBank&);
        size_t extra; //!< bytes appended to the entry
        const char* reason;
    };
    // The count fields replace only the number written in the entry, and the reason must quote
    // that number. -32768 is the lowest value 16 bits can hold.
    const Case cases[] = {
        {"module count", [](SpriteBank& b) { b.moduleCountField = -4; }, 0, "its module count -4 is negative"},
        {"frame module count", [](SpriteBank& b) { b.fmoduleCountField = -1; }, 0,
         "its frame module count -1 is negative"},
        {"frame count", [](SpriteBank& b) { b.frameCountField = -2; }, 0, "its frame count -2 is negative"},
        {"animation frame count", [](SpriteBank& b) { b.aframeCountField = -3; }, 0,
         "its animation frame count -3 is negative"},
        {"animation count", [](SpriteBank& b) { b.animCountField = -32768; }, 0,
         "its animation count -32768 is negative"},
        {"three bytes after the animations", [](SpriteBank&) {}, 3, "3 bytes are left after its last table"},
        {"one byte after the modules alone",
         [](SpriteBank& b) {
             // Without frames and animations the module table is the last one, so the leftover
             // check must work there too and not only after the animations.
             b.hasFrames = false;
             b.hasAnims = false;
         },
         1, "1 bytes are left after its last table"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SpriteBank bank = fullBank(1247);
        c.damage(bank);
        formats::Bytes entry = formats::buildSpriteBank(bank);
        entry.insert(entry.end(), c.extra, 0x5A);
        // A whole bank behind it: the entry's end is the next one's start.
        std::unique_ptr<ASprite> s = load({entry, formats::buildSpriteBank(fullBank(1247))});
        EXPECT_EQ(s->Refusal(), c.reason);
        // Flags and pointers are checked as well as counts, since nothing read before the damage
        // was found may remain.
        EXPECT_EQ(s->m_nFlags, 0u);
        EXPECT_EQ(s->m_nModules, 0);
        EXPECT_EQ(s->m_pModuleX, nullptr);
        EXPECT_EQ(s->m_nFrames, 0);
        EXPECT_EQ(s->m_nAnims, 0);
        // The same entry as the library's last.
        std::unique_ptr<ASprite> last = load({entry});
        EXPECT_EQ(last->Refusal(), c.reason);
        EXPECT_EQ(last->m_nModules, 0);
    }
    // Zero counts are a bank with nothing in it, not damage.
    SpriteBank empty;
    empty.hasFrames = false;
    empty.hasAnims = false;
    std::unique_ptr<ASprite> none = load(empty);
    EXPECT_EQ(none->Refusal(), "");
    // The flags tell this bank from a refused one: both have zero modules, but a refused bank's
    // flags are 0.
    EXPECT_EQ(none->m_nFlags, 0x1u | 0x20 | 0x400);
    EXPECT_EQ(none->m_nModules, 0);
}

TEST_F(SpriteTest, AMissingEntryLoadsNothing)
{
    SpriteBank b;
    b.modules = {{0, 0, 4, 4}};
    // The library holds one entry, so index 5 lies past its end.
    std::unique_ptr<ASprite> missing = load({formats::buildSpriteBank(b)}, 5);
    EXPECT_EQ(missing->m_nFlags, 0u);
    ASprite none(nullptr, 0);
    EXPECT_EQ(none.m_nModules, 0);
}
} // namespace

namespace
{
// Frame trees are checked once per frame: wide fan-outs load in linear time,
// and a frame that would draw more than the module limit refuses the bank.
TEST_F(SpriteTest, FrameTreesAreRefusedByNestingCyclesAndExpandedModuleCount)
{
    // An empty line does not mean the bank loads: the cycle and the too deep chain are refused
    // without printing, so loads has to say which outcome is expected.
    struct Case
    {
        const char* name;
        formats::SpriteBank bank;
        bool loads;
        const char* line; // the refusal line, when one is printed
    };
    formats::SpriteBank cycle = formats::nestedSpriteBank(2, 3);
    cycle.fmodules[cycle.frames[1].first].index = 3; // frame 1 places frame 3, which leads back to 1
    formats::SpriteBank atLimit = formats::nestedSpriteBank(4, 8); // frame 8 draws 4^8 = 65536
    formats::SpriteBank overLimit = formats::nestedSpriteBank(4, 8);
    // Appending to the table works only because frame 8's records are its last; raising the count
    // then takes in the new one, for 65536 + 1 modules.
    overLimit.fmodules.push_back(formats::SpriteFModule{}); // frame 8, the last, gets one more module
    ++overLimit.frames[8].count;
    // Frame k of a bank with fan-out f draws f^k modules, and the refusal names the lowest frame
    // above the limit. With fan-out 8, frame 5 draws 32768 and frame 6 draws 262144; with fan-out
    // 16, frame 4 draws exactly 65536, which is allowed, so frame 5 is named.
    const Case cases[] = {
        {"fan-out 2, depth 8", formats::nestedSpriteBank(2, 8), true, ""},
        {"fan-out 4, depth 8 (the limit)", atLimit, true, ""},
        {"one module over the limit", overLimit, false,
         "Sprite bank 0 refused: frame 8 would draw more than 65536 modules\n"},
        {"fan-out 8, depth 8", formats::nestedSpriteBank(8, 8), false,
         "Sprite bank 0 refused: frame 6 would draw more than 65536 modules\n"},
        {"fan-out 16, depth 8", formats::nestedSpriteBank(16, 8), false,
         "Sprite bank 0 refused: frame 5 would draw more than 65536 modules\n"},
        {"a cycle", cycle, false, ""},
        {"a 9-deep chain", formats::nestedSpriteBank(1, 9), false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        std::unique_ptr<ASprite> s = load(c.bank);
        // The whole captured text is compared, so a bank that loads must print nothing. Reading it
        // also ends the capture, which lets the next case start its own.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(s->m_nFrames, c.loads ? static_cast<int>(c.bank.frames.size()) : 0);
        EXPECT_EQ(s->m_nFModules, c.loads ? static_cast<int>(c.bank.fmodules.size()) : 0);
    }
}

// A bank at the module limit draws every module of its top frame.
TEST_F(SpriteTest, AFrameAtTheModuleLimitDrawsAllItsModules)
{
    std::unique_ptr<ASprite> s = load(formats::nestedSpriteBank(4, 8));
    // Frame 8 is the top of the tree: four placements at each of eight levels give 4^8 = 65536
    // images, so the limit itself must not cut any off.
    s->PaintFrame(8, 0, 0, 0, 0, 0, 255, 0, 100, 100, 0, 0, nullptr, nullptr);
    EXPECT_EQ(images().size(), 65536u);
}
} // namespace
