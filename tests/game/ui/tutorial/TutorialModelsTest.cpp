// The tutorial's models: drawn over the page in the interface pass on GL
// ES, kept across frames, and let go whole (model and root) whichever of
// the tutorial and the scene goes first.

#include "TutorialFixture.h"

#include "HeadlessGL.h"

using namespace velmora::testing;
using irr::scene::ISceneNode;

namespace
{
//! The help page's first jump drawn twice as the game draws a frame (the
//! page layer, then the interface pass); the pixels of the second frame
//! (the interface camera's view is brought up to date when it draws).
RGBAPixels drawJumpFrame(Tutorial& t, Scene3d& scene)
{
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    RGBAPixels px;
    for (int frame = 0; frame < 2; ++frame)
    {
        clearColourBuffer();
        EXPECT_TRUE(driver->beginScene(true, true, irr::video::SColor(0xFF000000)));
        driver->beginScene2D(true);
        t.Render();
        driver->endScene2D();
        scene.DrawUIMeshs(false);
        px = readPixelsRGBA();
        driver->endScene();
    }
    return px;
}

//! Logical (x, y) of the landscape screen is window pixel (319 - y, x).
std::array<unsigned char, 4> at(const RGBAPixels& px, int x, int y)
{
    return px.at(319 - y, x);
}
} // namespace

// The page and the book are drawn on the 2-D layer, the hero's model over
// them in the interface pass with its own colour.
TEST_F(TutorialTest, HeroDrawnOverThePageOnGL)
{
    Tutorial& t = openOn(1);
    // Unlit, the model shows its own colour.
    unlit(t.m_nodes[0]);
    const RGBAPixels px = drawJumpFrame(t, scene());
    EXPECT_TRUE(nearColour(at(px, 146, 3), 0xE0, 0xC0, 0x20));   // the page's corner
    EXPECT_TRUE(nearColour(at(px, 144, 3), 0, 0, 0));            // left of it
    EXPECT_TRUE(nearColour(at(px, 116, 121), 0x20, 0x50, 0xC0)); // the book
    int heroPixels = 0;
    for (size_t i = 0; i + 3 < px.bytes.size(); i += 4)
        if (nearColour({px.bytes[i], px.bytes[i + 1], px.bytes[i + 2], px.bytes[i + 3]}, k_heroRgb[0], k_heroRgb[1],
                       k_heroRgb[2]))
            ++heroPixels;
    EXPECT_GT(heroPixels, 200) << "the hero's box is drawn";
    expectAt(0, 320, 102);
    EXPECT_EQ(t.m_nodes[0]->getParent(), nullptr) << "the pass let go of the hero";
}

// Where the hero shows: placed under logical (320, 102), his feet, he
// stands on that point of the landscape screen (the interface camera's
// picture is turned to it as the screen is).
TEST_F(TutorialTest, HeroShowsUnderItsScreenPointOnGL)
{
    Tutorial& t = openOn(1);
    // Unlit, the model shows its own colour.
    unlit(t.m_nodes[0]);
    const RGBAPixels px = drawJumpFrame(t, scene());
    // His body over the point and left and right of it; nothing above his
    // head, below his feet or beyond his sides.
    const struct
    {
        int x, y;
        bool hero;
    } looks[] = {{320, 96, true},   {305, 96, true},  {335, 96, true}, {320, 30, false},
                 {320, 115, false}, {285, 96, false}, {355, 96, false}};
    for (const auto& look : looks)
    {
        const auto p = at(px, look.x, look.y);
        EXPECT_TRUE(look.hero ? nearColour(p, k_heroRgb[0], k_heroRgb[1], k_heroRgb[2]) : nearColour(p, 0, 0, 0))
            << look.x << "," << look.y << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

// Frames after the first still find the models: the interface pass lets
// go of them, the tutorial holds them. Deleting the tutorial takes the
// models' roots (with their clocks) along.
TEST_F(TutorialTest, ModelsLiveAcrossFramesAndGoWithTheirRoots)
{
    Tutorial& t = openOn(11, false, 8, MENU_CATEGORY_IN_GAME);
    std::vector<irr::scene::ITimelineController*> clocks;
    for (int model : {2, 10, 15})
    {
        clocks.push_back(t.m_timelines[model]);
        clocks.back()->grab();
    }
    for (int frame = 0; frame < 3; ++frame)
    {
        t.Render();
        EXPECT_EQ(queuedUIMeshes(scene()).size(), 7u);
        scene().DrawUIMeshs(false);
        for (int model : {2, 10, 11, 12, 13, 14, 15})
        {
            ASSERT_NE(t.m_nodes[model], nullptr);
            EXPECT_EQ(t.m_nodes[model]->getParent(), nullptr);
            EXPECT_EQ(t.m_nodes[model]->getReferenceCount(), 1);
        }
    }
    Book.reset();
    for (irr::scene::ITimelineController* clock : clocks)
    {
        EXPECT_EQ(clock->getReferenceCount(), 1) << "the root and its animator are gone";
        clock->drop();
    }
}

// The level's scene may be cleared before or after the tutorial goes,
// with the models queued for the interface pass or not.
TEST_F(TutorialTest, SceneAndTutorialGoInEitherOrder)
{
    for (bool sceneFirst : {true, false})
        for (bool queued : {true, false})
        {
            SCOPED_TRACE(::testing::Message() << "scene first " << sceneFirst << ", queued " << queued);
            Tutorial& t = openOn(2, false, 0, MENU_CATEGORY_IN_GAME);
            t.Render();
            if (!queued)
                scene().DrawUIMeshs(false);
            if (sceneFirst)
            {
                scene().ClearScene();
                for (int model : {0, 3})
                {
                    EXPECT_EQ(t.m_nodes[model]->getParent(), nullptr);
                    EXPECT_EQ(t.m_nodes[model]->getReferenceCount(), 1);
                }
                Book.reset();
            }
            else
            {
                Book.reset();
                EXPECT_TRUE(queuedUIMeshes(scene()).empty());
                scene().DrawUIMeshs(false);
                scene().ClearScene();
            }
        }
}
