// The paint recorder on writer-made banks and texts loaded the game's way:
// each outermost paint call gives one record of what it was asked, and the
// real banks still draw exactly as without it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ASprite.h"
#include "CMainGame.h"
#include "Folders.h"
#include "GameClock.h"
#include "GameDevice.h"
#include "HeadlessGL.h"
#include "IVideoDriver.h"
#include "PaintRecorder.h"
#include "SpriteFixture.h"
#include "StringManager.h"

using velmora::testing::PaintRecord;
using velmora::testing::PaintRecorder;

namespace
{
// Bank 9 ("interface.tga"): five 6 x 4 frames of distinct colours; frame 3
// red, not blue. Animation 0 runs frames 0, 1, 2 for 2, 3 and 1 fifteenths
// of a second; animation 1 frames 3 and 4.
const uint32_t k_frameColours[5] = {0xFF2040E0, 0xFF20C040, 0xFF808080, 0xFFC03010, 0xFFE0E020};
// One index serves for writing the bank, for loading it and for the sprite field of the expected
// records.
const int k_bank = 9;

class PaintRecorderTest : public ::testing::Test
{
protected:
    // The order matters: the files must be on disk before the device opens the folder, and the
    // bank can be loaded only once the device has given the game its driver. A fatal assertion
    // here makes GoogleTest skip the test body but still run TearDown.
    void SetUp() override
    {
        velmora::testing::GameFiles files;
        formats::SolidColourBank bank;
        bank.moduleWidth = 6;
        bank.moduleHeight = 4;
        bank.colours.assign(k_frameColours, k_frameColours + 5);
        bank.anims = {{{0, 2}, {1, 3}, {2, 1}}, {{3, 1}, {4, 2}}};
        files.bank(k_bank, formats::buildSolidColourBank(bank));
        formats::BitmapFont font = formats::BitmapFont::uniform(200, 6, 8);
        // With one colour for all glyphs, a pixel inside the text can be checked without working
        // out which glyph it belongs to.
        for (formats::FontGlyph& g : font.glyphs)
            g.colour = 0xFF30A0F0;
        files.font(0, font);
        // Ids 1 and 26 come from pack 0; 1030 is above 1023 and so comes from pack 1.
        files.texts({{1, u"AB"}, {26, u"Jump higher"}, {1030, u"Pack one"}});
        ASSERT_TRUE(files.write(Dir));

        Device.reset(new velmora::testing::GameDevice(Dir.path()));
        ASSERT_TRUE(Device->ok());
        Game = getGame();
        // The pixel lookup in at() holds only for this orientation.
        Game->m_pDriver->setOrthoOrientation(irr::video::EOO_270);
        Game->LoadSprite(k_bank);
        Bank = Game->m_pSprites[k_bank];
        ASSERT_NE(Bank, nullptr);
        ASSERT_NE(Bank->m_pTexture, nullptr);
        Text.m_nLanguage = LANGUAGE_UK;
        Text.m_nPackMask = 3;
        ASSERT_EQ(Text.RefreshPacks(1), 0);
        Game->m_pStringManager = &Text;
    }
    void TearDown() override
    {
        // Game is still null if SetUp stopped before getGame(). Text is a member of the fixture
        // and is destroyed first, so the game must let go of its address here, before the device
        // is torn down.
        if (Game)
            Game->m_pStringManager = nullptr;
    }

    //! Starts a frame over an opaque background of the given colour.
    void beginFrame(irr::video::SColor background)
    {
        irr::video::IVideoDriver* driver = Game->m_pDriver;
        velmora::testing::clearColourBuffer();
        ASSERT_TRUE(driver->beginScene(true, true, background));
        driver->beginScene2D(true);
        driver->draw2DRectangle(background, irr::core::rect<irr::s32>(0, 0, 480, 320));
    }
    //! Ends the frame; the pixels drawn.
    velmora::testing::RGBAPixels endFrame()
    {
        Game->m_pDriver->endScene2D();
        // In Irrlicht endScene presents the picture, so the pixels are read before it, and after
        // endScene2D has closed the 2D pass.
        velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
        Game->m_pDriver->endScene();
        return px;
    }
    //! The window pixel under logical (x, y) in the landscape orientation.
    static std::array<unsigned char, 4> at(const velmora::testing::RGBAPixels& px, int x, int y)
    {
        // The 480 x 320 landscape picture lies turned in a 320 x 480 window: logical x runs down
        // the window and logical y runs leftwards from its right edge. Logical (17, 196) is window
        // pixel (123, 17).
        return px.at(319 - y, x);
    }

    // Members are destroyed in reverse order, so Device goes while Clock and Dir still exist, and
    // Guard goes last.
    velmora::testing::WorkingFolderGuard Guard;
    velmora::testing::TempFolder Dir;
    velmora::testing::TestGameClock Clock;
    std::unique_ptr<velmora::testing::GameDevice> Device;
    // Game and Bank are borrowed: one comes from getGame(), the other is an entry of the game's
    // sprite table. The fixture deletes neither.
    CMainGame* Game = nullptr;
    ASprite* Bank = nullptr;
    StringManager Text;
};

TEST_F(PaintRecorderTest, FrameRecordAndItsPixelsNinetyPercentOverTheBackground)
{
    const irr::video::SColor background(255, 0, 128, 255);
    beginFrame(background);
    PaintRecorder paints;
    EXT_DRAW_INFO ext;
    // The white colour part leaves the frame's own colour as it is; only the alpha, 0xE6 or 230 of
    // 255, has an effect.
    ext.m_nColor = 0xE6FFFFFF;
    Bank->PaintFrame(3, 17, 196, 0, 0, 0, 255, 0, 100, 100, 0, 0, &ext, nullptr);
    const velmora::testing::RGBAPixels px = endFrame();

    // Fields not set here must come back with PaintRecord's defaults. The alpha of 0xE6 is
    // expected inside colour only, not in the separate alpha field, because the call itself passes
    // 255.
    PaintRecord expected;
    expected.kind = PAINT_CALL_FRAME;
    expected.sprite = k_bank;
    expected.index = 3;
    expected.x = 17;
    expected.y = 196;
    expected.ext = true;
    expected.colour = 0xE6FFFFFF;
    ASSERT_EQ(paints.Records.size(), 1u);
    EXPECT_EQ(paints.Records[0], expected);

    // 0xC03010 at 230/255 over 0x0080FF: 173, 56, 39.
    const float a = 230.0f / 255.0f;
    // Adding 0.5 before the cast rounds to the nearest value: green comes to 55.84, which the cast
    // alone would cut to 55.
    const int r = static_cast<int>(0xC0 * a + 0x00 * (1 - a) + 0.5f);
    const int g = static_cast<int>(0x30 * a + 0x80 * (1 - a) + 0.5f);
    const int b = static_cast<int>(0x10 * a + 0xFF * (1 - a) + 0.5f);
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 17, 196), r, g, b, 3))
        << int(at(px, 17, 196)[0]) << "," << int(at(px, 17, 196)[1]) << "," << int(at(px, 17, 196)[2]);
    // A 6 x 4 frame at (17, 196) covers x 17 to 22 and y 196 to 199. The two samples after this
    // one lie one pixel to the left and one pixel below, where the background must be untouched.
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 22, 199), r, g, b, 3)); // the frame's last pixel
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 16, 196), 0, 128, 255, 3));
    EXPECT_TRUE(velmora::testing::nearColour(at(px, 17, 200), 0, 128, 255, 3));
}

TEST_F(PaintRecorderTest, EachCallGivesOneRecordOfWhatItWasAsked)
{
    irr::core::rect<int> clip(2, 3, 200, 100);
    AspriteInstance instance(Bank);
    instance.PlayAnim(1, true);
    instance.Update(33);
    instance.Update(33); // past frame 0's 33 ms: frame 1

    struct Case
    {
        const char* name;
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer. Whatever a case needs must therefore come in through these parameters.
        void (*paint)(ASprite* bank, AspriteInstance& instance, StringManager& text, irr::core::rect<int>* clip);
        PaintRecord expected;
    };
    // Both helpers fill only what their kind of call must be given; the rest keeps PaintRecord's
    // defaults. A case then sets just the arguments that differ from them.
    auto sprite = [](PAINT_CALL_KIND kind, int index, int x, int y) {
        PaintRecord r;
        r.kind = kind;
        r.sprite = k_bank;
        r.index = index;
        r.x = x;
        r.y = y;
        return r;
    };
    auto text = [](PAINT_CALL_KIND kind, int font, int id, const wchar_t* s, int x, int y, int anchor) {
        PaintRecord r;
        r.kind = kind;
        r.font = font;
        r.textId = id;
        r.text = s;
        r.x = x;
        r.y = y;
        r.anchor = anchor;
        return r;
    };
    std::vector<Case> cases;
    {
        PaintRecord r = sprite(PAINT_CALL_FRAME, 1, 5, 6);
        r.flags = DRAW_FLIP_X;
        // Anchor and colour reach PaintFrame through the EXT_DRAW_INFO, not as arguments, while
        // alpha 128 is an argument of its own. The record must keep the colour's alpha 0x80 and
        // this alpha apart.
        r.anchor = 3;
        r.alpha = 128;
        r.ext = true;
        r.colour = 0x80FF0000;
        r.scaleX = 150;
        r.scaleY = 50;
        r.cutW = 2;
        r.cutH = 3;
        r.clipped = true;
        r.clip = clip;
        cases.push_back({"frame", [](ASprite* b, AspriteInstance&, StringManager&, irr::core::rect<int>* c) {
                             EXT_DRAW_INFO ext;
                             ext.m_nColor = 0x80FF0000;
                             ext.m_nAnchor = 3;
                             b->PaintFrame(1, 5, 6, DRAW_FLIP_X, 0, 0, 128, 0, 150, 50, 2, 3, &ext, c);
                         },
                         r});
    }
    {
        PaintRecord r = sprite(PAINT_CALL_ANIMATION, 0, 30, 40);
        r.loop = true;
        r.alpha = 200;
        // Only the horizontal scale is changed; the vertical one is passed as 100 and is expected
        // to match the default.
        r.scaleX = 120;
        cases.push_back({"animation", [](ASprite* b, AspriteInstance&, StringManager&, irr::core::rect<int>*) {
                             b->PaintAnimation(0, 30, 40, 0, true, 120, 100, 0, 0, 200, nullptr);
                         },
                         r});
    }
    {
        PaintRecord r = sprite(PAINT_CALL_INSTANCE, 1, 50, 60);
        // This is the step within the animation, not the bank's frame number: step 1 of animation
        // 1 shows frame 4.
        r.animFrame = 1;
        r.loop = true;
        r.cutW = 1;
        cases.push_back({"instance", [](ASprite*, AspriteInstance& i, StringManager&, irr::core::rect<int>*) {
                             i.Paint(50, 60, 0, 255, 0, 100, 100, 1, 0, nullptr);
                         },
                         r});
    }
    {
        // A call by id must record both the id and the text found for it. The calls that pass the
        // text itself expect -1 as the id.
        PaintRecord r = text(PAINT_CALL_STRING, 0, 1, L"AB", 10, 20, ANCHOR_HCENTER);
        r.alpha = 90;
        r.scaleY = 200;
        cases.push_back({"string by id", [](ASprite*, AspriteInstance&, StringManager& t, irr::core::rect<int>*) {
                             t.DrawString(0, 1, 10, 20, ANCHOR_HCENTER, 90, 0, 100, 200, false, false);
                         },
                         r});
    }
    cases.push_back({"string by text",
                     [](ASprite*, AspriteInstance&, StringManager& t, irr::core::rect<int>*) {
                         t.DrawString(0, L"xyz", 11, 21, 20, 255, 0, 100, 100, false, false);
                     },
                     text(PAINT_CALL_STRING, 0, -1, L"xyz", 11, 21, 20)});
    {
        PaintRecord r = text(PAINT_CALL_PAGE, 0, 26, L"Jump higher", 5, 7, 0);
        r.width = 100;
        r.clipped = true;
        r.clip = clip;
        cases.push_back({"page by id", [](ASprite*, AspriteInstance&, StringManager& t, irr::core::rect<int>* c) {
                             t.DrawPage(0, 26, 5, 7, 100, 0, false, c);
                         },
                         r});
    }
    {
        PaintRecord r = text(PAINT_CALL_PAGE, 0, -1, L"free text", 6, 8, ANCHOR_VCENTER);
        r.width = 40;
        cases.push_back({"page by text", [](ASprite*, AspriteInstance&, StringManager& t, irr::core::rect<int>*) {
                             t.DrawPage(0, L"free text", 6, 8, 40, ANCHOR_VCENTER, false, nullptr);
                         },
                         r});
    }
    {
        PaintRecord r = text(PAINT_CALL_PAGE_B, 0, 1030, L"Pack one", 1, 2, ANCHOR_VCENTER);
        r.width = 80;
        // Line numbers count from 0, so the two lines asked for start at the page's second line.
        r.firstLine = 1;
        r.lineCount = 2;
        cases.push_back({"page from a line", [](ASprite*, AspriteInstance&, StringManager& t, irr::core::rect<int>*) {
                             t.DrawPageB(0, 1030, 1, 2, 80, 1, 2, ANCHOR_VCENTER, false);
                         },
                         r});
    }
    {
        // UpdatePage takes a width and a line count but no position, so x, y and anchor are
        // expected to be 0.
        PaintRecord r = text(PAINT_CALL_UPDATE_PAGE, 0, 26, L"Jump higher", 0, 0, 0);
        r.width = 50;
        r.lineCount = 3;
        cases.push_back({"wrap", [](ASprite*, AspriteInstance&, StringManager& t, irr::core::rect<int>*) {
                             t.UpdatePage(0, 26, 50, 0, 3);
                         },
                         r});
    }

    // All the cases paint into one frame, and its pixels are not looked at; only the records count
    // here.
    beginFrame(irr::video::SColor(255, 0, 0, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new recorder for each case starts with an empty list, so the count below belongs to
        // that case alone.
        PaintRecorder paints;
        c.paint(Bank, instance, Text, &clip);
        // Exactly one record is expected even for a text of many glyphs: paint calls made inside
        // another one must add none. The assertion also guards the access to element 0.
        ASSERT_EQ(paints.Records.size(), 1u);
        EXPECT_EQ(paints.Records[0], c.expected);
    }
    endFrame();
}

TEST_F(PaintRecorderTest, RecordingChangesNeitherPixelsNorAnimationTime)
{
    // Sixteen frames of 33 ms; the animation's frame after each, and the
    // last picture.
    auto run = [this](bool record) {
        // In the plain run the pointer stays null and no recorder exists. In the other run it
        // lives until the lambda returns, so it sees all sixteen frames.
        std::unique_ptr<PaintRecorder> paints(record ? new PaintRecorder : nullptr);
        // Both runs use the same bank and clock. Without this reset the second run would begin
        // with the animation on frame 2, where the first one left it.
        Clock.set(1000);
        Bank->m_pAnimStart[0] = 0;
        Bank->m_pAnimCurrent[0] = 0;
        std::vector<int> frames;
        velmora::testing::RGBAPixels px;
        for (int i = 0; i < 16; ++i)
        {
            Clock.advance(33);
            beginFrame(irr::video::SColor(255, 0, 0, 0));
            // Looping is off, so the animation has to stay on its last frame once its time is up.
            Bank->PaintAnimation(0, 40, 50, 0, false, 100, 100, 0, 0, 255, nullptr);
            Text.DrawString(0, 1, 100, 60, 0, 255, 0, 200, 200, false, false);
            px = endFrame();
            frames.push_back(Bank->m_pAnimCurrent[0]);
        }
        if (paints)
        {
            // Sixteen frames with one PaintAnimation and one DrawString each make 32 records.
            EXPECT_EQ(paints->Records.size(), 32u);
        }
        return std::make_pair(frames, px);
    };
    const auto plain = run(false);
    const auto recorded = run(true);
    // 133 ms on frame 0, 200 on frame 1, then frame 2 stays.
    const std::vector<int> expected = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2};
    // Pictures come at 0, 33, 66, 99 and 132 ms after the first paint, all below 133, so five show
    // frame 0. The next, at 165, moves to frame 1, whose time counts from there: seven pictures, 0
    // to 198 ms, stay below 200. The remaining four show frame 2.
    EXPECT_EQ(plain.first, expected);
    EXPECT_EQ(recorded.first, expected);
    // The two pictures must match byte for byte, with no tolerance.
    EXPECT_TRUE(plain.second.bytes == recorded.second.bytes);
    // The last frame shows frame 2's grey and the text's blue.
    EXPECT_TRUE(velmora::testing::nearColour(at(recorded.second, 41, 51), 0x80, 0x80, 0x80, 3));
    // The text starts at (100, 60) at double size, so this sample is one font pixel inside the
    // first glyph.
    EXPECT_TRUE(velmora::testing::nearColour(at(recorded.second, 102, 62), 0x30, 0xA0, 0xF0, 3));
}
} // namespace
