// Models of the sprite actors (type ids 4096-4131): sprite nodes of the
// game's sprite table with their children and the shared material.

#include "Scene3dFixture.h"

#include <algorithm>

#if __has_include("CSpriteSceneNode.h")

#include "ASprite.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "SMaterial.h"
#include "Scene3dInternal.h"
#include "SpriteBankWriter.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;
using irr::scene::ITimelineController;
using namespace scene3dtest;

namespace
{
// The tolerance of 1e-5 absorbs float rounding, yet is far below the smallest offset checked here,
// 0.1.
void expectVec(const vector3df& v, float x, float y, float z)
{
    EXPECT_NEAR(v.X, x, 1e-5f);
    EXPECT_NEAR(v.Y, y, 1e-5f);
    EXPECT_NEAR(v.Z, z, 1e-5f);
}
} // namespace

// The sprite library of the test folder: every bank has one frame and four
// animations; the game's sprite table is made and freed around each test.
class Scene3dSpriteModelTest : public Scene3dTest
{
protected:
    // Base set-up runs first, because the device, the scene and the test folder used below come
    // from it. The library file is written before the table is made, so it is in place when a
    // model first asks for its bank.
    void SetUp() override
    {
        Scene3dTest::SetUp();
        std::vector<velmora::formats::Bytes> banks;
        // One bank for each table slot, so whichever index a model type maps to has data behind
        // it.
        for (int i = 0; i < SPRITE_TABLE_SIZE; ++i)
        {
            velmora::formats::SpriteBank b;
            b.modules = {{0, 0, 4, 4}};
            const int frame = b.addFrame({velmora::formats::SpriteFModule()}, -10, 20, 30, 40);
            // Type 76 plays animation 3, so a bank needs at least four.
            // CSpriteSceneNode::StartAnim ignores an index past the count, and with fewer the node
            // would stay on animation 0.
            for (int a = 0; a < 4; ++a)
            {
                velmora::formats::SpriteAFrame f;
                f.frame = static_cast<uint8_t>(frame);
                b.addAnim({f, f});
            }
            banks.push_back(velmora::formats::buildSpriteBank(b));
        }
        ASSERT_TRUE(velmora::formats::writeSpriteLibrary(Folder.file("spriteslib.bar"), banks));
        CMainGame* game = getGame();
        game->m_pDevice = Device;
        game->m_pDriver = Device->getVideoDriver();
        game->m_pScene = Scene.get();
        game->AllocSpriteTable();
    }

    // Undoes SetUp in reverse. The nodes go before the table, because their getMaterial(0) refers
    // to the material inside a sprite of that table. The game's pointers are cleared before the
    // base class tears down what they point to.
    void TearDown() override
    {
        for (ISceneNode* r : Roots)
            r->drop();
        Roots.clear();
        CMainGame* game = getGame();
        game->FreeSpriteTable();
        game->m_pScene = nullptr;
        game->m_pDriver = nullptr;
        game->m_pDevice = nullptr;
        Scene3dTest::TearDown();
    }

    struct Model
    {
        // A non-null marker that must not be dereferenced: a test expecting nullptr passes only if
        // LoadMeshSceneNode really wrote the output.
        ITimelineController* timeline = reinterpret_cast<ITimelineController*>(1);
        ISceneNode* mesh = nullptr;
        ISceneNode* root = nullptr;
    };

    // Loads a model and keeps its root in Roots, which owns the caller's reference until TearDown
    // drops it; tests must not drop the root themselves. The expected result is 1 even when no
    // sprite table exists and all three outputs come back null.
    Model load(int type)
    {
        Model m;
        EXPECT_EQ(Scene->LoadMeshSceneNode(type, m.timeline, m.mesh, m.root), 1);
        if (m.root)
            Roots.push_back(m.root);
        return m;
    }

    // Copies the child list into a vector for counting and indexing. No references are taken, so
    // the pointers last only as long as the parent holds the children.
    std::vector<ISceneNode*> children(ISceneNode* n)
    {
        std::vector<ISceneNode*> out;
        for (auto it = n->getChildren().begin(); it != n->getChildren().end(); ++it)
            out.push_back(*it);
        return out;
    }

    std::vector<ISceneNode*> Roots;
};

TEST_F(Scene3dSpriteModelTest, SpriteNodeOfTheTypesBankWithItsScale)
{
    struct Case
    {
        int type;
        int bank;
        float scale;
    };
    // Type, bank and uniform scale. The banks do not follow the order of the types: 4098 uses bank
    // 29, while 4100 uses 21.
    const Case cases[] = {{4098, 29, 1.0f}, {4112, 33, 1.4f}, {4131, 56, 1.0f}, {4100, 21, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Model m = load(c.type);
        ASSERT_NE(m.root, nullptr);
        EXPECT_EQ(m.mesh, m.root);
        EXPECT_EQ(m.timeline, nullptr);
        EXPECT_EQ(m.root->getType(), irr::scene::ESNT_BILLBOARD);
        EXPECT_EQ(m.root->getParent(), nullptr);
        // The single reference is the one that Roots will drop.
        EXPECT_EQ(m.root->getReferenceCount(), 1);
        expectVec(m.root->getScale(), c.scale, c.scale, c.scale);
        ASSERT_NE(getGame()->m_pSprites[c.bank], nullptr) << "the bank was loaded";
        // Addresses are compared, not values: the node must hand out the sprite's own material and
        // not an equal copy.
        EXPECT_EQ(&m.root->getMaterial(0), &getGame()->m_pSprites[c.bank]->m_material);
        EXPECT_TRUE(m.root->getMaterial(0).ZWriteEnable);
        EXPECT_TRUE(m.root->getChildren().empty());
    }
}

TEST_F(Scene3dSpriteModelTest, ShineChildOfTheFirstTwoTypes)
{
    for (int type : {4096, 4097})
    {
        SCOPED_TRACE(type);
        Model m = load(type);
        ASSERT_NE(m.root, nullptr);
        // Only the root's scale depends on the type, 0.6 for 4096 and 1 for 4097; the child's own
        // scale stays 1 for both.
        expectVec(m.root->getScale(), type == 4096 ? 0.6f : 1.0f, type == 4096 ? 0.6f : 1.0f,
                  type == 4096 ? 0.6f : 1.0f);
        const std::vector<ISceneNode*> kids = children(m.root);
        ASSERT_EQ(kids.size(), 1u);
        CSpriteSceneNode* shine = dynamic_cast<CSpriteSceneNode*>(kids[0]);
        ASSERT_NE(shine, nullptr);
        expectVec(shine->getPosition(), -0.5f, 0.1f, 0.5f);
        expectVec(shine->getScale(), 1, 1, 1);
        EXPECT_EQ(&shine->getMaterial(0), &getGame()->m_pSprites[32]->m_material);
        EXPECT_FALSE(shine->getMaterial(0).ZWriteEnable);
        EXPECT_TRUE(m.root->getMaterial(0).ZWriteEnable) << "sprite 17 keeps z-writing";
        EXPECT_EQ(shine->getInstance()->GetCurAnim(), 0);
        EXPECT_FALSE(shine->getInstance()->m_bLoop) << "played once";
    }
}

TEST_F(Scene3dSpriteModelTest, FadingChildOfTypes4102To4108)
{
    for (int type = 4102; type <= 4108; ++type)
    {
        SCOPED_TRACE(type);
        Model m = load(type);
        ASSERT_NE(m.root, nullptr);
        const std::vector<ISceneNode*> kids = children(m.root);
        ASSERT_EQ(kids.size(), 1u);
        expectVec(kids[0]->getPosition(), 0, -0.1f, 0);
        EXPECT_EQ(&kids[0]->getMaterial(0), &getGame()->m_pSprites[25]->m_material);
        EXPECT_EQ(kids[0]->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    }
    // The types on either side of the range, 4101 and 4109, must have no child.
    EXPECT_TRUE(load(4101).root->getChildren().empty());
    EXPECT_TRUE(load(4109).root->getChildren().empty());
}

// The sprite's material is shared: turning the z-buffer off through one
// node turns it off for every node of that sprite, and only that sprite.
TEST_F(Scene3dSpriteModelTest, ZBufferOffForEveryNodeOfTheSprite)
{
    // Loaded before the other two, so a switch that reached beyond its own sprite would show up
    // here.
    Model plain = load(4112);   // bank 33, before
    Model first = load(4099);   // bank 19
    Model glow = load(4117);    // bank 37
    ASSERT_TRUE(plain.root && first.root && glow.root);
    EXPECT_FALSE(first.root->getMaterial(0).ZBuffer);
    EXPECT_FALSE(glow.root->getMaterial(0).ZBuffer);
    EXPECT_TRUE(plain.root->getMaterial(0).ZBuffer);
    // Built directly, without the model loader, so the disabled z-buffer can only come from the
    // sprite's material. The node lives on the stack and is gone before TearDown frees the table.
    CSpriteSceneNode other(getGame()->m_pSprites[19], 1.0f, true);
    EXPECT_FALSE(other.getMaterial(0).ZBuffer);
    EXPECT_FALSE(getGame()->m_pSprites[19]->m_material.ZBuffer);
}

TEST_F(Scene3dSpriteModelTest, ModelsWithSpriteExtras)
{
    // Both files hold the same scene, so the different sprite positions and animations expected
    // below do not come from the file contents.
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 1}));
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {2, 2, 2}));
    s.nodes.push_back(NodeSpec("a").withMesh(0));
    s.nodes.push_back(NodeSpec("b").withMesh(1));
    saveScene("xuanwo_blue.bdae", s);
    saveScene("boss_final.bdae", s);

    Model eddy = load(76);
    ASSERT_NE(eddy.root, nullptr);
    ISceneNode* swirl = eddy.root->getSceneNodeFromType(irr::scene::ESNT_BILLBOARD);
    ASSERT_NE(swirl, nullptr);
    EXPECT_EQ(swirl->getParent(), eddy.root);
    expectVec(swirl->getPosition(), -0.1f, 0, 0);
    // k_spr_idx is indexed by type id minus 4096: 4113 reads entry 17, and 4123 further down reads
    // entry 27.
    EXPECT_EQ(&swirl->getMaterial(0), &getGame()->m_pSprites[k_spr_idx[4113 - 4096]]->m_material);
    CSpriteSceneNode* node = dynamic_cast<CSpriteSceneNode*>(swirl);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getInstance()->GetCurAnim(), 3);
    EXPECT_FALSE(node->getInstance()->m_bLoop);
    EXPECT_EQ(swirl->getReferenceCount(), 1) << "the model root holds it";
    // A new sprite node starts with EAC_FRUSTUM_BOX, so loading the model must have switched
    // culling off.
    EXPECT_EQ(swirl->getAutomaticCulling(), irr::scene::EAC_OFF);
    EXPECT_NE(eddy.mesh, swirl);

    Model boss = load(96);
    ASSERT_NE(boss.root, nullptr);
    ISceneNode* mark = boss.root->getSceneNodeFromType(irr::scene::ESNT_BILLBOARD);
    ASSERT_NE(mark, nullptr);
    expectVec(mark->getPosition(), -0.1f, 0, 0.75f);
    EXPECT_EQ(&mark->getMaterial(0), &getGame()->m_pSprites[k_spr_idx[4123 - 4096]]->m_material);
    EXPECT_EQ(dynamic_cast<CSpriteSceneNode*>(mark)->getInstance()->GetCurAnim(), 0);
}

TEST_F(Scene3dSpriteModelTest, WithoutTheSpriteTableNothingIsBuilt)
{
    getGame()->FreeSpriteTable();
    ::testing::internal::CaptureStderr();
    Model m = load(4098);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Counting newlines checks that the failure is reported exactly once.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(m.root, nullptr);
    EXPECT_EQ(m.mesh, nullptr);
    EXPECT_EQ(m.timeline, nullptr);
    // TearDown frees the table again, so one is put back for it.
    getGame()->AllocSpriteTable();
}

#endif
