// The HUD's scripted screens: the flashing boss end, the final boss's last
// words, and the end of a level after the cannon shot with its star burst,
// whirl and fly-in; through the paint recorder, a recording driver for the
// fills and lines, and pixels read back from a GL ES device.
#include "HudDrawFixture.h"

#include <cmath>

#include "CRecordingVideoDriver.h"
#include "GameUtils.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "IrrlichtDevice.h"
#include "ActorKit.h"
#include "WaypointKinds.h"

using namespace velmora::testing::hud;
using velmora::testing::PaintRecord;

namespace
{
const int STAR_BANK = 54;
const float PI = 3.14159265f;

class HudScriptedTest : public HudDrawTest
{
protected:
    void SetUp() override
    {
        HudDrawTest::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        // The banks of the scripted screens beside the play screen's.
        std::vector<velmora::formats::Bytes> banks(SPRITE_TABLE_SIZE,
                                                   velmora::formats::buildSpriteBank(velmora::formats::SpriteBank()));
        for (int i : {1, 9, 11, 17, 18, 26, 27, 54, 57, 59, 61})
            banks[static_cast<size_t>(i)] = numberedBank(80);
        ASSERT_TRUE(velmora::formats::writeSpriteLibrary(Bench->folder() + "/spriteslib.bar", banks));
        for (int i : {11, 54, 59, 61})
            Game->LoadSprite(i);
        for (AspriteInstance*& star : hud().m_starAnims)
        {
            delete star;
            star = new AspriteInstance(Game->m_pSprites[STAR_BANK]);
        }
        Boy->m_Motion = MOTION_LEVEL_CLEAR;
    }

    void TearDown() override
    {
        for (CDynamicObject* a : Added)
        {
            for (irr::u32 i = 0; i < level().m_Actors.size(); ++i)
                if (level().m_Actors[i] == a)
                {
                    level().m_Actors.erase(i);
                    break;
                }
            delete a;
        }
        Added.clear();
        if (Whirl)
        {
            level().m_pHiddenModel = nullptr;
            Whirl->remove();
            Whirl = nullptr;
        }
        Game->m_pDriver = RealDriver ? RealDriver : Game->m_pDriver;
        HudDrawTest::TearDown();
    }

    //! A node of the scene graph held the way an actor or the level holds
    //! its model (one reference of its own).
    irr::scene::ISceneNode* newNode()
    {
        irr::scene::ISceneNode* node = Bench->device()->getSceneManager()->addEmptySceneNode(nullptr, -1);
        node->grab();
        return node;
    }

    //! An actor of a way-point kind with a node, in the level's actor list.
    CDynamicObject* addActor(int kind)
    {
        CDynamicObject* a = new velmora::testing::RecordingActor();
        a->m_Kind = kind;
        a->m_pNode = newNode();
        level().m_Actors.push_back(a);
        Added.push_back(a);
        return a;
    }

    void giveWhirl()
    {
        Whirl = Bench->device()->getSceneManager()->addEmptySceneNode(nullptr, -1);
        Whirl->setVisible(false);
        level().m_pHiddenModel = Whirl;
    }

    //! RenderAfterCanon at level-clear time t and motion time u, with the
    //! driver recording.
    void afterCanon(int t, int u)
    {
        Boy->m_ClearTime = t;
        Boy->m_MotionTime = u;
        if (!RealDriver)
            RealDriver = Game->m_pDriver;
        Game->m_pDriver = &Recorder;
        Recorder.clearRecords();
        Paints.clear();
        hud().RenderAfterCanon();
        Game->m_pDriver = RealDriver;
    }

    //! The alphas of the full-screen fills recorded, in order.
    std::vector<int> fillAlphas()
    {
        std::vector<int> out;
        for (const auto& c : Recorder.callsOf(irr::video::CRecordingVideoDriver::ECK_IMAGE_2D))
            if (c.Texture == hud().m_pGrayTexture)
                out.push_back(static_cast<int>(c.Colors[0].getAlpha()));
        return out;
    }

    //! The star instances painted: star index by its recorded point.
    std::vector<PaintRecord> starPaints()
    {
        std::vector<PaintRecord> out;
        for (const PaintRecord& r : Paints.of(PAINT_CALL_INSTANCE))
            if (r.sprite == STAR_BANK)
                out.push_back(r);
        return out;
    }

    irr::video::CRecordingVideoDriver Recorder;
    irr::video::IVideoDriver* RealDriver = nullptr;
    std::vector<CDynamicObject*> Added;
    irr::scene::ISceneNode* Whirl = nullptr;
};

// ---- Boss ends -------------------------------------------------------------------------

TEST_F(HudScriptedTest, BossEndFlashesBlackAndWhiteAndQueuesTheBossesAndThePlayer)
{
    Boy->m_pNode = newNode();
    CDynamicObject* bee = addActor(WP_BOSS_BEE);
    CDynamicObject* ufo = addActor(WP_BOSS_UFO);
    CDynamicObject* mob = addActor(WP_MOB);
    struct Case
    {
        int clock;
        uint32_t fill;
    };
    for (const Case& c : {Case{149, 0xFF000000u}, Case{150, 0xFFFFFFFFu}, Case{449, 0xFF000000u}, Case{599, 0xFFFFFFFFu}})
    {
        SCOPED_TRACE(c.clock);
        Game->m_nGameClock = c.clock;
        RealDriver = Game->m_pDriver;
        Game->m_pDriver = &Recorder;
        Recorder.clearRecords();
        hud().RenderBossEnd();
        Game->m_pDriver = RealDriver;
        const auto images = Recorder.callsOf(irr::video::CRecordingVideoDriver::ECK_IMAGE_2D);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].Colors[0].color, c.fill);
    }
    Scene3d& scene = Bench->scene();
    EXPECT_EQ(bee->m_pNode->getParent(), scene.m_pUIRoot);
    EXPECT_EQ(ufo->m_pNode->getParent(), scene.m_pUIRoot);
    EXPECT_NE(mob->m_pNode->getParent(), scene.m_pUIRoot) << "only the bosses flash";
    EXPECT_EQ(Boy->m_pNode->getParent(), scene.m_pUIRoot);
    EXPECT_EQ(scene.m_UICamera, 0);
}

TEST_F(HudScriptedTest, FinalBossEndWrapsAndDrawsHisLastWords)
{
    Paints.clear();
    hud().RenderFinalBossEnd();
    std::vector<PaintRecord> calls;
    for (const PaintRecord& r : Paints.Records)
        calls.push_back(r);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, PAINT_CALL_UPDATE_PAGE);
    EXPECT_EQ(calls[0].font, 0);
    EXPECT_EQ(calls[0].textId, 1079);
    EXPECT_EQ(calls[0].width, 200);
    EXPECT_EQ(calls[1].kind, PAINT_CALL_ANIMATION);
    EXPECT_EQ(calls[1].sprite, 11);
    EXPECT_EQ(calls[1].index, 8);
    EXPECT_EQ(calls[1].x, 180);
    EXPECT_EQ(calls[1].y, 110);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].kind, PAINT_CALL_PAGE);
    EXPECT_EQ(calls[2].font, 0);
    EXPECT_EQ(calls[2].textId, 1079);
    EXPECT_EQ(calls[2].x, 320);
    EXPECT_EQ(calls[2].y, 65);
    EXPECT_EQ(calls[2].width, 200);
    EXPECT_EQ(calls[2].anchor, 3);
}

// ---- After the cannon ------------------------------------------------------------------

TEST_F(HudScriptedTest, StarsRestartInTheirSixthWithASpeedFromTwoToThree)
{
    setRand(777);
    afterCanon(100, 100);
    for (int i = 0; i < HUD_STAR_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(hud().m_starPos[i], irr::core::vector2df(240, 160));
        const irr::core::vector2df d = hud().m_starDir[i];
        const float speed = d.getLength();
        EXPECT_GE(speed, 2.0f - 1e-4f);
        EXPECT_LE(speed, 3.0f + 1e-4f);
        float degrees = std::atan2(d.Y, d.X) * 180.0f / PI;
        if (degrees < 0)
            degrees += 360.0f;
        EXPECT_GE(degrees, (i % 6) * 60.0f - 1e-3f);
        EXPECT_LT(degrees, (i % 6 + 1) * 60.0f + 1e-3f);
        const int anim = hud().m_starAnims[i]->GetCurAnim();
        EXPECT_TRUE(anim == 2 || anim == 3) << anim;
    }
    // Star 7 lies in the second sixth.
    const irr::core::vector2df d7 = hud().m_starDir[7];
    const float a7 = std::atan2(d7.Y, d7.X) * 180.0f / PI;
    EXPECT_GE(a7, 60.0f - 1e-3f);
    EXPECT_LT(a7, 120.0f);

    // The same seed, the same burst; past 100 ms no restart.
    const irr::core::vector2df first = hud().m_starDir[7];
    setRand(777);
    afterCanon(50, 50);
    EXPECT_EQ(hud().m_starDir[7], first);
    afterCanon(101, 101);
    EXPECT_EQ(hud().m_starDir[7], first);
}

TEST_F(HudScriptedTest, StarsLeaveTheCentreOneEvery100MsAndGrowWithTheirDistance)
{
    setRand(31);
    afterCanon(100, 100);
    const irr::core::vector2df d0 = hud().m_starDir[0];
    const irr::core::vector2df d3 = hud().m_starDir[3];
    const irr::core::vector2df d9 = hud().m_starDir[9];

    // u = 1500: star i has s = (1000 - 100 i) / 200.
    afterCanon(600, 1500);
    const std::vector<PaintRecord> drawn = starPaints();
    ASSERT_EQ(drawn.size(), 6u) << "stars 0-5 are past s = 2";
    EXPECT_EQ(drawn[0].scaleX, 350);
    EXPECT_EQ(drawn[0].scaleY, 350);
    EXPECT_EQ(drawn[0].x, static_cast<int>(240 + 62.5f * d0.X));
    EXPECT_EQ(drawn[0].y, static_cast<int>(160 + 62.5f * d0.Y));
    EXPECT_EQ(drawn[0].flags, 20);
    EXPECT_EQ(drawn[3].scaleX, 245);
    EXPECT_EQ(drawn[3].x, static_cast<int>(240 + 2.5f * 3.5f * 3.5f * d3.X));
    // Star 9 (s = 0.5) has moved but is not drawn; star 10 (s = 0) stays.
    EXPECT_FLOAT_EQ(hud().m_starPos[9].X, 240 + 2.5f * 0.25f * d9.X);
    EXPECT_EQ(hud().m_starPos[10], irr::core::vector2df(240, 160));
    // A trail from where each drawn star was to where it is.
    const auto lines = Recorder.callsOf(irr::video::CRecordingVideoDriver::ECK_LINE_2D);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].Colors[0].color, 0x40C8C8C8u);
    EXPECT_EQ(lines[0].End2D, irr::core::position2d<irr::s32>(drawn[0].x, drawn[0].y));

    // 100 ms later one more star is out.
    afterCanon(700, 1600);
    EXPECT_EQ(starPaints().size(), 7u);
}

TEST_F(HudScriptedTest, FadesAndWhirl)
{
    giveWhirl();
    // Fading in: black with alpha t x 255 / 500.
    afterCanon(250, 250);
    EXPECT_EQ(fillAlphas(), (std::vector<int>{127}));
    EXPECT_FALSE(Whirl->isVisible());

    // Past 500: opaque black, the whirl at 7 times at u = 1000, then a black
    // that fades over 2000 ms: 255 - 1000 x 255 / 2000 (127 in integers) at
    // t = 1500.
    afterCanon(1500, 1000);
    EXPECT_EQ(fillAlphas(), (std::vector<int>{255, 128}));
    EXPECT_TRUE(Whirl->isVisible());
    EXPECT_EQ(Whirl->getScale(), irr::core::vector3df(7, 7, 7));
    EXPECT_EQ(Whirl->getParent(), Bench->scene().m_pUIRoot);
    EXPECT_EQ(Bench->scene().m_UICamera, 1);
    afterCanon(2600, 2000);
    EXPECT_EQ(fillAlphas(), (std::vector<int>{255, 0}));
}

TEST_F(HudScriptedTest, TheResultIsAskedForOnceTheFlyInIsDeepEnough)
{
    Boy->m_pNode = newNode();
    // d passes 60 at t = 7000 (f = 2500: 2500 x 5 / 200 = 62.5), but the
    // result waits for t above 8000; then it is asked for once.
    for (int t : {7000, 8000})
    {
        afterCanon(t, t);
        EXPECT_FALSE(hud().m_showResult) << t;
    }
    afterCanon(8033, 8033);
    EXPECT_TRUE(hud().m_showResult);
    hud().m_showResult = false;
    afterCanon(8066, 8066);
    EXPECT_FALSE(hud().m_showResult) << "once";
    EXPECT_EQ(Boy->m_pNode->getParent(), Bench->scene().m_pUIRoot);

    // A level restart allows it again.
    hud().Reset();
    afterCanon(8099, 8099);
    EXPECT_TRUE(hud().m_showResult);
}

// The fly-in depth far into the sequence stays finite (its integer form
// divides by zero once t passes 26 500).
TEST_F(HudScriptedTest, FlyInLongAfterTheResultDoesNotDivideByZero)
{
    Boy->m_pNode = newNode();
    for (int t : {26400, 26500, 26600, 40000})
    {
        afterCanon(t, t);
        const irr::core::vector3df p = Boy->m_pNode->getPosition();
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z)) << t;
    }
}

// ---- Cut-scene overlay -----------------------------------------------------------------

class HudTrailerTest : public HudScriptedTest
{
protected:
    void SetUp() override
    {
        HudScriptedTest::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        Boy->m_Motion = 33;
        level().m_bInCutScene = true;
    }
    void TearDown() override
    {
        level().m_bInCutScene = false;
        level().m_bDialogue = level().m_bFocus = level().m_bStars = false;
        level().m_bSkipRequest = false;
        level().m_pFocusActor = nullptr;
        Game->m_bCaptureRequest = false;
        HudScriptedTest::TearDown();
    }

    //! One RenderTrailer with the driver recording.
    void trailer()
    {
        if (!RealDriver)
            RealDriver = Game->m_pDriver;
        Game->m_pDriver = &Recorder;
        Recorder.clearRecords();
        Paints.clear();
        hud().RenderTrailer();
        Game->m_pDriver = RealDriver;
    }

    //! The fills of this frame as ARGB, in order.
    std::vector<uint32_t> fills()
    {
        std::vector<uint32_t> out;
        for (const auto& c : Recorder.callsOf(irr::video::CRecordingVideoDriver::ECK_IMAGE_2D))
            if (c.Texture == hud().m_pGrayTexture)
                out.push_back(c.Colors[0].color);
        return out;
    }

    //! The boss tiles drawn: their alphas.
    std::vector<int> tiles()
    {
        std::vector<int> out;
        for (const auto& c : Recorder.callsOf(irr::video::CRecordingVideoDriver::ECK_IMAGE_2D))
            if (c.Texture && c.Texture != hud().m_pGrayTexture)
                out.push_back(static_cast<int>(c.Colors[0].getAlpha()));
        return out;
    }

    //! A texture under the name of the world's boss picture, for the tiles.
    void giveBossPicture(const char* name)
    {
        Recorder.addTexture(irr::core::dimension2d<irr::s32>(64, 64), name, irr::video::ECF_A8R8G8B8);
    }
};

// The bubble's shares and points for one to three lines of 150 pixels, 20
// high a line, from (100, 200) toward (300, 100); bubble 4 keeps its marker
// on the left.
TEST_F(HudTrailerTest, BubbleLayoutByItsLines)
{
    struct Case
    {
        int lines, bubble;
        int pctW, pctH, textDy, markerX;
    };
    const Case cases[] = {
        {1, 7, 75, 50, 13, 250 + 200},
        {2, 7, 75, 66, 20, 250 + 200},
        {3, 8, 75, 100, 25, 250 + 200},
        {3, 4, 75, 100, 25, 250 - 35},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        const BubbleLayout b = HUD::LayoutBubble(c.lines, 150, 20 * c.lines, 100, 200, 300, 100, c.bubble);
        EXPECT_EQ(b.pctW, c.pctW);
        EXPECT_EQ(b.pctH, c.pctH);
        EXPECT_EQ(b.boxX, 100 + 200 * 75 / 100);
        EXPECT_EQ(b.boxY, static_cast<int>(200 - 100 * c.pctH / 100.0f));
        EXPECT_EQ(b.textX, b.boxX + 150 * 97 / 200);
        EXPECT_EQ(b.textY, b.boxY + c.textDy);
        EXPECT_EQ(b.markerX, c.markerX);
        EXPECT_EQ(b.markerY, b.boxY + 90);
    }
    // No line to show (odd data): the bubble alone at half size.
    const BubbleLayout none = HUD::LayoutBubble(0, 0, 0, 100, 200, 300, 100, 7);
    EXPECT_EQ(none.pctW, 50);
    EXPECT_EQ(none.pctH, 50);
}

TEST_F(HudTrailerTest, DialogueBubbleDrawsItsPageFromTheFirstLine)
{
    level().m_bDialogue = true;
    level().m_DialogueBox.m_fOffsetX = 100;
    level().m_DialogueBox.m_fOffsetY = 200;
    level().m_DialogueBox.m_nSpare = 7;
    level().m_DialogueText.m_fOffsetX = 300;
    level().m_DialogueText.m_fOffsetY = 100;
    level().m_DialogueText.m_nSpare = 12;
    level().m_nDialogueLines = 7;
    level().m_nDialogueLine = 6;
    trailer();
    std::vector<PaintRecord> pages = Paints.of(PAINT_CALL_PAGE_B);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].textId, 12);
    EXPECT_EQ(pages[0].firstLine, 6);
    EXPECT_EQ(pages[0].lineCount, 1) << "the last page holds one line";
    std::vector<PaintRecord> bubbles;
    for (const PaintRecord& r : Paints.of(PAINT_CALL_ANIMATION))
        if (r.sprite == 11)
            bubbles.push_back(r);
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0].index, 7);
    EXPECT_EQ(bubbles[0].x, 100);
    EXPECT_EQ(bubbles[0].y, 200);
    EXPECT_EQ(bubbles[0].scaleY, 50);

    // Past the last line (odd data): the bubble, no text.
    level().m_nDialogueLine = 9;
    trailer();
    EXPECT_TRUE(Paints.of(PAINT_CALL_PAGE_B).empty());
    EXPECT_FALSE(hud().m_isShown);
}

TEST_F(HudTrailerTest, BossCardByItsPhase)
{
    giveBossPicture("245_eater_2d.tga"); // level 2 lies in world 0
    level().m_bFocus = true;
    level().m_DialogueText.m_fOffsetY = 160;
    level().m_DialogueText.m_nSpare = 1040;
    struct Case
    {
        int D, f;
        uint32_t fill;
        int tileAlpha; //!< -1: no tiles
        int nameX;     //!< -1: no name
    };
    const Case cases[] = {
        {1250, 1000, 0x7D000000, -1, -1},  // e = 250
        {1700, 1000, 0xFF000000, -1, 390}, // e = 700
        {5000, 1300, 0xFF000000, 255, 240},
        {5000, 1800, 0xFFFF0000, 255, 240},
        {5000, 800, 0xFF000000, 150, 140},
        {5000, 300, 0x96000000, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.f);
        level().m_DialogueText.m_fOffsetX = static_cast<float>(c.D);
        level().m_nFocusTime = c.f;
        trailer();
        ASSERT_FALSE(fills().empty());
        EXPECT_EQ(fills()[0], c.fill);
        const std::vector<int> t = tiles();
        if (c.tileAlpha < 0)
            EXPECT_TRUE(t.empty());
        else
        {
            ASSERT_EQ(t.size(), 45u) << "five rows of nine";
            EXPECT_EQ(t[0], c.tileAlpha);
        }
        std::vector<Written> names;
        for (const Written& w : texts())
            if (w.id == 1040)
                names.push_back(w);
        if (c.nameX < 0)
            EXPECT_TRUE(names.empty());
        else
        {
            ASSERT_EQ(names.size(), 1u);
            EXPECT_EQ(names[0].x, c.nameX);
            EXPECT_EQ(names[0].y, 160);
            EXPECT_EQ(names[0].font, 2);
        }
    }
    // The card shows no letterbox: the only fills are the card's.
    EXPECT_EQ(fills().size(), 1u);
}

TEST_F(HudTrailerTest, ClosingStarsGrowAndStopGrowingAtTheEnd)
{
    level().m_bStars = true;
    struct Case
    {
        int s;
        int scale; //!< -1: not drawn
        uint32_t fill;
    };
    // 1000 / ((s - 3000) x 18 / -1000 + 145): 6 % at 3000, 1000 % at 11000,
    // held there a frame later.
    const Case cases[] = {{1000, -1, 0x7F000000}, {3000, 6, 0xFF000000}, {11000, 1000, 0xFF000000},
                          {11100, 1000, 0xFF000000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.s);
        level().m_nStarsTime = c.s;
        trailer();
        EXPECT_EQ(fills()[0], c.fill);
        std::vector<PaintRecord> closing;
        for (const PaintRecord& r : Paints.of(PAINT_CALL_FRAME))
            if (r.sprite == 59)
                closing.push_back(r);
        if (c.scale < 0)
            EXPECT_TRUE(closing.empty());
        else
        {
            ASSERT_EQ(closing.size(), 1u);
            EXPECT_EQ(closing[0].index, 6);
            EXPECT_EQ(closing[0].scaleX, c.scale);
            EXPECT_EQ(closing[0].x, 240);
            EXPECT_EQ(closing[0].y, 160);
        }
    }
}

TEST_F(HudTrailerTest, SkipButtonBlinksWhileSkippingAndHidesWhileCaptured)
{
    struct Case
    {
        bool skipping;
        int countDown;
        bool captured;
        int frame; //!< -1: not drawn
    };
    const Case cases[] = {{false, 0, false, 8}, {true, 200, false, 9}, {true, 100, false, 8}, {true, 200, true, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.countDown);
        level().m_bSkipRequest = c.skipping;
        level().m_nWaitTime = c.countDown;
        Game->m_bCaptureRequest = c.captured;
        trailer();
        std::vector<Painted> button;
        for (const Painted& p : frames(61))
            if (p.x == 3 && p.y == 3)
                button.push_back(p);
        bool label = false;
        for (const Written& w : texts())
            label = label || (w.id == 115 && w.x == 53 && w.y == 10);
        if (c.frame < 0)
        {
            EXPECT_TRUE(button.empty());
            EXPECT_FALSE(label);
        }
        else
        {
            ASSERT_EQ(button.size(), 1u);
            EXPECT_EQ(button[0].frame, c.frame);
            EXPECT_TRUE(label);
        }
    }
    // The letterbox outside the card.
    EXPECT_EQ(fills().size(), 2u);
}

TEST_F(HudTrailerTest, NothingOutsideACutScene)
{
    level().m_bInCutScene = false;
    hud().m_isShown = true;
    trailer();
    EXPECT_TRUE(Paints.Records.empty());
    EXPECT_TRUE(Recorder.Calls.empty());
    EXPECT_TRUE(hud().m_isShown);
}

// ---- Pixels ---------------------------------------------------------------------------

class HudScriptedPixelTest : public HudPixelTest
{
};

TEST_F(HudScriptedPixelTest, BossEndIsWhiteOrBlackByTheGameClock)
{
    _is_boss_dead = true;
    Game->m_nGameClock = 160;
    EXPECT_EQ(rowsOf(frame(), 255, 255, 255), range(0, 319));
    Game->m_nGameClock = 149;
    EXPECT_EQ(rowsOf(frame(), 0, 0, 0), range(0, 319));
}
} // namespace
