// The actor base on writer-made models in a bench level: the model box, the
// root node's place and turn, the box that follows "Bone1", visibility,
// clips on the model's real timeline, sprite animations, mesh materials and
// collision, paths, and an actor whose model is missing.

#include "ActorKit.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CSpriteSceneNode.h"
#include "ASprite.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "ITimelineController.h"
#include "ITriangleSelector.h"
#include "LevelContext.h"
#include "SMaterial.h"
#include "SceneExpect.h"
#include "SpriteBankWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using irr::core::aabbox3df;
using irr::core::vector3df;
using velmora::testing::LevelContext;
using velmora::testing::RecordingActor;
using velmora::testing::expectBox;
using velmora::testing::expectVector;
using velmora::testing::makeActor;
using velmora::testing::showActor;

const int k_static = formats::wp::WP_STATIC_OBJECT;

//! The model file of a type, named as the game names it.
formats::ModelSpec modelOf(int type)
{
    return formats::ModelSpec(velmora::testing::gameModelNames()(type));
}

//! A bench level whose one model is the kit's box of type 20.
formats::LevelFiles plainLevel()
{
    formats::LevelFiles files(0);
    files.models.push_back(modelOf(20));
    return files;
}

// Type 20 loads at scale 1.2; its "bbox" node's mesh, not the body, is the
// model box, taken while the root stands at the origin.
TEST(ActorModel, TheModelBoxIsTheBBoxMeshOrElseTheMeshWithTheLoadScale)
{
    formats::LevelFiles files(0);
    formats::ModelSpec withBox = modelOf(20);
    withBox.withBBox({-0.5f, -0.25f, 0.0f}, {0.5f, 0.25f, 2.0f});
    files.models.push_back(withBox);
    files.models.push_back(modelOf(21)); // the kit's body box alone
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());

    CDynamicObject* boxed = makeActor<CDynamicObject>(bench, 20, k_static, {10, 20, 30});
    CDynamicObject* plain = makeActor<CDynamicObject>(bench, 21, k_static, {10, 20, 30});
    ASSERT_NE(boxed->m_pMeshNode, nullptr);
    expectBox(boxed->m_ModelBox, {-0.6f, -0.3f, 0.0f}, {0.6f, 0.3f, 2.4f});
    expectBox(plain->m_ModelBox, {-0.48f, -0.48f, 0.0f}, {0.48f, 0.48f, 1.44f});
    EXPECT_EQ(0, boxed->m_BoxMode);
    // Made facing (0, 1, 0): a half turn, which keeps the box; at the spawn point.
    expectBox(boxed->m_Box, {9.4f, 19.7f, 30.0f}, {10.6f, 20.3f, 32.4f});
    expectVector(boxed->m_BoxSize, 1.2f, 0.6f, 2.4f);
    expectVector(boxed->m_SpawnPos, 10, 20, 30);
}

// Update places and turns the root node; the world box is where the
// engine draws the model, and a long model's box turns with it in mode 0
// only.
TEST(ActorModel, UpdatePlacesTheRootAndTheBoxTurnsWithTheModel)
{
    formats::LevelFiles files(0);
    formats::ModelSpec longModel = modelOf(20);
    longModel.boxLo = {-2.0f, -0.25f, 0.0f};
    longModel.boxHi = {2.0f, 0.25f, 1.0f};
    files.models.push_back(longModel);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());

    CDynamicObject* a = makeActor<CDynamicObject>(bench, 20, k_static, {0, 0, 0});
    ASSERT_NE(a->m_pNode, nullptr);
    expectBox(a->m_Box, {-2.4f, -0.3f, 0.0f}, {2.4f, 0.3f, 1.2f});

    a->m_Pos = vector3df(3, 4, 5);
    a->m_FaceDir = vector3df(1, 0, 0);
    a->Update(33);
    expectVector(a->m_pNode->getPosition(), 3, 4, 5);
    EXPECT_TRUE(a->m_pNode->getRotation().equals(a->m_Rotation));
    expectBox(a->m_Box, {2.7f, 1.6f, 5.0f}, {3.3f, 6.4f, 6.2f});
    // The engine's own transformed box of the mesh agrees.
    a->m_pNode->updateAbsolutePosition(true);
    expectBox(a->m_pMeshNode->getTransformedBoundingBox(), a->m_Box.MinEdge, a->m_Box.MaxEdge);

    a->m_BoxMode = 2;
    a->Update(33);
    expectBox(a->m_Box, {0.6f, 3.7f, 5.0f}, {5.4f, 4.3f, 6.2f});
}

// The mob of type 17 keeps its box on its "Bone1" node: where the node is,
// turned as the node is (here not at all), while the actor faces x.
TEST(ActorModel, ModeOneFollowsTheBoneOfAnAnimatedModel)
{
    formats::LevelFiles files(0);
    formats::ModelSpec mob = modelOf(17);
    mob.boxLo = {-1.0f, -0.25f, 0.0f};
    mob.boxHi = {1.0f, 0.25f, 1.0f};
    mob.bonePos = {0.0f, 0.0f, 0.5f};
    mob.clip("walk", 600);
    files.models.push_back(mob);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());

    CDynamicObject* a = makeActor<CDynamicObject>(bench, 17, formats::wp::WP_MOB, {5, 0, 0});
    ASSERT_NE(a->m_pTimeline, nullptr);
    EXPECT_EQ(1, a->m_BoxMode);
    showActor(bench.scene(), a);
    a->m_FaceDir = vector3df(1, 0, 0);
    a->Update(33);
    bench.frame(); // the scene places the bone below the moved root
    a->UpdateBBox();
    // Scale 1.56: the bone at height 0.78; the model box not turned.
    expectBox(a->m_Box, {5 - 1.56f, -0.39f, 0.78f}, {5 + 1.56f, 0.39f, 0.78f + 1.56f});

    a->m_BoxMode = 0;
    a->UpdateBBox();
    expectBox(a->m_Box, {5 - 0.39f, -1.56f, 0.0f}, {5 + 0.39f, 1.56f, 1.56f});
}

TEST(ActorModel, ReInitLeavesAHiddenActorHiddenAndAppearingIsNotSeeing)
{
    LevelContext bench(plainLevel());
    ASSERT_TRUE(bench.ok());
    CDynamicObject* a = makeActor<CDynamicObject>(bench, 20, k_static, {1, 2, 3});
    ASSERT_NE(a->m_pNode, nullptr);

    a->SetAppear(true);
    a->m_Pos = vector3df(7, 7, 7);
    a->m_Speed = vector3df(0, 0, -5);
    a->m_ExtSpeed = vector3df(2, 0, 0);
    a->m_State = 3;
    a->SetAppear(false);
    a->ReInit();
    expectVector(a->m_Pos, 1, 2, 3);
    expectVector(a->m_Speed, 0, 0, 0);
    expectVector(a->m_ExtSpeed, 0, 0, 0);
    EXPECT_EQ(0, a->m_State);
    EXPECT_FALSE(a->m_pNode->isVisible());
    EXPECT_FALSE(a->m_bVisible);

    a->SetVisible(true);
    EXPECT_TRUE(a->m_pNode->isVisible());
    EXPECT_FALSE(a->m_bActive) << "seen, but no collision candidate";
    EXPECT_FALSE(a->m_bVisible);
}

//! A bench level with one clip model of type 20 in the scene; the actor's
//! update runs in every frame before the scene advances the clips.
class ActorClips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formats::LevelFiles files(0);
        formats::ModelSpec m = modelOf(20);
        m.clip("attack", 400).clip("idle", 600).clip("run", 500).clipAt("pose", 2000, 3000);
        files.models.push_back(m);
        Bench.reset(new LevelContext(files));
        ASSERT_TRUE(Bench->ok());
        A = makeActor<CDynamicObject>(*Bench, 20, k_static, {0, 0, 0});
        ASSERT_NE(A->m_pTimeline, nullptr);
        showActor(Bench->scene(), A);
        Bench->onUpdate = [this](unsigned int dt) { A->Update(dt); };
    }

    //! Frames until pred holds after one (at most limit); the frames run.
    template <class Pred>
    int framesUntil(Pred pred, int limit = 100)
    {
        for (int n = 1; n <= limit; ++n)
        {
            Bench->frame();
            if (pred())
                return n;
        }
        return -1;
    }

    std::string clip() const { return A->GetCurAnimName(); }

    std::unique_ptr<LevelContext> Bench;
    CDynamicObject* A = nullptr;
};

TEST_F(ActorClips, AQueuedClipStartsTheFrameAfterAOnceClipEnds)
{
    A->StartAnim("attack", false);
    A->SetNextAnim("idle", true);
    EXPECT_FALSE(A->m_pTimeline->getLoop());
    const int ended = framesUntil([this] { return A->IsCurAnimFinished(); });
    EXPECT_GE(ended * 33, 400);
    EXPECT_LT((ended - 1) * 33, 400 + 33);
    EXPECT_EQ("attack", clip()) << "still the ended clip in its last frame";
    EXPECT_TRUE(A->m_bAnimEnded);

    Bench->frame();
    EXPECT_EQ("idle", clip());
    EXPECT_FALSE(A->IsCurAnimFinished());
    EXPECT_TRUE(A->m_bAnimLoop);
    EXPECT_TRUE(A->GetCurAnimLoop());
    EXPECT_EQ(A->m_pTimeline->getClipIndex("idle"), A->m_pTimeline->getCurrentClipIndex());
    EXPECT_EQ(0u, A->m_NextAnimName.size());

    // It loops: never finished, however long it runs.
    Bench->frames(40);
    EXPECT_EQ("idle", clip());
    EXPECT_FALSE(A->IsCurAnimFinished());
}

TEST_F(ActorClips, AfterALoopingClipTheQueueWaitsUntilTheLoopIsTurnedOff)
{
    A->StartAnim("run", true);
    A->SetNextAnim("idle", false);
    EXPECT_TRUE(A->m_bAnimLoop) << "the clip still counts as looping";
    EXPECT_FALSE(A->GetCurAnimLoop()) << "but its timeline stops at the end";

    bool endedSeen = false;
    for (int i = 0; i < 30; ++i) // 990 ms: past the 500 ms clip
    {
        Bench->frame();
        endedSeen = endedSeen || A->m_bAnimEnded;
    }
    EXPECT_TRUE(endedSeen);
    EXPECT_EQ("run", clip());
    EXPECT_FALSE(A->IsCurAnimFinished());

    // Turned off before the end, the clip finishes and the queue follows.
    A->StartAnim("run", true);
    A->SetNextAnim("idle", false);
    Bench->frames(5);
    A->SetCurAnimLoop(false);
    EXPECT_FALSE(A->m_bAnimLoop);
    const int n = framesUntil([this] { return clip() == "idle"; });
    EXPECT_GT(n, 0);
    EXPECT_GE((5 + n - 1) * 33, 500) << "not before the clip's end";
    EXPECT_FALSE(A->m_bAnimLoop);
}

TEST_F(ActorClips, FramesCountThirtyASecondFromTheClipsStart)
{
    A->StartAnim("pose", false);
    A->SetCurFrame(15);
    EXPECT_EQ(2500, A->m_pTimeline->CurrentTime);
    EXPECT_FLOAT_EQ(15.0f, A->GetCurFrame());
    A->SetCurFrame(0.5f);
    EXPECT_EQ(2016, A->m_pTimeline->CurrentTime);
}

TEST_F(ActorClips, AnUnknownClipNameIsStoredAndTheTimelineStays)
{
    A->StartAnim("run", false);
    Bench->frames(3);
    const int index = A->m_pTimeline->getCurrentClipIndex();
    const int time = A->m_pTimeline->CurrentTime;
    A->SetNextAnim("idle", true);
    A->StartAnim("no_such_clip", true);
    EXPECT_EQ("no_such_clip", clip());
    EXPECT_TRUE(A->m_bAnimLoop);
    EXPECT_EQ(0u, A->m_NextAnimName.size()) << "the queue is dropped";
    EXPECT_EQ(index, A->m_pTimeline->getCurrentClipIndex());
    EXPECT_EQ(time, A->m_pTimeline->CurrentTime);
    EXPECT_TRUE(A->GetCurAnimLoop());
}

// Sprite actors play numbered animations of their sprite node; mesh actors
// ignore the numbered form, and sprite actors the named one.
TEST(ActorModel, SpriteActorsTakeNumberedAnimations)
{
    LevelContext bench(plainLevel());
    ASSERT_TRUE(bench.ok());
    std::vector<formats::Bytes> banks;
    for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
    {
        formats::SpriteBank b;
        b.modules = {{0, 0, 4, 4}};
        formats::SpriteAFrame f;
        f.frame = static_cast<uint8_t>(b.addFrame({formats::SpriteFModule()}, 0, 0, 4, 4));
        for (int anim = 0; anim < 3; ++anim)
            b.addAnim({f, f});
        banks.push_back(formats::buildSpriteBank(b));
    }
    ASSERT_TRUE(formats::writeSpriteLibrary(bench.folder() + "/spriteslib.bar", banks));

    CDynamicObject* sprite = makeActor<CDynamicObject>(bench, 4098, formats::wp::WP_ITEM, {0, 0, 0});
    CSpriteSceneNode* node = dynamic_cast<CSpriteSceneNode*>(sprite->m_pNode);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(nullptr, sprite->m_pTimeline);
    sprite->m_bAnimFinished = true;
    sprite->StartAnim(2, true);
    EXPECT_EQ(2, node->getInstance()->GetCurAnim());
    EXPECT_TRUE(sprite->m_bAnimLoop);
    EXPECT_FALSE(sprite->IsCurAnimFinished());
    sprite->StartAnim("idle", false);
    EXPECT_STREQ("", sprite->GetCurAnimName());
    EXPECT_TRUE(sprite->m_bAnimLoop);

    // Played once, the sprite's end is the actor's end.
    sprite->StartAnim(1, false);
    showActor(bench.scene(), sprite);
    bench.onUpdate = [sprite](unsigned int dt) { sprite->Update(dt); };
    bench.frames(8);
    EXPECT_TRUE(node->IsAnimEnd());
    EXPECT_TRUE(sprite->IsCurAnimFinished());

    CDynamicObject* mesh = makeActor<CDynamicObject>(bench, 20, k_static, {0, 0, 0});
    mesh->StartAnim(2, true);
    EXPECT_FALSE(mesh->m_bAnimLoop);
}

TEST(ActorModel, MeshColourTextureAndCollisionGoToTheMeshNode)
{
    LevelContext bench(plainLevel());
    ASSERT_TRUE(bench.ok());
    CDynamicObject* a = makeActor<CDynamicObject>(bench, 20, k_static, {0, 0, 0});
    ASSERT_NE(a->m_pMeshNode, nullptr);

    const irr::video::SColor blink(255, 250, 20, 10);
    a->SetMeshColor(blink);
    const irr::video::SMaterial& m = a->m_pMeshNode->getMaterial(0);
    EXPECT_EQ(blink, m.Ambient);
    EXPECT_EQ(blink, m.Diffuse);
    EXPECT_EQ(blink, m.Emissive);

    ASSERT_TRUE(formats::saveBytes(bench.folder() + "/hit.tga", formats::writeTga32(2, 2, {0xFFFF0000u, 0xFF0000FFu,
                                                                                            0xFFFF0000u, 0xFF0000FFu})));
    irr::video::ITexture* texture = bench.scene().m_pDriver->getTexture("hit.tga");
    ASSERT_NE(texture, nullptr);
    irr::video::ITexture* before = a->m_pMeshNode->getMaterial(0).TextureLayer[0].Texture;
    EXPECT_EQ(before, a->SetMeshTexture(texture));
    EXPECT_EQ(texture, a->m_pMeshNode->getMaterial(0).TextureLayer[0].Texture);
    EXPECT_EQ(texture, a->SetMeshTexture(before));

    ASSERT_NE(a->GetMesh(), nullptr);
    a->SetMeshCollision(true);
    EXPECT_TRUE(a->m_bMeshCollision);
    ASSERT_NE(a->m_pSelector, nullptr);
    EXPECT_EQ(12, a->m_pSelector->getTriangleCount()) << "the box mesh's triangles";
    irr::scene::ITriangleSelector* first = a->m_pSelector;
    a->SetMeshCollision(false);
    EXPECT_FALSE(a->m_bMeshCollision);
    EXPECT_EQ(first, a->m_pSelector) << "switching off keeps the selector";
}

// A walk along a written chain through the base's path operations, and
// back to its first segment on restart.
TEST(ActorModel, AnActorWalksItsWrittenPathAndRestartsAtItsStart)
{
    formats::LevelFiles files = plainLevel();
    const int first = files.level.chain(formats::wp::WP_PLATFORM, {{0, 0, 0}, {0, 4, 0}});
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());
    ASSERT_EQ(0, bench.loadResource());
    WAYPOINT* wp = &bench.resource().m_pWaypoints[first];
    CDynamicObject* a = makeActor<CDynamicObject>(bench, 20, formats::wp::WP_PLATFORM, wp->pos, wp->id);
    a->InitializePathList(wp, &bench.resource(), false);
    ASSERT_EQ(2u, a->m_PathList.size()) << "there and back";
    a->SetSpeed(2.0f);
    a->m_Step = 0.5f;
    for (int i = 0; i < 3; ++i)
        a->UpdatePos(500);
    expectVector(a->m_Pos, 0, 2, 0);

    a->ReInit();
    EXPECT_TRUE(a->m_CurPath == a->m_PathList.begin());
    EXPECT_EQ(0.0f, a->m_PathPos);
    EXPECT_TRUE(a->m_bPathForward);
    expectVector(a->m_Pos, 0, 0, 0);
}

// Without its model file an actor runs as a bare box: it updates, turns,
// moves, answers box queries and ignores what needs its nodes.
TEST(ActorModel, AnActorWhoseModelIsMissingRunsAsABareBox)
{
    formats::LevelFiles files(0);
    formats::ModelSpec missing = modelOf(17);
    missing.missing = true;
    missing.clip("walk", 300);
    files.models.push_back(missing);
    formats::ModelSpec hollow = modelOf(20);
    hollow.noMesh = true;
    files.models.push_back(hollow);
    LevelContext bench(files);
    ASSERT_TRUE(bench.ok());

    for (int type : {17, 20})
    {
        SCOPED_TRACE(type);
        RecordingActor* a = makeActor<RecordingActor>(bench, type, formats::wp::WP_MOB, {1, 1, 0});
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(nullptr, a->m_pMeshNode);
        EXPECT_EQ(nullptr, a->m_pTimeline);
        expectBox(a->m_ModelBox, {-1, -1, -1}, {1, 1, 1});
        a->m_FaceDir = vector3df(-1, 0, 0);
        a->SendMsg(MSG_TOUCH, a->m_ActorUid, nullptr);
        a->SetManualMoveState({1, 1, 0}, {1, 3, 0}, 100, 0, -1, false);
        for (int i = 0; i < 4; ++i)
        {
            a->UpdateManualMove(33);
            a->Update(33);
        }
        expectVector(a->m_Pos, 1, 3, 0);
        EXPECT_EQ(std::vector<int>{MSG_TOUCH}, a->ids());
        expectBox(a->GetBox(), {0, 2, -1}, {2, 4, 1});
        const vector3df at(0, 0, 0);
        expectBox(a->GetBox(&at), {-1, -1, -1}, {1, 1, 1});
        a->InitBBox();
        a->UpdatePos(33);
        a->SetAppear(true);
        a->SetVisible(false);
        a->SetMeshColor(irr::video::SColor(255, 1, 2, 3));
        EXPECT_EQ(nullptr, a->SetMeshTexture(nullptr));
        a->SetMeshCollision(true);
        EXPECT_EQ(nullptr, a->m_pSelector);
        a->StartAnim("walk", true);
        a->SetNextAnim("walk", true);
        a->SetCurFrame(3);
        EXPECT_EQ(0.0f, a->GetCurFrame());
        EXPECT_FALSE(a->GetCurAnimLoop());
        EXPECT_STREQ("", a->GetCurAnimName());
    }
}

} // namespace
