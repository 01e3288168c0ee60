/*
 * Exercises light and billboard nodes, and cameras attached to a driver, by means of a driver and
 * a scene manager that record what reaches them. A Scene owns both recorders, and the nodes added
 * to it go when its manager goes. Most tests follow the order of a frame: OnAnimate brings
 * absolute positions up to date, OnRegisterSceneNode derives node data from them and registers the
 * node, and render passes the result to the driver. The recorded calls pile up until clearRecords,
 * so counts include earlier renders.
 */
#include "CBillboardSceneNode.h"
#include "CCameraSceneNode.h"
#include "CLightSceneNode.h"
#include "CRecordingVideoDriver.h"
#include "RecordingSceneManager.h"
#include "SceneExpect.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::scene;
using irr::video::CRecordingVideoDriver;
using velmora::testing::RecordingSceneManager;
using velmora::testing::expectVector;

namespace
{

void expectColorf(const video::SColorf& c, f32 r, f32 g, f32 b, f32 a)
{
    EXPECT_NEAR(c.r, r, 1e-6f);
    EXPECT_NEAR(c.g, g, 1e-6f);
    EXPECT_NEAR(c.b, b, 1e-6f);
    EXPECT_NEAR(c.a, a, 1e-6f);
}

// A scene over a recording driver; nodes added to it are held by its root.
struct Scene
{
    // Members are initialized in the order of their declaration, whatever the order written here,
    // so driver must stay declared before smgr, whose initializer reads it.
    Scene() : driver(new CRecordingVideoDriver()), smgr(new RecordingSceneManager(driver)) {}
    ~Scene()
    {
        // The manager and its nodes go first, so the driver is still there while they are being
        // destroyed.
        smgr->drop();
        driver->drop();
    }

    template <class Node> Node* add(Node* node)
    {
        // addChild has to come before the drop: it takes the scene's reference, and without it the
        // drop would destroy the node. The returned pointer is borrowed and ends with the scene.
        smgr->addChild(node);
        node->drop();
        return node;
    }

    CRecordingVideoDriver* driver;
    RecordingSceneManager* smgr;
};

} // namespace

// ------------------------------------------------------------------ light

TEST(LightSceneNode, ConstructionSetsColoursAndTheBoxFromTheRadius)
{
    CLightSceneNode* light = new CLightSceneNode(2, core::vector3df(1, 2, 3), video::SColorf(1, 0.5f, 0, 1), 10);
    const video::SLight& data = light->getLightData();
    expectColorf(data.DiffuseColor, 1, 0.5f, 0, 1);
    // Specular is the diffuse colour moved 30 percent towards white: 0.5 * 0.7 + 0.3 = 0.65, and 0
    // becomes 0.3.
    expectColorf(data.SpecularColor, 1, 0.65f, 0.3f, 1);
    expectColorf(data.AmbientColor, 0, 0, 0, 1);
    EXPECT_EQ(data.Radius, 10.0f);
    EXPECT_EQ(data.Type, video::ELT_POINT);
    expectVector(data.Position, 1, 2, 3);
    // The box reaches half the square of the radius to each side, here 10 * 10 / 2 = 50.
    expectVector(light->getBoundingBox().MinEdge, -50, -50, -50);
    expectVector(light->getBoundingBox().MaxEdge, 50, 50, 50);
    EXPECT_EQ(light->getAutomaticCulling(), EAC_BOX);
    EXPECT_EQ(light->getType(), ESNT_LIGHT);
    light->drop();
}

TEST(LightSceneNode, DirectionalLightTakesItsDirectionFromTheRotation)
{
    Scene scene;
    CLightSceneNode* light = scene.add(new CLightSceneNode(1, core::vector3df(5, 0, 0), video::SColorf(1, 1, 1, 1), 10));
    // The type is written straight into the light data, so nothing derived from it changes until
    // the registration pass recomputes the light.
    light->getLightData().Type = video::ELT_DIRECTIONAL;
    light->setRotation(core::quaternion(0, 0.70710677f, 0, 0.70710677f));

    scene.smgr->OnAnimate(0);
    scene.smgr->OnRegisterSceneNode();
    const video::SLight& data = light->getLightData();
    // The rotation is a quarter turn about Y, which takes the unrotated direction (0, 0, 1) to
    // (-1, 0, 0).
    expectVector(data.Direction, -1, 0, 0);
    // A directional light has no extent, so its box collapses to the origin. Culling must be off
    // as well, or a test of that box could remove a light that acts on the whole scene.
    EXPECT_TRUE(light->getBoundingBox().isEmpty());
    expectVector(light->getBoundingBox().MinEdge, 0, 0, 0);
    EXPECT_EQ(light->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(scene.smgr->registrationsOf(light, ESNRP_LIGHT), 1);
}

TEST(LightSceneNode, AmbientLightKeepsItsPositionAndDirection)
{
    Scene scene;
    CLightSceneNode* light = scene.add(new CLightSceneNode(1, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 4));
    light->getLightData().Type = video::ELT_AMBIENT;
    light->setPosition(7, 8, 9);
    light->setRotation(core::quaternion(0, 0.70710677f, 0, 0.70710677f));
    scene.smgr->OnAnimate(0);
    scene.smgr->OnRegisterSceneNode();
    expectVector(light->getLightData().Position, 0, 0, 0);
    expectVector(light->getLightData().Direction, 0, 0, 1);
    // The transformation is copied for an ambient light too; just the position and direction
    // derived from it are left alone.
    EXPECT_EQ(light->getLightData().Transformation[12], 7.0f);
}

TEST(LightSceneNode, PointLightFollowsItsNodeInTheSamePass)
{
    Scene scene;
    CLightSceneNode* light = scene.add(new CLightSceneNode(1, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 4));
    light->setPosition(3, 0, 0);
    // Animating first matters: registration copies the absolute position, and in the reverse order
    // the light would trail its node by one pass.
    scene.smgr->OnAnimate(0);
    scene.smgr->OnRegisterSceneNode();
    expectVector(light->getLightData().Position, 3, 0, 0);
    light->render();
    ASSERT_EQ(scene.driver->LightsAdded.size(), 1u);
    expectVector(scene.driver->LightsAdded[0].Position, 3, 0, 0);
}

TEST(LightSceneNode, InvisibleLightIsRecomputedButNotRegistered)
{
    Scene scene;
    CLightSceneNode* light = scene.add(new CLightSceneNode(1, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 4));
    light->setVisible(false);
    light->setPosition(2, 0, 0);
    // This does the part of OnAnimate that the light needs, since the node is registered directly
    // here and not through the manager.
    light->updateAbsolutePosition(false);
    light->OnRegisterSceneNode();
    expectVector(light->getLightData().Position, 2, 0, 0);
    EXPECT_TRUE(scene.smgr->Registrations.empty());
    EXPECT_TRUE(scene.driver->LightsAdded.empty());
}

// Outside any scene a light still follows its node, and registering or
// rendering it (also with its outline asked for) reaches no manager.
TEST(LightSceneNode, WithoutASceneManagerOnlyTheLightIsRecomputed)
{
    CLightSceneNode* lone = new CLightSceneNode(1, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 4);
    EXPECT_EQ(lone->getSceneManager(), nullptr);
    lone->setPosition(2, 5, 0);
    lone->updateAbsolutePosition(false);
    // Asking for the outline sends render towards the code that needs a driver, so the missing
    // manager must be noticed before that.
    lone->setDebugDataVisible(EDS_BBOX);
    lone->OnRegisterSceneNode();
    expectVector(lone->getLightData().Position, 2, 5, 0);
    lone->render();
    lone->drop();

    CBillboardSceneNode* bb = new CBillboardSceneNode(3, core::vector3df(0, 0, 0), core::dimension2d<f32>(2, 2));
    bb->OnRegisterSceneNode();
    bb->render();
    bb->drop();
}

TEST(LightSceneNode, RenderAddsTheLightAndDrawsTheOutlineOnlyWhenAsked)
{
    Scene scene;
    CLightSceneNode* light = scene.add(new CLightSceneNode(1, core::vector3df(0, 0, 0), video::SColorf(1, 0.5f, 0, 1), 2));
    light->render();
    EXPECT_EQ(scene.driver->LightsAdded.size(), 1u);
    EXPECT_TRUE(scene.driver->Calls.empty());
    EXPECT_TRUE(scene.driver->Materials.empty());

    light->setDebugDataVisible(EDS_BBOX);
    light->render();
    EXPECT_EQ(scene.driver->LightsAdded.size(), 2u);
    ASSERT_EQ(scene.driver->Materials.size(), 1u);
    EXPECT_FALSE(scene.driver->Materials[0].Lighting);
    const std::vector<CRecordingVideoDriver::SCall> lines = scene.driver->callsOf(CRecordingVideoDriver::ECK_LINE_3D);
    ASSERT_FALSE(lines.empty());
    // SColor takes alpha first. The green of 0.5 becomes 0.5 * 255 = 127.5, cut down to 127 and
    // not rounded up.
    EXPECT_EQ(lines[0].Colors[0].color, video::SColor(255, 255, 127, 0).color);

    // A directional light shows its direction scaled by the radius.
    scene.driver->clearRecords();
    light->getLightData().Type = video::ELT_DIRECTIONAL;
    // Called directly in place of a registration pass, because render draws from the stored
    // direction and does not derive it from the new type.
    light->doLightRecalc();
    light->render();
    const std::vector<CRecordingVideoDriver::SCall> ray = scene.driver->callsOf(CRecordingVideoDriver::ECK_LINE_3D);
    ASSERT_EQ(ray.size(), 1u);
    // The ray starts at the light's position, the origin, and ends at direction (0, 0, 1) times
    // radius 2.
    expectVector(ray[0].End3D, 0, 0, 2);

    // Ambient light: no outline.
    scene.driver->clearRecords();
    light->getLightData().Type = video::ELT_AMBIENT;
    light->render();
    EXPECT_TRUE(scene.driver->Calls.empty());
    // The records were cleared above, so 1 means that the ambient light still reaches the driver
    // although nothing is drawn for it.
    EXPECT_EQ(scene.driver->LightsAdded.size(), 1u);
}

TEST(LightSceneNode, CloneIsDetachedAndCopiesTheLight)
{
    Scene scene;
    CLightSceneNode* light = scene.add(new CLightSceneNode(4, core::vector3df(1, 0, 0), video::SColorf(0, 1, 0, 1), 6));
    // Falloff is not a constructor argument, so the clone can have this value only if the light
    // data is copied as well.
    light->getLightData().Falloff = 9.0f;
    ISceneNode* copy = light->clone(0, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getID(), 4);
    CLightSceneNode* lightCopy = static_cast<CLightSceneNode*>(copy);
    EXPECT_EQ(lightCopy->getLightData().Falloff, 9.0f);
    // The box matches the copied radius: 6 * 6 / 2 = 18.
    expectVector(lightCopy->getBoundingBox().MaxEdge, 18, 18, 18);
    copy->drop();
}

// ------------------------------------------------------------------ billboard

namespace
{

// A scene with an active camera at (0, 0, -100) looking at the origin.
struct BillboardScene : Scene
{
    BillboardScene()
    {
        camera = add(new CCameraSceneNode(1, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0)));
        smgr->setActiveCamera(camera);
        // Gives the camera its absolute position before a test renders. Nodes added later are not
        // covered, which is why the tests animate again after adding a billboard.
        smgr->OnAnimate(0);
    }
    CCameraSceneNode* camera;
};

} // namespace

TEST(BillboardSceneNode, QuadFacesTheCameraAndTurnsWithItsOwnRotation)
{
    const f32 h = 0.70710677f;
    const struct
    {
        core::quaternion rotation;
        f32 expected[4][3];
    } cases[] = {
        {core::quaternion(0, 0, 0, 1), {{-5, -10, 0}, {-5, 10, 0}, {5, 10, 0}, {5, -10, 0}}},
        {core::quaternion(0, 0, h, h), {{-10, 5, 0}, {10, 5, 0}, {10, -5, 0}, {-10, -5, 0}}},
    };
    for (const auto& c : cases)
    {
        BillboardScene scene;
        CBillboardSceneNode* bb = scene.add(new CBillboardSceneNode(2, core::vector3df(0, 0, 0),
                                                                    core::dimension2d<f32>(10, 20)));
        bb->setRotation(c.rotation);
        scene.smgr->OnAnimate(0);
        bb->render();
        // A size of 10 by 20 gives half sizes 5 and 10. In the second case the quarter turn about
        // Z maps (x, y) to (y, -x), so the corner (-5, -10) moves to (-10, 5) and the long side
        // lies along X. The normals stay at (0, 0, -1), towards the camera.
        for (u32 i = 0; i < 4; ++i)
        {
            expectVector(bb->getVertices()[i].Position, c.expected[i][0], c.expected[i][1], c.expected[i][2]);
            expectVector(bb->getVertices()[i].Normal, 0, 0, -1);
        }
    }
}

TEST(BillboardSceneNode, RenderDrawsTwoTrianglesInWorldSpace)
{
    BillboardScene scene;
    CBillboardSceneNode* bb = scene.add(new CBillboardSceneNode(2, core::vector3df(1, 2, 3),
                                                                core::dimension2d<f32>(2, 2)));
    bb->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
    scene.smgr->OnAnimate(0);
    bb->render();
    const std::vector<CRecordingVideoDriver::SCall> draws =
        scene.driver->callsOf(CRecordingVideoDriver::ECK_VERTEX_PRIMITIVE_LIST);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].VertexCount, 4u);
    EXPECT_EQ(draws[0].PrimitiveCount, 2u);
    // Compares addresses: the driver is handed the node's own vertex array, which render has just
    // rewritten.
    EXPECT_EQ(draws[0].Vertices, bb->getVertices());
    const u16* indices = static_cast<const u16*>(draws[0].Indices);
    const u16 expected[6] = {0, 1, 2, 0, 2, 3};
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], expected[i]);
    // The vertices already contain the node's position: corner 0 is (1 - 1, 2 - 1, 3) = (0, 1, 3).
    // Any other world matrix would move them a second time.
    EXPECT_TRUE(draws[0].World.isIdentity());
    EXPECT_EQ(draws[0].Material.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
    expectVector(bb->getVertices()[0].Position, 0, 1, 3);
    EXPECT_EQ(scene.driver->callsOf(CRecordingVideoDriver::ECK_LINE_3D).size(), 0u);

    bb->setDebugDataVisible(EDS_BBOX);
    bb->render();
    const std::vector<CRecordingVideoDriver::SCall> lines = scene.driver->callsOf(CRecordingVideoDriver::ECK_LINE_3D);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].Colors[0].color, video::SColor(0, 208, 195, 152).color);
    // The outline's box is in node space, unlike the quad, so it is drawn under the node's own
    // translation.
    EXPECT_EQ(lines[0].World[12], 1.0f);
}

TEST(BillboardSceneNode, NothingIsDrawnWithoutCameraOrDriver)
{
    Scene scene;
    CBillboardSceneNode* bb = scene.add(new CBillboardSceneNode(2, core::vector3df(0, 0, 0),
                                                                core::dimension2d<f32>(2, 2)));
    bb->render();
    EXPECT_TRUE(scene.driver->Calls.empty());

    CBillboardSceneNode* lone = new CBillboardSceneNode(3, core::vector3df(0, 0, 0), core::dimension2d<f32>(2, 2));
    lone->render();
    lone->drop();
}

TEST(BillboardSceneNode, CameraAtItsTargetCollapsesTheQuadWithoutFault)
{
    BillboardScene scene;
    // With the target on the camera's own position the view direction has length zero. Dividing by
    // that length would put NaN or infinity into the corners.
    scene.camera->setTarget(core::vector3df(0, 0, -100));
    CBillboardSceneNode* bb = scene.add(new CBillboardSceneNode(2, core::vector3df(0, 0, 0),
                                                                core::dimension2d<f32>(4, 4)));
    scene.smgr->OnAnimate(0);
    bb->render();
    for (u32 i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(bb->getVertices()[i].Position.X));
}

TEST(BillboardSceneNode, ParentRotationDoesNotTurnTheQuad)
{
    BillboardScene scene;
    CBillboardSceneNode* bb = new CBillboardSceneNode(2, core::vector3df(0, 0, 0), core::dimension2d<f32>(10, 20));
    CCameraSceneNode* parent = scene.add(new CCameraSceneNode(5));
    parent->setRotation(core::quaternion(0, 0, 0.70710677f, 0.70710677f));
    parent->addChild(bb);
    bb->drop();
    scene.smgr->OnAnimate(0);
    bb->render();
    // These are the unturned corners. Had the parent's quarter turn been applied, corner 0 would
    // be at (-10, 5, 0), as in the rotated case of the facing test.
    expectVector(bb->getVertices()[0].Position, -5, -10, 0);
}

TEST(BillboardSceneNode, SizeBoxAndColours)
{
    CBillboardSceneNode* bb = new CBillboardSceneNode(2, core::vector3df(0, 0, 0), core::dimension2d<f32>(0, 4),
                                                      video::SColor(255, 255, 0, 0), video::SColor(255, 0, 0, 255));
    // A width of 0 is replaced by 1. The box comes from the sizes as passed in, though: (0 + 4) /
    // 6 = 0.6667, where the stored width would give 5 / 6.
    EXPECT_EQ(bb->getSize().Width, 1.0f);
    EXPECT_EQ(bb->getSize().Height, 4.0f);
    EXPECT_NEAR(bb->getBoundingBox().MaxEdge.X, 0.6667f, 1e-4f);
    EXPECT_NEAR(bb->getBoundingBox().MinEdge.Z, -0.6667f, 1e-4f);
    EXPECT_EQ(bb->getType(), ESNT_BILLBOARD);
    EXPECT_EQ(bb->getMaterialCount(), 1u);
    // The index is ignored, so 5 yields the same material object as 0.
    EXPECT_EQ(&bb->getMaterial(0), &bb->getMaterial(5));

    video::SColor top, bottom;
    bb->getColor(top, bottom);
    EXPECT_EQ(top.color, 0xFFFF0000u);
    EXPECT_EQ(bottom.color, 0xFF0000FFu);
    // Corners 1 and 2 are the upper ones and take the top colour, corners 0 and 3 the bottom
    // colour.
    EXPECT_EQ(bb->getVertices()[2].Color.color, 0xFFFF0000u);
    EXPECT_EQ(bb->getVertices()[3].Color.color, 0xFF0000FFu);

    bb->setColor(video::SColor(0x12345678));
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(bb->getVertices()[i].Color.color, 0x12345678u);

    // V is 0 at the lower corners and 1 at the upper ones. U is 1 on the -X side, since +X lies to
    // the left in this camera's view.
    const f32 tcoords[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_EQ(bb->getVertices()[i].TCoords.X, tcoords[i][0]);
        EXPECT_EQ(bb->getVertices()[i].TCoords.Y, tcoords[i][1]);
    }
    bb->drop();
}

TEST(BillboardSceneNode, RegistersForTheAutomaticPassWhenVisible)
{
    Scene scene;
    CBillboardSceneNode* bb = scene.add(new CBillboardSceneNode(2, core::vector3df(0, 0, 0),
                                                                core::dimension2d<f32>(2, 2)));
    scene.smgr->OnRegisterSceneNode();
    EXPECT_EQ(scene.smgr->registrationsOf(bb, ESNRP_AUTOMATIC), 1);
    bb->setVisible(false);
    scene.smgr->OnRegisterSceneNode();
    // Registrations add up over passes, so an unchanged 1 shows that the second pass added nothing
    // for the hidden node.
    EXPECT_EQ(scene.smgr->registrationsOf(bb, ESNRP_AUTOMATIC), 1);
}

TEST(BillboardSceneNode, CloneHasWhiteCornersAndTheMaterial)
{
    CBillboardSceneNode* bb = new CBillboardSceneNode(6, core::vector3df(1, 2, 3), core::dimension2d<f32>(3, 5),
                                                      video::SColor(0xFF00FF00), video::SColor(0xFF00FF00));
    bb->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
    ISceneNode* copy = bb->clone();
    ASSERT_NE(copy, nullptr);
    CBillboardSceneNode* billboardCopy = static_cast<CBillboardSceneNode*>(copy);
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getID(), 6);
    expectVector(copy->getPosition(), 1, 2, 3);
    EXPECT_EQ(billboardCopy->getSize().Height, 5.0f);
    EXPECT_EQ(billboardCopy->getMaterial(0).MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
    // The source is green, so white corners show that the vertex colours are not carried over,
    // unlike size, position and material.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(billboardCopy->getVertices()[i].Color.color, 0xFFFFFFFFu);
    copy->drop();
    bb->drop();
}

// ------------------------------------------------------------------ camera with a driver

TEST(CameraSceneNode, JoiningASceneTakesTheRenderTargetAspect)
{
    const struct
    {
        core::dimension2d<s32> target;
        f32 aspect;
    } cases[] = {
        {core::dimension2d<s32>(480, 320), 1.5f},
        {core::dimension2d<s32>(320, 480), 320.0f / 480.0f},
        {core::dimension2d<s32>(480, 0), 4.0f / 3.0f},
    };
    for (const auto& c : cases)
    {
        Scene scene;
        // The size must be set before the camera is added, because joining the scene is when the
        // aspect is read. A height of 0 allows no division, and the default 4 / 3 remains.
        scene.driver->setRenderTargetSize(c.target);
        CCameraSceneNode* camera = scene.add(new CCameraSceneNode(1));
        EXPECT_FLOAT_EQ(camera->getAspectRatio(), c.aspect);
        EXPECT_TRUE(std::isfinite(camera->getProjectionMatrix()[0]));
    }
}

TEST(CameraSceneNode, OrientationReachesProjectionAndViewThroughTheDriver)
{
    Scene scene;
    scene.driver->setOrientation3D(video::EOO_180);
    CCameraSceneNode* camera = scene.add(new CCameraSceneNode(1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 10)));
    camera->OnRegisterSceneNode();
    // Orientation 2 negates both view-space axes; the projection is kept.
    const core::matrix4& v = camera->getViewMatrix();
    // Unturned, a camera looking along +Z has v[0] = -1 and v[5] = 1, so both signs are flipped
    // here.
    EXPECT_NEAR(v[0], 1.0f, 1e-6f);
    EXPECT_NEAR(v[5], -1.0f, 1e-6f);

    scene.driver->setOrientation3D(video::EOO_270);
    const f32 before = camera->getProjectionMatrix()[5];
    // Writing the same angle back changes no setting but rebuilds the projection, and that is when
    // the new orientation is read. The value taken before this call is still the old one.
    camera->setFOV(camera->getFOV());
    EXPECT_NE(camera->getProjectionMatrix()[5], before);
}

TEST(CameraSceneNode, RenderHandsProjectionThenViewToTheDriver)
{
    Scene scene;
    CCameraSceneNode* camera = scene.add(new CCameraSceneNode(1, core::vector3df(0, 0, -3), core::vector3df(0, 0, 0)));
    scene.smgr->setActiveCamera(camera);
    // Registration builds the view that render hands over; without it the driver would receive the
    // identity matrix.
    camera->OnRegisterSceneNode();
    camera->render();
    ASSERT_EQ(scene.driver->TransformCalls.size(), 2u);
    EXPECT_EQ(scene.driver->TransformCalls[0].State, video::ETS_PROJECTION);
    EXPECT_EQ(scene.driver->TransformCalls[1].State, video::ETS_VIEW);
    EXPECT_EQ(scene.driver->TransformCalls[0].Matrix[5], camera->getProjectionMatrix()[5]);
    EXPECT_EQ(scene.driver->TransformCalls[1].Matrix[14], camera->getViewMatrix()[14]);
}
