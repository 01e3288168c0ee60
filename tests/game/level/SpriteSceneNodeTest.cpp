// The camera-facing sprite node over a writer-made bank, painted through a
// recording driver; the camera comes from the game scene's scene manager.
#include "SpriteFixture.h"

#include <cmath>

#include "CDotLineSceneNode.h"
#include "CSceneManager.h"
#include "CSpriteSceneNode.h"
#include "ICameraSceneNode.h"
#include "RecordingSceneManager.h"
#include "Scene3d.h"

using formats::SpriteAFrame;
using formats::SpriteBank;
using formats::SpriteFModule;
using irr::core::quaternion;
using irr::core::vector3df;
using irr::video::CRecordingVideoDriver;
using velmora::testing::SpriteTest;

namespace
{
const float k_pi = 3.14159265358979f;

void expectVec(const vector3df& v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.X, x, tolerance);
    EXPECT_NEAR(v.Y, y, tolerance);
    EXPECT_NEAR(v.Z, z, tolerance);
}

class SpriteNodeTest : public SpriteTest
{
protected:
    SpriteNodeTest() : Scene(nullptr)
    {
        Smgr = new (irr::MEMHINT_NONE) irr::scene::CSceneManager(&Driver, 0, 0, 0, 0);
        Scene.m_pSceneManager = Smgr;
        Scene.m_pDriver = &Driver;
        getGame()->m_pScene = &Scene;
    }
    ~SpriteNodeTest() override
    {
        getGame()->m_pScene = nullptr;
        // The scene clears its manager when it goes.
        Scene.m_pSceneManager = nullptr;
        Smgr->drop();
    }

    void camera(const vector3df& from, const vector3df& to, const vector3df& up = vector3df(0, 0, 1))
    {
        irr::scene::ICameraSceneNode* c = Smgr->addCameraSceneNode(0, from, to, -1);
        c->setUpVector(up);
        c->updateAbsolutePosition(false);
        Smgr->setActiveCamera(c);
    }

    //! Module 0 is 86 x 172 pixels: 2 x 4 units at node scale 1. Frame 0
    //! places it at (0, 0) with the rectangle (-5, -10, 20, 30); animation
    //! 0 shows frame 0 for 100 units, animation 1 frame 0 once for 1 unit.
    static SpriteBank bank(bool boxes = true)
    {
        SpriteBank b;
        b.frameBoxes = boxes;
        b.modules = {{0, 0, 86, 172}};
        b.addFrame({SpriteFModule()}, -5, -10, 20, 30);
        SpriteAFrame a;
        a.duration = 100;
        b.addAnim({a});
        a.duration = 1;
        b.addAnim({a});
        return b;
    }

    irr::scene::CSceneManager* Smgr;
    Scene3d Scene;
};

TEST_F(SpriteNodeTest, ConstructionScalesBoxesAndStartsAnimationZeroLooping)
{
    std::unique_ptr<ASprite> s = load(bank());
    CSpriteSceneNode* node = new CSpriteSceneNode(s.get(), 2.0f, false);
    expectVec(node->getScale(), 2, 2, 2);
    expectVec(node->getPosition(), 0, 0, 0);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getID(), -1);
    // P1 = 2 (0.02 x -5, -0.01 x 20, -0.02 x -10), P2 = 2 (0.02 x 15, 0.01 x 20, -0.02 x 20).
    expectVec(node->getBoundingBox().MinEdge, -0.2f, -0.4f, -0.8f);
    expectVec(node->getBoundingBox().MaxEdge, 0.6f, 0.4f, 0.4f);
    EXPECT_EQ(node->getAutomaticCulling(), irr::scene::EAC_FRUSTUM_BOX);
    EXPECT_EQ(node->getType(), irr::scene::ESNT_BILLBOARD);
    EXPECT_EQ(node->getMaterialCount(), 1u);
    EXPECT_FALSE(s->m_material.ZWriteEnable);
    EXPECT_EQ(node->getInstance()->GetCurAnim(), 0);
    EXPECT_TRUE(node->getInstance()->m_bLoop);
    EXPECT_FALSE(node->IsAnimEnd());
    EXPECT_EQ(node->getAngle(), 0.0f);
    EXPECT_EQ(node->getLastTime(), 0u);
    node->drop();

    // A bank without frame rectangles, and no sprite at all: the box is the origin.
    std::unique_ptr<ASprite> bare = load(bank(false));
    node = new CSpriteSceneNode(bare.get(), 2.0f, true);
    EXPECT_TRUE(bare->m_material.ZWriteEnable);
    expectVec(node->getBoundingBox().MinEdge, 0, 0, 0);
    expectVec(node->getBoundingBox().MaxEdge, 0, 0, 0);
    node->drop();
    node = new CSpriteSceneNode(nullptr, 1.0f, true);
    expectVec(node->getBoundingBox().MaxEdge, 0, 0, 0);
    node->getMaterial(0).ZWriteEnable = false;
    node->StartAnim(0, false);
    node->OnAnimate(100);
    node->render();
    EXPECT_TRUE(Driver.TriangleLists.empty());
    node->drop();
}

// v = camera position - target; the rotation turns it onto (0, 1, 0).
TEST_F(SpriteNodeTest, OnAnimateTurnsTheCameraDirectionOntoY)
{
    std::unique_ptr<ASprite> s = load(bank());
    CSpriteSceneNode* node = new CSpriteSceneNode(s.get(), 1.0f, true);

    camera(vector3df(0, 10, 0), vector3df(0, 0, 0));
    node->OnAnimate(10);
    EXPECT_EQ(node->getRotation(), quaternion(0, 0, 0, 1));

    camera(vector3df(0, -10, 0), vector3df(0, 0, 0));
    node->OnAnimate(20);
    EXPECT_FLOAT_EQ(node->getRotation().X, 0.0f);
    EXPECT_FLOAT_EQ(node->getRotation().Y, 0.0f);
    EXPECT_FLOAT_EQ(node->getRotation().Z, 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation().W, -4.371139e-8f);

    // Oblique: q = (v x Y) / s, s / 2; the node's transformation was
    // rebuilt and its matrix takes the local Y axis onto v: it faces the camera.
    camera(vector3df(3, 4, 12) + vector3df(1, 1, 1), vector3df(1, 1, 1));
    node->OnAnimate(30);
    const float s2 = std::sqrt(2.0f * (1.0f + 4.0f / 13));
    const quaternion& q = node->getRotation();
    EXPECT_NEAR(q.X, 12.0f / 13 / -s2, 1e-6f);
    EXPECT_NEAR(q.Y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.Z, 3.0f / 13 / s2, 1e-6f);
    EXPECT_NEAR(q.W, s2 / 2, 1e-6f);
    vector3df y(0, 1, 0);
    node->getAbsoluteTransformation().rotateVect(y);
    expectVec(y, 3.0f / 13, 4.0f / 13, 12.0f / 13);
    node->drop();
}

TEST_F(SpriteNodeTest, ClockStepsByTheSceneTimeAndStandsStillWhileHidden)
{
    camera(vector3df(0, -10, 0), vector3df(0, 0, 0));
    std::unique_ptr<ASprite> s = load(bank());
    CSpriteSceneNode* node = new CSpriteSceneNode(s.get(), 1.0f, true);
    AspriteInstance* inst = node->getInstance();

    node->OnAnimate(1000); // the first call advances 0 ms
    EXPECT_EQ(inst->m_nElapsed, 0);
    EXPECT_EQ(node->getLastTime(), 1000u);
    node->OnAnimate(1020);
    EXPECT_EQ(inst->m_nElapsed, 20);

    // Hidden: nothing moves, not even the facing.
    camera(vector3df(0, 10, 0), vector3df(0, 0, 0));
    node->setVisible(false);
    node->OnAnimate(5000);
    EXPECT_EQ(inst->m_nElapsed, 20);
    EXPECT_EQ(node->getLastTime(), 1020u);
    EXPECT_FLOAT_EQ(node->getRotation().Z, 1.0f);

    // Shown again: the whole gap in one step, which the instance caps.
    node->setVisible(true);
    node->OnAnimate(5000);
    EXPECT_EQ(inst->m_nElapsed, 53);
    EXPECT_EQ(node->getLastTime(), 5000u);
    EXPECT_EQ(node->getRotation(), quaternion(0, 0, 0, 1));

    // A scene clock that went back: a huge u32 step, capped too.
    node->OnAnimate(4000);
    EXPECT_EQ(inst->m_nElapsed, 86);
    node->drop();
}

TEST_F(SpriteNodeTest, StartAnimAndAnimEnd)
{
    std::unique_ptr<ASprite> s = load(bank());
    CSpriteSceneNode* node = new CSpriteSceneNode(s.get(), 1.0f, true);
    node->StartAnim(1, false);
    EXPECT_EQ(node->getInstance()->GetCurAnim(), 1);
    EXPECT_FALSE(node->IsAnimEnd());
    node->OnAnimate(100);
    node->OnAnimate(130);
    node->OnAnimate(160);
    EXPECT_TRUE(node->IsAnimEnd());
    EXPECT_EQ(node->getInstance()->GetCurAnimFrame(), 0);

    // Past the animation count: ignored, the finished animation stays.
    node->StartAnim(2, true);
    EXPECT_EQ(node->getInstance()->GetCurAnim(), 1);
    EXPECT_TRUE(node->IsAnimEnd());
    node->StartAnim(0, true);
    EXPECT_FALSE(node->IsAnimEnd());
    EXPECT_EQ(node->getInstance()->GetCurAnim(), 0);
    node->drop();
}

TEST_F(SpriteNodeTest, SetRotationAndSetAngleOnlySetThePictureAngle)
{
    std::unique_ptr<ASprite> s = load(bank());
    CSpriteSceneNode* node = new CSpriteSceneNode(s.get(), 1.0f, true);
    const struct
    {
        quaternion q;
        float angle;
        float tolerance; // asin is steep near +-1
    } cases[] = {
        {quaternion().fromAngleAxis(-k_pi / 2, vector3df(0, 1, 0)), 3 * k_pi / 2, 1e-3f},
        {quaternion().fromAngleAxis(k_pi / 2, vector3df(0, 1, 0)), k_pi / 2, 1e-3f},
        {quaternion().fromAngleAxis(k_pi / 6, vector3df(0, 1, 0)), k_pi / 6, 1e-5f},
        {quaternion().fromAngleAxis(-k_pi / 6, vector3df(0, 1, 0)), 2 * k_pi - k_pi / 6, 1e-5f},
        {quaternion(0, 0, 0, 1), 0.0f, 0.0f},
        // Rounding past unit length: the sine is clamped, no NaN.
        {quaternion(0, -0.7072f, 0, 0.7072f), 3 * k_pi / 2, 1e-6f},
    };
    for (const auto& c : cases)
    {
        node->setRotation(c.q);
        EXPECT_NEAR(node->getAngle(), c.angle, c.tolerance) << c.q.Y;
        EXPECT_EQ(node->getRotation(), quaternion(0, 0, 0, 1));
    }

    node->setAngle(0);
    EXPECT_FLOAT_EQ(node->getAngle(), 1.5707964f);
    node->setAngle(-1);
    EXPECT_FLOAT_EQ(node->getAngle(), 0.5707964f);
    node->drop();
}

// Paint3D at the absolute position, scale 1/43 x the node's X scale, the
// node's angle: module 0 is 4 x 8 units at node scale 2.
TEST_F(SpriteNodeTest, RenderPaintsTheCurrentFrameAtTheAbsolutePosition)
{
    camera(vector3df(0, -10, 0), vector3df(0, 0, 0));
    std::unique_ptr<ASprite> s = load(bank());
    irr::scene::ISceneNode* parent = Smgr->addEmptySceneNode(0, -1);
    parent->setPosition(vector3df(1, 0, 0));
    CSpriteSceneNode* node = new CSpriteSceneNode(s.get(), 2.0f, true);
    parent->addChild(node);
    node->drop();
    node->setPosition(vector3df(0, 2, 3));
    Smgr->OnAnimate(0);

    node->render();
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    // The module's top-left corner at the position, x right, -z down.
    expectVec(Driver.TriangleLists[0].v[2].Position, 1, 2, 3);
    expectVec(Driver.TriangleLists[0].v[0].Position, 5, 2, -5);

    // setAngle(0): a quarter turn about the view direction.
    Driver.TriangleLists.clear();
    node->setAngle(0);
    node->render();
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    expectVec(Driver.TriangleLists[0].v[2].Position, 1, 2, 3);
    expectVec(Driver.TriangleLists[0].v[0].Position, -7, 2, -1);
}

TEST_F(SpriteNodeTest, MaterialIsTheSpritesForEveryNode)
{
    camera(vector3df(0, -10, 0), vector3df(0, 0, 0));
    std::unique_ptr<ASprite> s = load(bank());
    CSpriteSceneNode* a = new CSpriteSceneNode(s.get(), 1.0f, true);
    CSpriteSceneNode* b = new CSpriteSceneNode(s.get(), 1.0f, true);
    EXPECT_EQ(&a->getMaterial(0), &s->m_material);
    EXPECT_EQ(&b->getMaterial(7), &s->m_material);

    a->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, false);
    EXPECT_FALSE(b->getMaterial(0).ZWriteEnable);
    b->render();
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    EXPECT_FALSE(Driver.TriangleLists[0].material.ZWriteEnable);
    a->drop();
    b->drop();
}

TEST(SceneNodeRegistration, BothKindsRegisterForTheAutomaticPassWhenVisible)
{
    velmora::testing::RecordingSceneManager smgr;
    irr::scene::ISceneNode* nodes[2] = {
        new CSpriteSceneNode(nullptr, 1.0f, true),
        new CDotLineSceneNode("spot.tga", vector3df(0, 0, 0), vector3df(1, 0, 0), 2)};
    for (irr::scene::ISceneNode* node : nodes)
    {
        smgr.addChild(node);
        node->drop();
        node->OnRegisterSceneNode();
        node->setVisible(false);
        node->OnRegisterSceneNode();
        EXPECT_EQ(smgr.registrationsOf(node, irr::scene::ESNRP_AUTOMATIC), 1);
    }
    EXPECT_EQ(smgr.Registrations.size(), 2u);
}
} // namespace
