// The bench's models: the player kit's files load through the model road
// by type id with their box, named nodes, scope bone and clips, and their
// clips run on the frame clock; damaged model files give what the model
// road gives for them.

#include <gtest/gtest.h>

#include "CMainGame.h"
#include "ISceneNode.h"
#include "ITimelineController.h"
#include "LevelContext.h"
#include "Scene3d.h"
#include "SceneExpect.h"
#include "os.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;
using velmora::testing::LevelContext;
using velmora::testing::expectVector;

namespace
{

formats::LevelFiles kitFiles(const formats::PlayerKit& kit = formats::PlayerKit())
{
    formats::LevelFiles files(0);
    files.models = kit.models(velmora::testing::gameModelNames());
    return files;
}

void countEnd(irr::scene::ITimelineController*, void* user)
{
    ++*static_cast<int*>(user);
}

} // namespace

TEST(BenchModel, KitHeroLoadsByTypeZeroWithItsNodes)
{
    LevelContext bench(kitFiles());
    ASSERT_TRUE(bench.ok());
    LevelContext::Model hero = bench.loadModel(0);
    ASSERT_NE(hero.root, nullptr);
    ASSERT_NE(hero.mesh, nullptr);
    ASSERT_NE(hero.timeline, nullptr);
    EXPECT_EQ(hero.root->getParent(), bench.scene().m_pLevelRoot);
    expectVector(hero.root->getScale(), 1.2f, 1.2f, 1.2f, 1e-5f);
    // The mesh is the skinned figure, standing on the model's bottom as tall
    // as the kit's box (1.2, scaled with the model), turned to the side with
    // its arms along y, its backs one figure unit (1.2 / 25, scaled) behind
    // its faces; the box mesh is hidden under "bbox".
    ISceneNode* figure = hero.root->getSceneNodeFromName("figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(hero.mesh->getParent(), figure);
    const irr::core::aabbox3df shown = hero.mesh->getTransformedBoundingBox();
    expectVector(shown.MinEdge, 0.0f, -0.3456f, 0.0f, 1e-5f);
    expectVector(shown.MaxEdge, 0.0576f, 0.3456f, 1.44f, 1e-5f);
    ISceneNode* head = hero.root->getSceneNodeFromScopeID("head");
    ASSERT_NE(head, nullptr);
    expectVector(head->getAbsolutePosition(), 0.0f, 0.0f, 1.2096f, 1e-5f);
    ISceneNode* bbox = hero.root->getSceneNodeFromName("bbox");
    ASSERT_NE(bbox, nullptr);
    EXPECT_FALSE(bbox->isVisible());
    ISceneNode* boxMesh = bbox->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
    ASSERT_NE(boxMesh, nullptr);
    expectVector(boxMesh->getBoundingBox().MaxEdge, 0.3f, 0.3f, 1.0f, 1e-5f);
    // Named nodes where the kit puts them, scaled with the model.
    ISceneNode* bone12 = hero.root->getSceneNodeFromName("Bone12");
    ASSERT_NE(bone12, nullptr);
    expectVector(bone12->getAbsolutePosition(), 0.0f, 0.24f, 1.32f, 1e-5f);
    ASSERT_NE(hero.root->getSceneNodeFromName("dick"), nullptr);
    ASSERT_NE(hero.root->getSceneNodeFromName("dick_l"), nullptr);
    EXPECT_EQ(hero.root->getSceneNodeFromName("Box01"), nullptr) << "only the snowball has its halves";
    ISceneNode* bone1 = hero.root->getSceneNodeFromScopeID("Bone1");
    ASSERT_NE(bone1, nullptr);
    expectVector(bone1->getAbsolutePosition(), 0.0f, 0.0f, 0.72f, 1e-5f);

    // The snowball's halves.
    LevelContext::Model ball = bench.loadModel(84);
    ASSERT_NE(ball.root, nullptr);
    EXPECT_NE(ball.root->getSceneNodeFromName("Box01"), nullptr);
    EXPECT_NE(ball.root->getSceneNodeFromName("Object01"), nullptr);
}

// The hero's figure moves in every clip: half way through "run" its left
// arm is raised to the side, the forearm's joint level with the shoulder.
TEST(BenchModel, KitHeroFigureSwingsItsArms)
{
    LevelContext bench(kitFiles());
    ASSERT_TRUE(bench.ok());
    LevelContext::Model hero = bench.loadModel(0);
    ASSERT_NE(hero.timeline, nullptr);
    ISceneNode* forearm = hero.root->getSceneNodeFromScopeID("forearm_l");
    ASSERT_NE(forearm, nullptr);
    // Hanging: 4 figure units (0.2304) below the shoulder at y 0.288, z 1.152.
    expectVector(forearm->getAbsolutePosition(), 0.0f, 0.288f, 0.9216f, 1e-5f);
    ASSERT_GE(hero.timeline->setClip("run"), 0);
    bench.frame(500);
    expectVector(forearm->getAbsolutePosition(), 0.0f, 0.5184f, 1.152f, 1e-4f);
}

// Every kit model has every clip the player starts, one after the other at
// the default length unless a length was given.
TEST(BenchModel, KitClipsHaveTheirLengths)
{
    formats::PlayerKit kit;
    kit.clipLength = 500;
    kit.lengths["jump_roll"] = 400;
    kit.lengths["hurt"] = 1200;
    LevelContext bench(kitFiles(kit));
    ASSERT_TRUE(bench.ok());
    for (int type : formats::PlayerKit::types())
    {
        LevelContext::Model m = bench.loadModel(type);
        ASSERT_NE(m.timeline, nullptr) << type;
        ASSERT_EQ(m.timeline->getClipCount(), static_cast<int>(formats::PlayerKit::clipNames().size())) << type;
        int start = 0;
        for (const std::string& name : formats::PlayerKit::clipNames())
        {
            const int i = m.timeline->getClipIndex(name.c_str());
            ASSERT_GE(i, 0) << name;
            const int length = name == "jump_roll" ? 400 : name == "hurt" ? 1200 : 500;
            EXPECT_EQ(m.timeline->getClipStart(i), start) << name;
            EXPECT_EQ(m.timeline->getClipLength(i), length) << name;
            start += length;
        }
    }
}

// "jump_roll" played once calls the end callback once, in the first frame
// past the clip's length, and then holds.
TEST(BenchModel, ClipEndsOnceOnTheFrameClock)
{
    formats::PlayerKit kit;
    kit.lengths["jump_roll"] = 400;
    LevelContext bench(kitFiles(kit));
    ASSERT_TRUE(bench.ok());
    LevelContext::Model hero = bench.loadModel(0);
    ASSERT_NE(hero.timeline, nullptr);
    irr::scene::ITimelineController* t = hero.timeline;
    ASSERT_GE(t->setClip("jump_roll"), 0);
    t->setLoop(false);
    int ends = 0;
    t->Callback = &countEnd;
    t->CallbackUserData = &ends;
    const int start = t->getCurrentClipStart();

    bench.frames(12); // 396 ms
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(t->CurrentTime, start + 396, 1);
    bench.frame(); // 429 ms
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(t->CurrentTime, t->getCurrentClipEnd());
    bench.frames(20);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(t->CurrentTime, start + 400);
}

// The frame clock moves the game clock, the frame stamp, the frame time,
// the game clock sum and the engine clock together.
TEST(BenchModel, FrameClockMovesEveryClock)
{
    LevelContext::Options options;
    options.startMs = 5000;
    LevelContext bench(options);
    ASSERT_TRUE(bench.ok());
    CMainGame& g = bench.game();
    EXPECT_EQ(bench.now(), 5000u);
    EXPECT_EQ(irr::os::Timer::getTime(), 0u);
    bench.frame(20);
    bench.frame(33);
    EXPECT_EQ(bench.frameIndex(), 2);
    EXPECT_EQ(bench.now(), 5053u);
    EXPECT_EQ(GetCurrentTimeMiliseconds(), 5053u);
    EXPECT_EQ(g.m_nFrameTimeStamp, 5053);
    EXPECT_EQ(g.m_nFrameTime, 33u);
    EXPECT_EQ(g.m_nGameClock, 53);
    EXPECT_EQ(irr::os::Timer::getTime(), 53u);
}

// A model the level asks for and the data lacks gives null outputs; a
// model without a mesh node gives no mesh; a clip ending before its start
// is in the file as written.
TEST(BenchModel, DamagedModels)
{
    formats::LevelFiles files = kitFiles();
    files.model("hero_fat")->missing = true;
    formats::ModelSpec hollow("box");
    hollow.noMesh = true;
    hollow.clip("idle", 300);
    files.models.push_back(hollow);
    formats::ModelSpec backwards("diamond");
    backwards.clip("idle", 300).clipAt("broken", 900, 600);
    files.models.push_back(backwards);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());

    LevelContext::Model fat = bench.loadModel(48);
    EXPECT_EQ(fat.root, nullptr);
    EXPECT_EQ(fat.mesh, nullptr);
    EXPECT_EQ(fat.timeline, nullptr);

    LevelContext::Model box = bench.loadModel(2);
    ASSERT_NE(box.root, nullptr);
    EXPECT_EQ(box.mesh, nullptr);
    EXPECT_EQ(box.root->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH), nullptr);
    EXPECT_EQ(box.root->getSceneNodeFromName("bbox"), nullptr);

    LevelContext::Model diamond = bench.loadModel(1);
    ASSERT_NE(diamond.root, nullptr);
    ASSERT_NE(diamond.timeline, nullptr);
    const int broken = diamond.timeline->getClipIndex("broken");
    ASSERT_GE(broken, 0);
    EXPECT_EQ(diamond.timeline->getClipStart(broken), 900);
    EXPECT_EQ(diamond.timeline->getClipEnd(broken), 600);
    // The frames run over whatever the model road built.
    bench.frames(3);
}
