#include "SpriteFixture.h"

#include <cmath>

#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "Scene3d.h"

using formats::SpriteAFrame;
using formats::SpriteBank;
using formats::SpriteFModule;
using irr::core::vector3df;
using irr::video::CRecordingVideoDriver;
using velmora::testing::SpriteTest;

namespace
{
// A scene manager on the recording driver with one camera, handed to the
// painters through the game's scene.
class Sprite3DTest : public SpriteTest
{
protected:
    Sprite3DTest() : Scene(nullptr)
    {
        Smgr = new (irr::MEMHINT_NONE) irr::scene::CSceneManager(&Driver, 0, 0, 0, 0);
        Scene.m_pSceneManager = Smgr;
        getGame()->m_pScene = &Scene;
    }
    ~Sprite3DTest() override
    {
        getGame()->m_pScene = nullptr;
        // The scene clears its manager when it goes.
        Scene.m_pSceneManager = nullptr;
        Smgr->drop();
    }

    void camera(const vector3df& from, const vector3df& to, const vector3df& up)
    {
        irr::scene::ICameraSceneNode* c = Smgr->addCameraSceneNode(0, from, to, -1);
        c->setUpVector(up);
        c->updateAbsolutePosition(false);
        Smgr->setActiveCamera(c);
    }

    static SpriteBank bank()
    {
        SpriteBank b;
        b.modules = {{1, 2, 10, 20}, {0, 0, 0, 4}};
        SpriteFModule m;
        m.x = 3;
        m.y = -2;
        b.addFrame({m, m, m});
        SpriteFModule placed;
        placed.flags = 0x10;
        placed.x = 1;
        b.addFrame({placed});
        SpriteAFrame a;
        a.frame = 0;
        a.x = 5;
        a.y = 6;
        b.addAnim({a});
        return b;
    }

    irr::scene::CSceneManager* Smgr;
    Scene3d Scene;
};

void expectVec(const vector3df& v, float x, float y, float z)
{
    EXPECT_NEAR(v.X, x, 1e-4f);
    EXPECT_NEAR(v.Y, y, 1e-4f);
    EXPECT_NEAR(v.Z, z, 1e-4f);
}

// Looking along +y with z up: the quad's horizontal axis is x, its vertical
// axis -z; offset (0, 0) puts the module's top-left corner at the position.
TEST_F(Sprite3DTest, ModuleQuadCornersAndTextureCoordinates)
{
    camera(vector3df(0, -10, 0), vector3df(0, 0, 0), vector3df(0, 0, 1));
    std::unique_ptr<ASprite> s = load(bank());
    s->PaintModule3D(0, vector3df(3, 4, 5), 0, 0, 0, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    const CRecordingVideoDriver::STriangleList& q = Driver.TriangleLists[0];
    expectVec(q.v[0].Position, 13, 4, -15);
    expectVec(q.v[1].Position, 13, 4, 5);
    expectVec(q.v[2].Position, 3, 4, 5);
    expectVec(q.v[3].Position, 3, 4, -15);
    const float uL = 1 / 128.0f, uR = 11 / 128.0f, vT = 1 - 2 / 64.0f, vB = 1 - 22 / 64.0f;
    EXPECT_FLOAT_EQ(q.v[0].TCoords.X, uR);
    EXPECT_FLOAT_EQ(q.v[0].TCoords.Y, vB);
    EXPECT_FLOAT_EQ(q.v[1].TCoords.Y, vT);
    EXPECT_FLOAT_EQ(q.v[2].TCoords.X, uL);
    EXPECT_FLOAT_EQ(q.v[3].TCoords.Y, vB);
    for (int i = 0; i < 4; ++i)
    {
        expectVec(q.v[i].Normal, 0, -1, 0);
        EXPECT_EQ(q.v[i].Color.color, 0x00FFFFFFu);
    }
    EXPECT_EQ(q.triangles, 2u);
    const irr::u16 expected[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(q.indices[i], expected[i]);
    EXPECT_TRUE(q.world.isIdentity());
    EXPECT_EQ(q.material.TextureLayer[0].Texture, &Texture);
    EXPECT_EQ(q.material.MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(q.material.Lighting);

    // Flips exchange the texture coordinates; offsets and scales move and size it.
    Driver.TriangleLists.clear();
    s->PaintModule3D(0, vector3df(0, 0, 0), DRAW_FLIP_X | DRAW_FLIP_Y, 5, 10, 2.0f, 0.5f, 0.0f);
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    const CRecordingVideoDriver::STriangleList& f = Driver.TriangleLists[0];
    EXPECT_FLOAT_EQ(f.v[0].TCoords.X, uL);
    EXPECT_FLOAT_EQ(f.v[0].TCoords.Y, vT);
    EXPECT_FLOAT_EQ(f.v[2].TCoords.X, uR);
    EXPECT_FLOAT_EQ(f.v[2].TCoords.Y, vB);
    // base = -(5 - 5) x 2 r - (10 - 10) x 0.5 v = 0: the module's centre at the position.
    expectVec(f.v[0].Position, 10, 0, -5);
    expectVec(f.v[2].Position, -10, 0, 5);

    // Nothing for a module of width 0, one past the table, or without a texture.
    Driver.TriangleLists.clear();
    s->PaintModule3D(1, vector3df(0, 0, 0), 0, 0, 0, 1, 1, 0);
    s->PaintModule3D(2, vector3df(0, 0, 0), 0, 0, 0, 1, 1, 0);
    s->m_pTexture = nullptr;
    s->PaintModule3D(0, vector3df(0, 0, 0), 0, 0, 0, 1, 1, 0);
    EXPECT_TRUE(Driver.TriangleLists.empty());
}

TEST_F(Sprite3DTest, AngleTurnsTheQuadAboutTheViewDirection)
{
    camera(vector3df(0, -10, 0), vector3df(0, 0, 0), vector3df(0, 0, 1));
    std::unique_ptr<ASprite> s = load(bank());
    s->PaintModule3D(0, vector3df(0, 0, 0), 0, 5, 10, 1.0f, 1.0f, 3.14159265f / 2);
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    // r' = d x r = -z; v = d x r' = -x: the quad stands on its side.
    expectVec(Driver.TriangleLists[0].v[0].Position, -10, 0, -5);
    expectVec(Driver.TriangleLists[0].v[2].Position, 10, 0, 5);
}

TEST_F(Sprite3DTest, LookingAlongTheUpVectorStillGivesAQuad)
{
    camera(vector3df(0, 0, 10), vector3df(0, 0, 0), vector3df(0, 0, 1));
    std::unique_ptr<ASprite> s = load(bank());
    s->PaintModule3D(0, vector3df(0, 0, 0), 0, 5, 10, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    // d = -z; the side axis is world x; v = d x x = -y.
    expectVec(Driver.TriangleLists[0].v[0].Position, 5, -10, 0);
    expectVec(Driver.TriangleLists[0].v[2].Position, -5, 10, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(std::isnan(Driver.TriangleLists[0].v[i].Position.X));

    // Looking along x with x as up: world z is used.
    camera(vector3df(-10, 0, 0), vector3df(0, 0, 0), vector3df(1, 0, 0));
    Driver.TriangleLists.clear();
    s->PaintModule3D(0, vector3df(0, 0, 0), 0, 5, 10, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(Driver.TriangleLists.size(), 1u);
    expectVec(Driver.TriangleLists[0].v[0].Position - Driver.TriangleLists[0].v[3].Position, 0, 0, 10);
}

TEST_F(Sprite3DTest, FrameModulesStackTowardTheCamera)
{
    camera(vector3df(0, -10, 0), vector3df(0, 0, 0), vector3df(0, 0, 1));
    std::unique_ptr<ASprite> s = load(bank());
    s->PaintFrame3D(0, vector3df(0, 0, 0), 0, 0, 0, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(Driver.TriangleLists.size(), 3u);
    // Offset (3, -2) from the record: ox = -3, oy = 2; the module sits 3 right
    // and 2 up of the position.
    for (int i = 0; i < 3; ++i)
        expectVec(Driver.TriangleLists[i].v[2].Position, 3, -0.005f * i, 2);
    EXPECT_EQ(s->m_fDepthBias, 0.0f);

    // Flipped: the record's offsets mirror, u exchanges.
    Driver.TriangleLists.clear();
    s->PaintFrame3D(0, vector3df(0, 0, 0), DRAW_FLIP_X, 0, 0, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(Driver.TriangleLists.size(), 3u);
    expectVec(Driver.TriangleLists[0].v[3].Position, -3, 0, -18);
    EXPECT_FLOAT_EQ(Driver.TriangleLists[0].v[2].TCoords.X, 11 / 128.0f);

    // A frame placing a frame: its records stack too and the bias ends at 0.
    Driver.TriangleLists.clear();
    s->PaintFrame3D(1, vector3df(0, 0, 0), 0, 0, 0, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(Driver.TriangleLists.size(), 3u);
    expectVec(Driver.TriangleLists[2].v[2].Position, 4, -0.01f, 2);
    EXPECT_EQ(s->m_fDepthBias, 0.0f);
}

TEST_F(Sprite3DTest, InstancePaintsItsAnimationFrameIn3D)
{
    camera(vector3df(0, -10, 0), vector3df(0, 0, 0), vector3df(0, 0, 1));
    std::unique_ptr<ASprite> s = load(bank());
    AspriteInstance inst(s.get());
    vector3df at(0, 0, 0);
    inst.Paint3D(at, 0, 1, 1, 0); // no animation yet
    EXPECT_TRUE(Driver.TriangleLists.empty());
    inst.PlayAnim(0, true);
    inst.Paint3D(at, 0, 1, 1, 0);
    ASSERT_EQ(Driver.TriangleLists.size(), 3u);
    // Animation offset (5, 6) unscaled: ox = -5 - 3, oy = -6 + 2.
    expectVec(Driver.TriangleLists[0].v[2].Position, 8, 0, -4);
    Driver.TriangleLists.clear();
    s->PaintAnimation3D(0, at, 0, true, 1, 1);
    EXPECT_EQ(Driver.TriangleLists.size(), 3u);
    // Without a camera nothing is drawn.
    Smgr->setActiveCamera(nullptr);
    Driver.TriangleLists.clear();
    inst.Paint3D(at, 0, 1, 1, 0);
    EXPECT_TRUE(Driver.TriangleLists.empty());
}
} // namespace
