// The dotted line on a recording driver: dot corners facing the game
// scene's camera, one indexed draw under the identity world, the texture's
// life in the driver's cache, and Scene3d::AddDotLine.
#include <gtest/gtest.h>

#include <vector>

#include "CDotLineSceneNode.h"
#include "CMainGame.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "ITexture.h"
#include "Scene3d.h"
#include "SpriteFixture.h"

using irr::core::vector3df;
using irr::video::CRecordingVideoDriver;

namespace
{
// Compares component by component with an absolute tolerance of 1e-5, which suits the small
// coordinates used here. Values in the thousands would need a wider one, because float spacing
// there exceeds it.
void expectVec(const vector3df& v, float x, float y, float z)
{
    EXPECT_NEAR(v.X, x, 1e-5f);
    EXPECT_NEAR(v.Y, y, 1e-5f);
    EXPECT_NEAR(v.Z, z, 1e-5f);
}

class DotLineTest : public ::testing::Test
{
protected:
    // Wires scene, driver and manager into the global game object before any line exists. A
    // CDotLineSceneNode is constructed without a driver or manager, so a test that made one before
    // this setup would have no scene to work with.
    DotLineTest() : Scene(nullptr)
    {
        Smgr = new (irr::MEMHINT_NONE) irr::scene::CSceneManager(&Driver, 0, 0, 0, 0);
        Scene.m_pSceneManager = Smgr;
        Scene.m_pDriver = &Driver;
        getGame()->m_pScene = &Scene;
        // Registered up front, so that the lines find "spot.tga" in the driver. The cache holds
        // one reference, which is the base of the reference counts checked below.
        Spot = Driver.addTexture(irr::core::dimension2d<irr::s32>(8, 8), "spot.tga");
        // Looking along +y with z up: h = +x, u = -z.
        irr::scene::ICameraSceneNode* c = Smgr->addCameraSceneNode(0, vector3df(0, -10, 0), vector3df(0, 0, 0), -1);
        c->setUpVector(vector3df(0, 0, 1));
        // No test draws the whole scene, so the camera's absolute position is brought up to date
        // by hand.
        c->updateAbsolutePosition(false);
        Smgr->setActiveCamera(c);
    }
    ~DotLineTest() override
    {
        // The order matters: the game lets go of the scene first, then the scene's manager pointer
        // is cleared so that its destructor cannot touch a dropped manager. Driver, being a
        // member, is still alive when the manager goes.
        getGame()->m_pScene = nullptr;
        // The scene clears its manager when it goes.
        Scene.m_pSceneManager = nullptr;
        Smgr->drop();
    }

    //! The four corners of a dot centred at c as the camera sees it.
    void expectDot(const irr::video::S3DVertex* v, const vector3df& c)
    {
        // Each corner lies 0.1 from the centre along h and u. The order is +h+u, +h-u, -h-u, -h+u;
        // with u = -z the first corner gets z - 0.1. Y stays put because the view runs along y.
        expectVec(v[0].Position, c.X + 0.1f, c.Y, c.Z - 0.1f);
        expectVec(v[1].Position, c.X + 0.1f, c.Y, c.Z + 0.1f);
        expectVec(v[2].Position, c.X - 0.1f, c.Y, c.Z + 0.1f);
        expectVec(v[3].Position, c.X - 0.1f, c.Y, c.Z - 0.1f);
    }

    // Declared before Scene and therefore destroyed after it; both the scene and the manager keep
    // its address.
    CRecordingVideoDriver Driver;
    irr::scene::CSceneManager* Smgr;
    Scene3d Scene;
    irr::video::ITexture* Spot;
};

TEST_F(DotLineTest, ThreeDotsInOneDrawUnderTheIdentityWorld)
{
    // Created without a parent, so the test owns the only reference and must drop the line itself.
    CDotLineSceneNode* line = new CDotLineSceneNode("spot.tga", vector3df(1, 0, 1), vector3df(3, 4, 7), 3);
    expectVec(line->getPosition(), 1, 0, 1);
    EXPECT_EQ(line->getType(), irr::scene::ESNT_BILLBOARD);
    EXPECT_EQ(line->getMaterialCount(), 1u);
    EXPECT_EQ(line->getAutomaticCulling(), irr::scene::EAC_FRUSTUM_BOX);
    // One reference belongs to the driver's cache and one to the line.
    EXPECT_EQ(Spot->getReferenceCount(), 2);

    // A translated world is set beforehand, so the identity recorded with the draw can only come
    // from render() setting it.
    irr::core::matrix4 moved;
    moved.setTranslation(vector3df(5, 5, 5));
    Driver.setTransform(irr::video::ETS_WORLD, moved);
    line->render();
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    const CRecordingVideoDriver::STriangleList& d = Driver.TriangleLists[0];
    EXPECT_TRUE(d.world.isIdentity());
    // Three dots of four corners and two triangles each give 12 vertices and 6 triangles.
    ASSERT_EQ(d.v.size(), 12u);
    EXPECT_EQ(d.triangles, 6u);
    // Centres start + (end - start) i / 2; the node's position is not added.
    expectDot(&d.v[0], vector3df(1, 0, 1));
    // For i = 1: (1, 0, 1) + (2, 4, 6) / 2 = (2, 2, 4).
    expectDot(&d.v[4], vector3df(2, 2, 4));
    expectDot(&d.v[8], vector3df(3, 4, 7));
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 12; ++i)
    {
        // The camera sits at y = -10 looking along +y, so a normal that faces it is -y.
        expectVec(d.v[i].Normal, 0, -1, 0);
        EXPECT_EQ(d.v[i].Color.color, 0xffffffffu);
        EXPECT_EQ(d.v[i].TCoords.X, uv[i % 4][0]);
        EXPECT_EQ(d.v[i].TCoords.Y, uv[i % 4][1]);
    }
    // Dot i starts at vertex 4i and repeats the pattern 0, 2, 1, 0, 3, 2 from there; the last dot
    // starts at 8.
    const irr::u16 expected[18] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6, 8, 10, 9, 8, 11, 10};
    ASSERT_EQ(d.indices.size(), 18u);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(d.indices[i], expected[i]) << i;

    const irr::video::SMaterial& m = d.material;
    EXPECT_EQ(m.MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_EQ(m.Ambient.color, 0xffffffffu);
    EXPECT_EQ(m.Diffuse.color, 0xffffffffu);
    EXPECT_EQ(m.Specular.color, 0xffffffffu);
    EXPECT_EQ(m.Emissive.color, 0u);
    EXPECT_TRUE(m.GouraudShading);
    EXPECT_FALSE(m.Lighting);
    EXPECT_EQ(m.ZBuffer, 1u);
    EXPECT_TRUE(m.ZWriteEnable);
    EXPECT_FALSE(m.BackfaceCulling);
    EXPECT_FALSE(m.FrontfaceCulling);
    EXPECT_EQ(m.TextureLayer[0].Texture, Spot);
    // The index is ignored: 3 lies past the single material and still yields that same object.
    EXPECT_EQ(&line->getMaterial(3), &line->getMaterial(0));
    line->drop();
}

TEST_F(DotLineTest, ResetVerticsMovesTheDotsNotTheNode)
{
    CDotLineSceneNode* line = new CDotLineSceneNode("spot.tga", vector3df(1, 0, 1), vector3df(3, 4, 7), 2);
    // The box takes in the origin besides both ends, so its minimum is 0, 0, 0 although no dot
    // comes nearer than (1, 0, 1).
    expectVec(line->getBoundingBox().MinEdge, 0, 0, 0);
    expectVec(line->getBoundingBox().MaxEdge, 3, 4, 7);

    line->ResetVertics(vector3df(-2, 1, 5), vector3df(-4, 3, 2));
    expectVec(line->getPosition(), 1, 0, 1);
    // The box is rebuilt from the new ends and the origin, not grown from the old one: the former
    // maximum of (3, 4, 7) is gone.
    expectVec(line->getBoundingBox().MinEdge, -4, 0, 0);
    expectVec(line->getBoundingBox().MaxEdge, 0, 3, 5);
    // The box is not transformed by the node's matrix.
    line->updateAbsolutePosition(false);
    // Had the node's translation of (1, 0, 1) been applied, the minimum would read -3, 0, 1.
    expectVec(line->getTransformedBoundingBox().MinEdge, -4, 0, 0);
    expectVec(line->getTransformedBoundingBox().MaxEdge, 0, 3, 5);

    line->render();
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    expectDot(&Driver.TriangleLists[0].v[0], vector3df(-2, 1, 5));
    expectDot(&Driver.TriangleLists[0].v[4], vector3df(-4, 3, 2));
    line->drop();
}

// Counts are safe: 1 puts its dot at the start, 0 and below draw nothing,
// above 16,384 the 16-bit indices cap the dots between the same ends.
TEST_F(DotLineTest, DotCounts)
{
    const struct
    {
        // The requested count is kept apart from the expected number of dots. The cap is 65,536
        // index values / 4 corners = 16,384.
        int count;
        int dots;
    } cases[] = {{1, 1}, {0, 0}, {-5, 0}, {20000, 16384}};
    for (const auto& c : cases)
    {
        Driver.TriangleLists.clear();
        CDotLineSceneNode* line = new CDotLineSceneNode("spot.tga", vector3df(1, 2, 3), vector3df(7, 8, 9), c.count);
        EXPECT_EQ(line->getDotCount(), c.dots);
        line->render();
        if (c.dots == 0)
        {
            EXPECT_TRUE(Driver.TriangleLists.empty()) << c.count;
            // Without dots there is no vertex array at all, so a caller has to expect null here.
            EXPECT_EQ(line->getVertices(), nullptr);
        }
        else
        {
            ASSERT_EQ(Driver.TriangleLists.size(), 1u) << c.count;
            const CRecordingVideoDriver::STriangleList& d = Driver.TriangleLists[0];
            ASSERT_EQ(d.v.size(), 4u * c.dots);
            EXPECT_EQ(d.triangles, 2u * c.dots);
            expectDot(&d.v[0], vector3df(1, 2, 3));
            if (c.dots > 1)
            {
                // The last dot still lands on the end, x = 7 + 0.1, so the spacing follows the
                // capped count rather than the requested 20,000. The tolerance is wider than in
                // expectVec to allow for rounding over the long row.
                EXPECT_NEAR(d.v[4 * (c.dots - 1)].Position.X, 7.1f, 1e-3f);
                EXPECT_NEAR(d.v[4 * (c.dots - 1)].Position.Y, 8.0f, 1e-3f);
                // The last dot starts at 4 * 16383 = 65532, and its second triangle is 65532,
                // 65535, 65534, so the highest index just fits 16 bits.
                EXPECT_EQ(d.indices.back(), 65534u);
                EXPECT_EQ(d.indices[d.indices.size() - 2], 65535u);
            }
        }
        line->drop();
    }
}

TEST_F(DotLineTest, LastLineOnTheTextureRemovesItFromTheDriver)
{
    CDotLineSceneNode* a = new CDotLineSceneNode("spot.tga", vector3df(0, 0, 0), vector3df(1, 0, 0), 2);
    CDotLineSceneNode* b = new CDotLineSceneNode("spot.tga", vector3df(0, 0, 0), vector3df(1, 0, 0), 2);
    // The cache's reference plus one for each of the two lines.
    EXPECT_EQ(Spot->getReferenceCount(), 3);
    a->drop();
    EXPECT_EQ(Driver.findTexture("spot.tga"), Spot);
    EXPECT_EQ(Spot->getReferenceCount(), 2);
    // With this drop only the cache's reference would be left, so the line takes the texture out
    // of the driver. Spot must not be dereferenced from here on.
    b->drop();
    EXPECT_EQ(Driver.findTexture("spot.tga"), nullptr);
    EXPECT_EQ(Driver.getTextureCount(), 0u);

    // A texture that cannot be loaded: the line draws untextured and
    // releases nothing when it goes.
    irr::video::ITexture* other = Driver.addTexture(irr::core::dimension2d<irr::s32>(8, 8), "other.tga");
    // The name is no longer in the driver, so the lookup yields no texture. The unrelated one
    // stays registered to show that dropping this line leaves its reference alone.
    CDotLineSceneNode* c = new CDotLineSceneNode("spot.tga", vector3df(0, 0, 0), vector3df(1, 0, 0), 2);
    c->render();
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    EXPECT_EQ(Driver.TriangleLists[0].material.TextureLayer[0].Texture, nullptr);
    c->drop();
    EXPECT_EQ(Driver.findTexture("other.tga"), other);
    EXPECT_EQ(other->getReferenceCount(), 1);
}

TEST_F(DotLineTest, AddDotLineHangsTheLineUnderTheLevelRoot)
{
    EXPECT_EQ(Scene.AddDotLine(vector3df(0, 0, 0), vector3df(1, 1, 1), 3), nullptr); // no level root yet
    Scene.m_pLevelRoot = Smgr->addEmptySceneNode(0, -1);
    CDotLineSceneNode* line = Scene.AddDotLine(vector3df(1, 2, 3), vector3df(4, 5, 6), 4);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getParent(), Scene.m_pLevelRoot);
    EXPECT_EQ(line->getSceneManager(), Smgr);
    // The parent holds the only reference, so unlike the lines made directly above, this one must
    // not be dropped by the test.
    EXPECT_EQ(line->getReferenceCount(), 1);
    EXPECT_EQ(line->getDotCount(), 4);
    expectVec(line->getStart(), 1, 2, 3);
    expectVec(line->getEnd(), 4, 5, 6);
    EXPECT_EQ(line->getMaterial(0).TextureLayer[0].Texture, Spot);

    // The line goes with the level's tree, and the texture with it.
    Scene.m_pLevelRoot->remove();
    // remove() destroyed the root together with the line, so the scene must not keep the pointer.
    Scene.m_pLevelRoot = nullptr;
    EXPECT_EQ(Driver.findTexture("spot.tga"), nullptr);
}

} // namespace
