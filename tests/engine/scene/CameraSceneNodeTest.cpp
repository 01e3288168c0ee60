/*
 * Checks the camera node, its view frustum and the target-tracking camera against matrices, planes
 * and reference counts worked out by hand. The camera's setters renew the projection at once, but
 * the view matrix and the frustum planes are built during registration, so tests that need those
 * call OnRegisterSceneNode first. A node starts with the one reference from new, which the test
 * gives up with drop(), at the end or after handing the node to a scene. A seeded random test
 * compares the box culling with a plain count of corners.
 */
#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "CEmptySceneNode.h"
#include "RecordingAnimator.h"
#include "RecordingSceneManager.h"
#include "SceneExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace irr;
using namespace irr::scene;
using velmora::testing::RecordingAnimator;
using velmora::testing::RecordingSceneManager;
using velmora::testing::expectVector;

namespace
{

// A camera at the origin looking along +Z with a square 90-degree view from
// 1 to 100: its frustum is easy to work out by hand.
CCameraSceneNode* makeKnownCamera()
{
    // Near stays at its default of 1. Registration comes last because it builds the planes from
    // the projection the setters have left; done earlier, it would give planes for the default
    // view. The caller must drop the returned camera.
    CCameraSceneNode* camera = new CCameraSceneNode(1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    camera->setFOV(core::PI / 2.0f);
    camera->setAspectRatio(1.0f);
    camera->setFarValue(100.0f);
    camera->OnRegisterSceneNode();
    return camera;
}

} // namespace

TEST(CameraSceneNode, Defaults)
{
    CCameraSceneNode* camera = new CCameraSceneNode(3, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    // The default angle is PI / 2.5, or 72 degrees. Its half gives the vertical scale 1 / tan(36
    // degrees) = 1.3763819, and dividing that by the 4:3 aspect gives the horizontal scale
    // 1.0322864.
    EXPECT_FLOAT_EQ(camera->getFOV(), 1.2566371f);
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 1.3333334f);
    EXPECT_EQ(camera->getNearValue(), 1.0f);
    EXPECT_EQ(camera->getFarValue(), 3000.0f);
    expectVector(camera->getUpVector(), 0, 1, 0);
    expectVector(camera->getTarget(), 0, 0, 100);
    EXPECT_FALSE(camera->isOrthogonal());
    EXPECT_TRUE(camera->isInputReceiverEnabled());
    EXPECT_EQ(camera->getType(), ESNT_CAMERA);
    EXPECT_EQ(camera->getTargetNode(), nullptr);

    const core::matrix4& p = camera->getProjectionMatrix();
    EXPECT_NEAR(p[5], 1.3763819f, 1e-6f);
    EXPECT_NEAR(p[0], 1.0322864f, 1e-6f);
    // Depth runs from 0 at near to 1 at far. For z = 3000 the sum is (9000000 - 3000) / 2999 =
    // 3000, and w, which p[11] = 1 makes equal to z, divides it down to 1.
    EXPECT_NEAR(p[10], 3000.0f / 2999.0f, 1e-6f);
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_NEAR(p[14], -3000.0f / 2999.0f, 1e-6f);
    EXPECT_EQ(p[15], 0.0f);
    EXPECT_FALSE(p.getDefinitelyIdentityMatrix());

    // The frustum has not been built yet.
    expectVector(camera->getBoundingBox().MinEdge, -1, -1, -1);
    EXPECT_TRUE(camera->getViewMatrix().isIdentity());
    camera->drop();
}

TEST(CameraSceneNode, ViewMatrixLooksAtTheTarget)
{
    CCameraSceneNode* camera = new CCameraSceneNode(1, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
    camera->OnRegisterSceneNode();
    const core::matrix4& v = camera->getViewMatrix();
    // A point in front of the camera lands on the view's +Z axis at its distance.
    core::vector3df p(0, 0, 5);
    v.transformVect(p);
    expectVector(p, 0, 0, 15);
    // Up stays up.
    core::vector3df up(0, 1, 0);
    v.rotateVect(up);
    expectVector(up, 0, 1, 0);
    camera->drop();
}

TEST(CameraSceneNode, TargetAlongTheUpVectorTiltsTheUpVector)
{
    // Looking straight up makes the view direction parallel to the up vector. Their cross product
    // is then zero and gives no side axis, so the view has to be built from a tilted up vector.
    CCameraSceneNode* camera = new CCameraSceneNode(1, core::vector3df(0, 0, 0), core::vector3df(0, 50, 0));
    camera->OnRegisterSceneNode();
    const core::matrix4& v = camera->getViewMatrix();
    // With up (0.5, 1, 0): side = F x U = (0, 0, -1), vertical = side x F = (1, 0, 0).
    const f32 expected[12] = {0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0};
    for (u32 i = 0; i < 12; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-6f) << i;
    // The tilt serves the view matrix alone. The stored up vector must come back exactly, hence
    // the zero tolerance.
    expectVector(camera->getUpVector(), 0, 1, 0, 0.0f);
    camera->drop();
}

TEST(CameraSceneNode, OrthogonalProjectionFromSetMAG)
{
    CCameraSceneNode* camera = new CCameraSceneNode(1);
    core::matrix4 custom;
    custom[0] = 7.0f;
    camera->setProjectionMatrix(custom, true);
    EXPECT_TRUE(camera->isOrthogonal());
    EXPECT_EQ(camera->getProjectionMatrix()[0], 7.0f);

    camera->setAspectRatio(1.5f);
    // getFOV reads back what setMAG wrote. The view is 2 * 2 = 4 units high and 4 * 1.5 = 6 wide,
    // so the scales below are 2 / 4 = 0.5 and 2 / 6; the custom 7 is gone.
    camera->setMAG(2.0f);
    EXPECT_EQ(camera->getFOV(), 2.0f);
    const core::matrix4& p = camera->getProjectionMatrix();
    EXPECT_FLOAT_EQ(p[0], 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(p[5], 0.5f);
    EXPECT_FLOAT_EQ(p[10], 1.0f / 2999.0f);
    EXPECT_FLOAT_EQ(p[14], 1.0f / (1.0f - 3000.0f));
    EXPECT_EQ(p[15], 1.0f);
    EXPECT_EQ(p[11], 0.0f);
    camera->drop();
}

TEST(CameraSceneNode, DegenerateProjectionValuesKeepThePreviousMatrix)
{
    CCameraSceneNode* camera = new CCameraSceneNode(1);
    const core::matrix4 before = camera->getProjectionMatrix();
    // A perspective matrix divides by far - near, here 0, and by tan(FOV / 2), which is 0 for the
    // angle set next. The far value is stored all the same, but the matrix keeps its last usable
    // content.
    camera->setFarValue(1.0f); // equal to near
    EXPECT_EQ(camera->getFarValue(), 1.0f);
    camera->setFOV(0.0f);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(camera->getProjectionMatrix()[i], before[i]) << i;

    camera->setFarValue(500.0f);
    camera->setFOV(1.0f);
    EXPECT_NE(camera->getProjectionMatrix()[10], before[10]);
    EXPECT_TRUE(std::isfinite(camera->getProjectionMatrix()[0]));
    camera->drop();
}

TEST(CameraSceneNode, FrustumPlanesAndBoxOfAKnownCamera)
{
    CCameraSceneNode* camera = makeKnownCamera();
    const SViewFrustum* f = camera->getViewFrustum();
    expectVector(f->cameraPosition, 0, 0, 0);

    // Half of 90 degrees is 45, so the side normals have two components of 1 / sqrt(2). Normals
    // point outward: a point is beyond a plane when normal dot point + d is positive, which means
    // z - 100 > 0 for far, 1 - z > 0 for near and x > z for left. Left is +X because the view's
    // side axis is forward x up = (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    const f32 r = 0.70710677f;
    const struct
    {
        u32 plane;
        f32 nx, ny, nz, d;
    } expected[] = {
        {SViewFrustum::VF_FAR_PLANE, 0, 0, 1, -100},   {SViewFrustum::VF_NEAR_PLANE, 0, 0, -1, 1},
        {SViewFrustum::VF_LEFT_PLANE, r, 0, -r, 0},     {SViewFrustum::VF_RIGHT_PLANE, -r, 0, -r, 0},
        {SViewFrustum::VF_BOTTOM_PLANE, 0, -r, -r, 0},  {SViewFrustum::VF_TOP_PLANE, 0, r, -r, 0},
    };
    for (const auto& e : expected)
    {
        const core::plane3df& p = f->planes[e.plane];
        EXPECT_NEAR(p.Normal.X, e.nx, 1e-4f) << e.plane;
        EXPECT_NEAR(p.Normal.Y, e.ny, 1e-4f) << e.plane;
        EXPECT_NEAR(p.Normal.Z, e.nz, 1e-4f) << e.plane;
        EXPECT_NEAR(p.D, e.d, 1e-3f) << e.plane;
    }

    // At depth 100 the 45-degree half angle reaches 100 units to each side. The box starts at z =
    // 0, not at the near plane's 1, because it takes in the camera position as well.
    expectVector(camera->getBoundingBox().MinEdge, -100, -100, 0, 1e-2f);
    expectVector(camera->getBoundingBox().MaxEdge, 100, 100, 100, 1e-2f);
    expectVector(f->getFarLeftUp(), 100, 100, 100, 1e-2f);
    expectVector(f->getFarRightDown(), -100, -100, 100, 1e-2f);
    camera->drop();
}

TEST(CameraSceneNode, FrustumBoxCullingCornerCases)
{
    CCameraSceneNode* camera = makeKnownCamera();
    const SViewFrustum* f = camera->getViewFrustum();
    // A box is outside when all its corners lie beyond one and the same plane. In the fifth row
    // the corner x = 10, z = 10 gives 0.707 * (10 - 10) = 0 on the left plane, which is not beyond
    // it. In the sixth the closest corner gives 0.707 * 0.5 = 0.35, so the whole box is out.
    const struct
    {
        core::aabbox3d<f32> box;
        bool outside;
    } cases[] = {
        {core::aabbox3d<f32>(-1, -1, 40, 1, 1, 60), false},   // inside
        {core::aabbox3d<f32>(-1, -1, 90, 1, 1, 110), false},  // straddles the far plane
        {core::aabbox3d<f32>(-1, -1, 110, 1, 1, 120), true},  // beyond the far plane
        {core::aabbox3d<f32>(-1, -1, -5, 1, 1, 0.5f), true},  // behind the near plane
        {core::aabbox3d<f32>(10, -1, 8, 12, 1, 10), false},   // one corner exactly on the left plane
        {core::aabbox3d<f32>(10.5f, -1, 8, 12.5f, 1, 10), true}, // all corners past it
        {core::aabbox3d<f32>(-500, -500, -500, 500, 500, 500), false}, // encloses the frustum
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(f->isBoxOutside(cases[i].box), cases[i].outside) << i;
    camera->drop();
}

TEST(CameraSceneNode, ViewProjectionFollowsAProjectionChangeOnlyAtTheNextRegistration)
{
    CCameraSceneNode* camera = makeKnownCamera();
    const f32 farBefore = camera->getViewFrustum()->planes[SViewFrustum::VF_FAR_PLANE].D;
    camera->setFarValue(50.0f);
    // The projection is already new here, yet culling would still use the old far plane at 100
    // until the next registration.
    EXPECT_EQ(camera->getViewFrustum()->planes[SViewFrustum::VF_FAR_PLANE].D, farBefore);
    camera->OnRegisterSceneNode();
    EXPECT_NEAR(camera->getViewFrustum()->planes[SViewFrustum::VF_FAR_PLANE].D, -50.0f, 1e-3f);
    camera->drop();
}

TEST(ViewFrustum, WorldStateUsesTheIdentityShortcuts)
{
    SViewFrustum f;
    core::matrix4 world;
    world.setTranslation(core::vector3df(1, 2, 3));
    f.getTransform(video::ETS_WORLD) = world;
    f.setTransformState(video::ETS_WORLD);
    EXPECT_EQ(f.getTransform(SViewFrustum::ETS_CURRENT_3)[12], 1.0f);

    f.getTransform(video::ETS_PROJECTION)[0] = 2.0f;
    f.getTransform(video::ETS_PROJECTION).setDefinitelyIdentityMatrix(false);
    // The view state renews the view-projection product, and the world state then builds the
    // current matrix from it, so the order of the two calls matters.
    f.setTransformState(video::ETS_VIEW);
    EXPECT_FALSE(f.getTransform(SViewFrustum::ETS_VIEW_PROJECTION_3).getDefinitelyIdentityMatrix());
    f.setTransformState(video::ETS_WORLD);
    const core::matrix4& current = f.getTransform(SViewFrustum::ETS_CURRENT_3);
    EXPECT_EQ(current[0], 2.0f);
    // The projection scales x alone: the translation's x goes from 1 to 2 * 1 = 2, while its y was
    // 2 already.
    EXPECT_EQ(current[12], 2.0f);
    EXPECT_EQ(current[13], 2.0f);
}

// A view-projection matrix that gives a plane no normal leaves that plane as
// it was, instead of filling it with NaNs; the other planes are renewed.
TEST(ViewFrustum, PlanesWithoutANormalKeepTheirLastValue)
{
    SViewFrustum f;
    core::matrix4& vp = f.getTransform(SViewFrustum::ETS_VIEW_PROJECTION_3);
    vp = core::matrix4();
    vp[14] = 0.5f;
    // Clip z is z + 0.5 and w is 1, with depth running from 0 to w. Near lies at z + 0.5 = 0, so
    // its outward form is -z - 0.5; far lies at z + 0.5 = 1, which gives z - 0.5.
    f.recalculatePlanes();
    const core::plane3df before[] = {f.planes[SViewFrustum::VF_FAR_PLANE], f.planes[SViewFrustum::VF_NEAR_PLANE]};
    expectVector(before[0].Normal, 0, 0, 1);
    EXPECT_FLOAT_EQ(before[0].D, -0.5f);
    expectVector(before[1].Normal, 0, 0, -1);
    EXPECT_FLOAT_EQ(before[1].D, -0.5f);

    // Columns 2 and 3 without x, y and z: no near or far normal.
    vp = core::matrix4();
    vp[10] = 0.0f;
    vp[0] = 2.0f;
    vp.setDefinitelyIdentityMatrix(false);
    f.recalculatePlanes();
    const core::plane3df& nearPlane = f.planes[SViewFrustum::VF_NEAR_PLANE];
    expectVector(nearPlane.Normal, 0, 0, -1);
    EXPECT_FLOAT_EQ(nearPlane.D, -0.5f);
    const core::plane3df& left = f.planes[SViewFrustum::VF_LEFT_PLANE];
    // Columns 0 and 3 give the unscaled plane (-2, 0, 0) with D = -1. Normalizing divides D by the
    // length 2 as well, which puts the plane at x = -0.5.
    expectVector(left.Normal, -1, 0, 0);
    EXPECT_FLOAT_EQ(left.D, -0.5f);

    // Nothing at all: every plane stays.
    const core::plane3df kept = f.planes[SViewFrustum::VF_TOP_PLANE];
    vp.makeIdentity();
    for (u32 i = 0; i < 16; ++i)
        vp[i] = 0.0f;
    vp.setDefinitelyIdentityMatrix(false);
    f.recalculatePlanes();
    EXPECT_EQ(f.planes[SViewFrustum::VF_TOP_PLANE].Normal, kept.Normal);
    EXPECT_EQ(f.planes[SViewFrustum::VF_TOP_PLANE].D, kept.D);
    EXPECT_FALSE(f.isBoxOutside(core::aabbox3d<f32>(-0.1f, -0.1f, 0.1f, 0.1f, 0.1f, 0.2f)));
}

// The box test against its definition, every corner against every plane,
// on values where rounding, zeros, infinities and NaNs decide.
TEST(ViewFrustum, BoxTestAgreesWithTheTestOfEveryCorner)
{
    const f32 inf = std::numeric_limits<f32>::infinity();
    const f32 values[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-7f, -1e-7f, 0.3f, -2.5f, 1e30f, -1e30f, 3.4e38f,
                          inf,  -inf,  std::numeric_limits<f32>::quiet_NaN()};
    const size_t count = sizeof(values) / sizeof(values[0]);
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, count - 1);
    auto value = [&]() { return values[pick(random)]; };
    int outside = 0;
    for (int round = 0; round < 200000; ++round)
    {
        SViewFrustum f;
        for (u32 p = 0; p < SViewFrustum::VF_PLANE_COUNT; ++p)
        {
            f.planes[p].Normal.set(value(), value(), value());
            f.planes[p].D = value();
        }
        // Nothing orders the edges, so a minimum may exceed its maximum. The half extent is then
        // negative, but adding and subtracting it still reaches the same corners.
        const core::aabbox3d<f32> box(value(), value(), value(), value(), value(), value());

        // Going through centre and half extent rounds differently from using the edges. For edges
        // 1e-7 and 1e30 both are 5e29, and the lower corner comes out as 0.
        const core::vector3df centre = box.getCenter();
        const core::vector3df half = box.getExtent() * 0.5f;
        bool expected = false;
        for (u32 p = 0; p < SViewFrustum::VF_PLANE_COUNT && !expected; ++p)
        {
            u32 corners = 0;
            for (u32 i = 0; i < 8; ++i)
            {
                // Bits 2, 1 and 0 of i choose the signs of x, y and z: i = 5, binary 101, is the
                // corner +x, -y, +z.
                const core::vector3df c(centre.X + ((i & 4) ? half.X : -half.X),
                                        centre.Y + ((i & 2) ? half.Y : -half.Y),
                                        centre.Z + ((i & 1) ? half.Z : -half.Z));
                // Comparisons with NaN are false, so a corner with a NaN distance does not count
                // as beyond the plane and keeps the box from being outside it.
                if (f.planes[p].Normal.dotProduct(c) + f.planes[p].D > core::ROUNDING_ERROR_32)
                    ++corners;
            }
            expected = corners == 8;
        }
        ASSERT_EQ(f.isBoxOutside(box), expected) << "round " << round;
        outside += expected ? 1 : 0;
    }
    // Both answers are well represented.
    EXPECT_GT(outside, 20000);
    // Of 200000 rounds, each answer must make up more than a tenth; with nearly uniform answers
    // the agreement would prove little.
    EXPECT_LT(outside, 180000);
}

TEST(CameraSceneNode, OnlyTheActiveCameraRegistersItself)
{
    RecordingSceneManager* smgr = new RecordingSceneManager();
    CCameraSceneNode* active = new CCameraSceneNode(1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 10));
    CCameraSceneNode* other = new CCameraSceneNode(2, core::vector3df(0, 0, 0), core::vector3df(10, 0, 0));
    smgr->addChild(active);
    smgr->addChild(other);
    // The manager holds its own references by now, so both pointers stay usable until
    // smgr->drop().
    active->drop();
    other->drop();
    smgr->setActiveCamera(active);

    smgr->OnRegisterSceneNode();
    EXPECT_EQ(smgr->registrationsOf(active, ESNRP_CAMERA), 1);
    EXPECT_EQ(smgr->registrationsOf(other, ESNRP_CAMERA), 0);
    EXPECT_EQ(smgr->Registrations.size(), 1u);
    // The other camera still built its view.
    EXPECT_FALSE(other->getViewMatrix().isIdentity());
    smgr->drop();
}

TEST(CameraSceneNode, AnInvisibleActiveCameraRegistersButHidesItsChildren)
{
    RecordingSceneManager* smgr = new RecordingSceneManager();
    CCameraSceneNode* camera = new CCameraSceneNode(1);
    smgr->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    CCameraSceneNode* child = new CCameraSceneNode(2);
    camera->addChild(child);
    child->drop();
    smgr->setActiveCamera(child);
    smgr->setActiveCamera(camera);

    camera->setVisible(false);
    camera->setPosition(0, 0, -5);
    // The frustum takes its position from the absolute transformation, which follows setPosition
    // only after this update.
    camera->updateAbsolutePosition(false);
    camera->OnRegisterSceneNode();
    EXPECT_EQ(smgr->registrationsOf(camera, ESNRP_CAMERA), 1);
    // An identity view shows that the child was not registered, since registration would have
    // built one.
    EXPECT_TRUE(child->getViewMatrix().isIdentity());
    expectVector(camera->getViewFrustum()->cameraPosition, 0, 0, -5);
    smgr->drop();
}

TEST(CameraSceneNode, ACameraOutsideAnySceneStillBuildsItsView)
{
    CCameraSceneNode* camera = new CCameraSceneNode(1, core::vector3df(1, 2, 3), core::vector3df(1, 2, 30));
    camera->OnRegisterSceneNode();
    camera->render();
    expectVector(camera->getViewFrustum()->cameraPosition, 1, 2, 3);
    EXPECT_FALSE(camera->getViewMatrix().isIdentity());
    camera->drop();
}

TEST(CameraSceneNode, EventsGoToTheFirstAnimatorThatTakesThem)
{
    CCameraSceneNode* camera = new CCameraSceneNode(1);
    RecordingAnimator* deaf = new RecordingAnimator();
    RecordingAnimator* listening = new RecordingAnimator();
    RecordingAnimator* last = new RecordingAnimator();
    // Absorbing is not enough: an animator that does not report that it receives events is passed
    // over.
    deaf->AbsorbsEvents = true;
    listening->ReceivesEvents = true;
    last->ReceivesEvents = true;
    last->AbsorbsEvents = true;
    camera->addAnimator(deaf);
    camera->addAnimator(listening);
    camera->addAnimator(last);

    SEvent event = SEvent();
    EXPECT_TRUE(camera->OnEvent(event));
    EXPECT_EQ(deaf->EventsSeen, 0);
    EXPECT_EQ(listening->EventsSeen, 1);
    EXPECT_EQ(last->EventsSeen, 1);

    last->AbsorbsEvents = false;
    EXPECT_FALSE(camera->OnEvent(event));

    camera->setInputReceiverEnabled(false);
    // A disabled camera answers before asking its animators, so the count stays at 2, one for each
    // earlier event.
    EXPECT_FALSE(camera->OnEvent(event));
    EXPECT_EQ(listening->EventsSeen, 2);

    camera->drop();
    deaf->drop();
    listening->drop();
    last->drop();
}

TEST(CameraTargetTracker, FollowsItsTargetNode)
{
    CEmptySceneNode* target = new CEmptySceneNode(5);
    target->setPosition(0, 0, 10);
    target->updateAbsolutePosition(false);

    CCameraTargetTrackerSceneNode* tracker =
        new CCameraTargetTrackerSceneNode(1, core::vector3df(0, 0, 0), target);
    EXPECT_EQ(tracker->getType(), ESNT_CAMERA_TARGET_TRACKER);
    EXPECT_EQ(tracker->getTargetNode(), target);
    // The target node's position is taken over in render, so until then the look-at point is the
    // default.
    expectVector(tracker->getTarget(), 0, 0, 100);
    // One reference comes from new and one from the tracker, whose destructor returns it; the
    // count is therefore 1 after the tracker is dropped.
    EXPECT_EQ(target->getReferenceCount(), 2);

    tracker->render();
    expectVector(tracker->getTarget(), 0, 0, 10);
    const core::quaternion expected = core::quaternion(0.0f, 0.0f, 10.0f);
    EXPECT_TRUE(tracker->getRotation().equals(expected));

    // The rotation enters the relative matrix at its next rebuild.
    tracker->updateAbsolutePosition(false);
    const core::matrix4 rotation = expected.getMatrix();
    // Indices 0 to 10 cover the rotation rows. Without a parent or a scale, the absolute matrix
    // holds the bare rotation there.
    for (u32 i = 0; i < 11; ++i)
        EXPECT_NEAR(tracker->getAbsoluteTransformation()[i], rotation[i], 1e-6f) << i;

    tracker->drop();
    EXPECT_EQ(target->getReferenceCount(), 1);
    target->drop();
}

TEST(CameraTargetTracker, WithoutATargetItIsAPlainCamera)
{
    CCameraTargetTrackerSceneNode* tracker = new CCameraTargetTrackerSceneNode(1, core::vector3df(0, 0, 0), 0);
    const core::quaternion before = tracker->getRotation();
    // With a null target node, render has to leave the look-at point and the rotation as they are.
    tracker->render();
    expectVector(tracker->getTarget(), 0, 0, 100);
    EXPECT_EQ(tracker->getRotation(), before);
    EXPECT_EQ(tracker->getTargetNode(), nullptr);
    tracker->drop();
}
