// Between world and screen through Scene3d and its collision manager:
// projecting points, rays from screen positions, the interface camera's
// screen-to-world conversion, picking nodes by their boxes, the ellipsoid
// debug drawing, and on GL ES a screen point taken down to the collision
// ground and drawn back where it was projected.

#include "Scene3dFixture.h"

#include <cmath>

#include "CMySceneCollisionManager.h"
#include "CRecordingVideoDriver.h"
#include "CollisionState.h"
#include "HeadlessGL.h"
#include "ICameraSceneNode.h"
#include "ITriangleSelector.h"
#include "QuadNode.h"
#include "SMaterial.h"

using irr::core::line3df;
using irr::core::position2d;
using irr::core::vector3df;
using irr::scene::ISceneNode;
using namespace scene3dtest;

namespace
{

typedef position2d<irr::s32> Pos;

//! A node that only has a box, (-1, -1, -1) to (1, 1, 1) in its own space.
class BoxNode : public ISceneNode
{
public:
    BoxNode(ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id, const vector3df& at)
        : ISceneNode(parent, manager, id), Box(-1, -1, -1, 1, 1, 1)
    {
        setPosition(at);
        drop(); // the parent holds it
    }
    void render() override {}
    const irr::core::aabbox3df& getBoundingBox() const override { return Box; }

private:
    irr::core::aabbox3df Box;
};

//! Distance from p to the line through the segment.
float distanceToLine(const line3df& line, const vector3df& p)
{
    vector3df v = line.getVector();
    v.normalize();
    const vector3df w = p - line.start;
    return (w - v * w.dotProduct(v)).getLength();
}

class Scene3dScreenTest : public Scene3dTest
{
protected:
    //! Camera 0 active, and both cameras' view matrices current.
    void registerCameras()
    {
        ASSERT_EQ(Scene->SetCurCamera(0), 1);
        Scene->Render();
    }
};

} // namespace

// A point on the view axis shows at the view port's middle; one behind the
// camera, or with no camera at all, gets the far-off sentinels; the turn
// gives the position as the portrait frame sees it.
TEST_F(Scene3dScreenTest, ScreenPositionsOfWorldPoints)
{
    registerCameras();
    vector3df ahead(0, 0, 50);
    EXPECT_EQ(Scene->GetScreenPos(ahead, false), Pos(160, 240));
    vector3df behind(1, 2, -5);
    EXPECT_EQ(Scene->GetScreenPos(behind, false), Pos(-10000, -10000));
    EXPECT_EQ(Scene->GetScreenPos(behind, true), Pos(-10000, 10320));

    // A plain projection: the view (x mirrored, the camera looks along z
    // with y up) and a half view port of 160 x 240 place (0.375, 0.79) at
    // (160 - 60, 240 - 190).
    Scene->m_Cameras[0]->setProjectionMatrix(irr::core::matrix4());
    vector3df p(0.375f, 0.79f, 5);
    EXPECT_EQ(Scene->GetScreenPos(p, false), Pos(100, 50));
    EXPECT_EQ(Scene->GetScreenPos(p, true), Pos(50, 220));

    // No device, no camera: nothing to project with.
    Scene3d lone(nullptr);
    EXPECT_EQ(lone.GetScreenPos(ahead, false), Pos(-1000, -1000));
    EXPECT_EQ(lone.GetScreenPos(ahead, true), Pos(-1000, 1320));
    EXPECT_EQ(lone.m_pCollisionManager->getRayFromScreenCoordinates(Pos(10, 10), nullptr).getLengthSQ(), 0.0f);
    EXPECT_EQ(lone.m_pCollisionManager->getSceneNodeFromScreenCoordinatesBB(Pos(10, 10)), nullptr);
}

// The ray through a screen position runs from the camera through every
// world point that projects there.
TEST_F(Scene3dScreenTest, RayFromScreenPositionPassesThroughProjectedPoint)
{
    irr::scene::ICameraSceneNode* cam = Scene->m_Cameras[0];
    cam->setPosition(vector3df(2, -3, 1));
    cam->setTarget(vector3df(4, 5, 30));
    registerCameras();
    CMySceneCollisionManager* cm = Scene->m_pCollisionManager;

    const line3df axis = cm->getRayFromScreenCoordinates(Pos(160, 240), nullptr);
    expectVec(axis.start, 2, -3, 1);
    vector3df forward = vector3df(4, 5, 30) - vector3df(2, -3, 1);
    forward.normalize();
    const vector3df farMiddle = vector3df(2, -3, 1) + forward * 70.0f;
    EXPECT_NEAR(axis.end.X, farMiddle.X, 1e-3f);
    EXPECT_NEAR(axis.end.Y, farMiddle.Y, 1e-3f);
    EXPECT_NEAR(axis.end.Z, farMiddle.Z, 1e-3f);

    const vector3df points[] = {vector3df(5, 2, 20), vector3df(0, 4, 25), vector3df(6, 8, 40)};
    for (const vector3df& p : points)
    {
        const Pos s = cm->getScreenCoordinatesFrom3DPosition(p, cam);
        EXPECT_GT(s.X, 0);
        EXPECT_LT(s.X, 320);
        EXPECT_GT(s.Y, 0);
        EXPECT_LT(s.Y, 480);
        // Within a pixel's width at that distance.
        EXPECT_LT(distanceToLine(cm->getRayFromScreenCoordinates(s, cam), p), 0.12f) << p.X << " " << p.Y;
    }
}

// Camera 1 looks along +x with z up: the screen's middle is straight ahead,
// its top-left corner up and to the left (+y, +z) by the view's half sizes.
TEST_F(Scene3dScreenTest, InterfaceCameraScreenToWorld)
{
    registerCameras();
    expectVec(Scene->ConvertScreen2World(240, 160, 10), 10, 0, 0);
    const float k = 10.0f * static_cast<float>(std::tan(0.58290505 * 320.0 / 480.0 * 0.5));
    const vector3df corner = Scene->ConvertScreen2World(0, 0, 10);
    EXPECT_NEAR(corner.X, 10, 1e-4f);
    EXPECT_NEAR(corner.Y, 1.5f * k, 1e-4f);
    EXPECT_NEAR(corner.Z, k, 1e-4f);
    const vector3df bottomRight = Scene->ConvertScreen2World(480, 320, 4);
    EXPECT_NEAR(bottomRight.Y, -1.5f * k * 0.4f, 1e-4f);
    EXPECT_NEAR(bottomRight.Z, -k * 0.4f, 1e-4f);

    // The camera moved along its view: the point moves with it.
    Scene->m_Cameras[1]->setPosition(vector3df(5, 0, 0));
    Scene->m_Cameras[1]->setTarget(vector3df(6, 0, 0));
    Scene->Render();
    expectVec(Scene->ConvertScreen2World(240, 160, 10), 15, 0, 0);
}

// A point placed under a screen point through the interface camera shows
// at that point of the landscape screen: the camera's picture is turned to
// it as the game camera's is (the conversion's view size is within 2% of
// the camera's, a few pixels at the screen's edges).
TEST_F(Scene3dScreenTest, InterfaceCameraShowsAPlacedPointUnderItsScreenPoint)
{
    ASSERT_EQ(Scene->SetCurCamera(1), 1);
    Scene->Render();
    const int points[][3] = {{240, 160, 10}, {70, 269, 10}, {433, 186, 34}, {0, 0, 17}, {480, 320, 4}, {320, 102, 17}};
    for (const auto& p : points)
    {
        vector3df w = Scene->ConvertScreen2World(p[0], p[1], static_cast<float>(p[2]));
        const Pos s = Scene->GetScreenPos(w, true);
        EXPECT_NEAR(s.X, p[0], 4) << p[0] << "," << p[1];
        EXPECT_NEAR(s.Y, p[1], 4) << p[0] << "," << p[1];
    }
}

// Picking along a ray: the node whose box's far corner is nearest the
// start; hidden nodes are not picked but their children are, debug objects
// only without the flag, ids by the mask; a node that flattens space is
// never picked.
TEST_F(Scene3dScreenTest, PickingByBoundingBoxes)
{
    registerCameras();
    ISceneNode* root = Scene->m_pLevelRoot;
    ISceneNode* nearBox = new BoxNode(root, smgr(), 1, vector3df(0, 0, 10));
    ISceneNode* farBox = new BoxNode(root, smgr(), 2, vector3df(0, 0, 30));
    ISceneNode* hidden = new BoxNode(root, smgr(), 4, vector3df(0, 0, 5));
    ISceneNode* inside = new BoxNode(hidden, smgr(), 8, vector3df(0, 0, 1));
    ISceneNode* flat = new BoxNode(root, smgr(), 16, vector3df(0, 0, 2));
    ISceneNode* beside = new BoxNode(root, smgr(), 1, vector3df(10, 0, 3));
    hidden->setVisible(false);
    flat->setScale(vector3df(0, 0, 0));
    root->updateAbsolutePosition(true);
    for (ISceneNode* n : {nearBox, farBox, hidden, inside, flat, beside})
        n->updateAbsolutePosition(true);
    CMySceneCollisionManager* cm = Scene->m_pCollisionManager;

    const line3df ray(vector3df(0, 0, -10), vector3df(0, 0, 100));
    EXPECT_EQ(cm->getSceneNodeFromRayBB(ray, 0, false, root), inside);
    inside->setIsDebugObject(true);
    EXPECT_EQ(cm->getSceneNodeFromRayBB(ray, 0, false, root), inside);
    EXPECT_EQ(cm->getSceneNodeFromRayBB(ray, 0, true, root), nearBox);
    EXPECT_EQ(cm->getSceneNodeFromRayBB(ray, 2, true, root), farBox);
    EXPECT_EQ(cm->getSceneNodeFromRayBB(ray, 16 | 32, false, root), nullptr);
    EXPECT_EQ(cm->getSceneNodeFromRayBB(line3df(vector3df(10, 0, -10), vector3df(10, 0, 100)), 0, true, root), beside);
    EXPECT_EQ(cm->getSceneNodeFromRayBB(line3df(vector3df(5, 0, -10), vector3df(5, 0, 100)), 0, true, root), nullptr);
    // From the whole scene: the same pick once the empty roots, whose boxes
    // are the point at the origin, are hidden (their children are still
    // searched).
    Scene->m_pLevelRoot->setVisible(false);
    Scene->m_pOverlayRoot->setVisible(false);
    Scene->m_pUIRoot->setVisible(false);
    EXPECT_EQ(cm->getSceneNodeFromRayBB(ray, 0, true, nullptr), nearBox);

    // Camera 0 at the origin looks along +z: its view ray, and the ray of
    // the screen's middle, meet the hidden node's child first.
    EXPECT_EQ(cm->getSceneNodeFromCameraBB(Scene->m_Cameras[0], 0, false), inside);
    EXPECT_EQ(cm->getSceneNodeFromCameraBB(Scene->m_Cameras[0], 1, false), nearBox);
    EXPECT_EQ(cm->getSceneNodeFromCameraBB(nullptr, 0, false), nullptr);
    EXPECT_EQ(cm->getSceneNodeFromScreenCoordinatesBB(Pos(160, 240), 0, false), inside);
    EXPECT_EQ(cm->getSceneNodeFromScreenCoordinatesBB(Pos(160, 240), 2, false), farBox);
}

// Three ellipses of 32 segments, red, green and blue in turn, each segment
// between the projections of its ends through the active camera.
TEST_F(Scene3dScreenTest, EllipsoidDrawnAsThreeProjectedEllipses)
{
    registerCameras();
    irr::video::CRecordingVideoDriver recorder;
    irr::video::IVideoDriver* own = Scene->m_pDriver;
    Scene->m_pDriver = &recorder;
    const vector3df c(1, -2, 40), r(3, 4, 5);
    Scene->DrawEllipsoid(c, r);
    Scene->m_pDriver = own;

    const auto& calls = recorder.Calls;
    ASSERT_EQ(calls.size(), 96u);
    const irr::u32 colours[3] = {0xffff0000, 0xff00ff00, 0xff0000ff};
    for (irr::u32 i = 0; i < calls.size(); ++i)
    {
        EXPECT_EQ(calls[i].Kind, irr::video::CRecordingVideoDriver::ECK_LINE_2D);
        EXPECT_EQ(calls[i].Colors[0].color, colours[i % 3]) << i;
        if (i >= 3)
        {
            EXPECT_EQ(calls[i].Start2D, calls[i - 3].End2D) << i;
        }
    }
    auto screen = [&](vector3df p) { return Scene->GetScreenPos(p, false); };
    EXPECT_EQ(calls[0].Start2D, screen(vector3df(c.X, c.Y, c.Z + r.Z)));
    EXPECT_EQ(calls[1].Start2D, screen(vector3df(c.X, c.Y, c.Z + r.Z)));
    EXPECT_EQ(calls[2].Start2D, screen(vector3df(c.X, c.Y + r.Y, c.Z)));
    // A quarter of the way round.
    EXPECT_EQ(calls[3 * 7 + 0].End2D, screen(vector3df(c.X, c.Y + r.Y, c.Z)));
    EXPECT_EQ(calls[3 * 7 + 1].End2D, screen(vector3df(c.X + r.X, c.Y, c.Z)));
    EXPECT_EQ(calls[3 * 7 + 2].End2D, screen(vector3df(c.X + r.X, c.Y, c.Z)));
    // Closed.
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(calls[93 + e].End2D, calls[e].Start2D) << e;
    EXPECT_NE(calls[0].Start2D, calls[45].End2D);
}

// On GL ES: a level with a visible floor and its collision mesh loaded by
// LoadScene; the ray of a screen point meets the collision floor, and a
// marker put there is drawn where GetScreenPos says.
TEST_F(Scene3dScreenTest, ScreenPointDownToCollisionGroundAndBackOnGLES)
{
    open(irr::video::EDT_OGLES1);
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({-20, -20, 0}, {20, 20, 0}).coloured(210, 40, 20));
    s.nodes.push_back(NodeSpec("ground").withMesh(0));
    s.nodes.push_back(NodeSpec("col_solid01").withMesh(0));
    saveScene("level_1_1.bdae", s);
    ASSERT_NE(Scene->LoadScene(0), nullptr);
    ASSERT_EQ(Scene->m_ColSelectors[COL_MESH_SOLID].size(), 1u);

    irr::scene::ICameraSceneNode* cam = Scene->m_Cameras[0];
    cam->setPosition(vector3df(0, -6, 25));
    cam->setTarget(vector3df(0, 2, 0));
    ASSERT_EQ(Scene->SetCurCamera(0), 1);
    irr::video::IVideoDriver* driver = Device->getVideoDriver();
    ASSERT_TRUE(driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)));
    Scene->Render();

    const Pos chosen(215, 140);
    const line3df ray = Scene->m_pCollisionManager->getRayFromScreenCoordinates(chosen, cam);
    vector3df hit;
    irr::core::triangle3df tri;
    ASSERT_TRUE(Scene->m_pCollisionManager->getCollisionPoint(ray, Scene->m_ColSelectors[COL_MESH_SOLID][0], hit, tri));
    EXPECT_NEAR(hit.Z, 0.0f, 1e-4f);
    line3df down(hit + vector3df(0, 0, 3), hit - vector3df(0, 0, 3));
    vector3df ground;
    EXPECT_EQ(Scene->GetCollisionGround(down, ground, tri, false), COL_GROUND);
    const Pos expected = Scene->GetScreenPos(hit, false);
    EXPECT_LE(std::abs(expected.X - chosen.X), 1);
    EXPECT_LE(std::abs(expected.Y - chosen.Y), 1);

    // A small blue marker lying on the floor at the hit.
    velmora::testing::QuadNode* marker = new velmora::testing::QuadNode(
        Scene->m_pLevelRoot, smgr(), irr::video::SColor(255, 20, 60, 230), -0.15f, -0.15f, 0.15f, 0.15f);
    marker->setPosition(hit + vector3df(0, 0, 0.05f));
    marker->drop();
    velmora::testing::clearColourBuffer();
    Scene->Render();
    const velmora::testing::RGBAPixels frame = velmora::testing::readPixelsRGBA();
    EXPECT_TRUE(driver->endScene());

    // The marker's blue pixels centre on the projected point.
    long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (velmora::testing::nearColour(frame.at(x, y), 20, 60, 230, 30))
            {
                sumX += x;
                sumY += y;
                ++count;
            }
    ASSERT_GT(count, 4);
    EXPECT_NEAR(static_cast<double>(sumX) / count, expected.X, 1.0);
    EXPECT_NEAR(static_cast<double>(sumY) / count, expected.Y, 1.0);
    // Around it, the floor.
    EXPECT_TRUE(velmora::testing::nearColour(frame.at(expected.X + 20, expected.Y), 210, 40, 20));
}
