// The scene wrapper's own scene: cameras, light and roots, the camera
// helpers, level and menu scenes with their files, materials and removals,
// and node deletion.

#include "Scene3dFixture.h"

#include <cmath>

#include "CCameraControl.h"
#include "CCameraSceneNode.h"
#include "CEmptySceneNode.h"
#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"
#include "SMaterial.h"
#include "Scene3dInternal.h"

using irr::core::vector3df;
using irr::scene::ICameraSceneNode;
using irr::scene::ISceneNode;
using namespace scene3dtest;

namespace
{

// Both cameras start from this field of view: camera 1 carries it as it is, while camera 0 goes
// through the landscape helper and ends at 0.58290505 * 480 / 320, about 0.87436.
const float k_fov = 0.58290505f;

// The tolerance is absolute, so it tightens as values grow: near 1 it leaves room for many float
// steps, but at 140 neighbouring floats are about 1.5e-5 apart and the component has to match
// exactly.
void expectVec(const vector3df& v, float x, float y, float z)
{
    EXPECT_NEAR(v.X, x, 1e-5f);
    EXPECT_NEAR(v.Y, y, 1e-5f);
    EXPECT_NEAR(v.Z, z, 1e-5f);
}

// Copies the child list into a vector, in list order, so that a test can check positions by index.
// The pointers are borrowed and no reference is taken, so the result must not be used after a
// child is removed.
std::vector<ISceneNode*> childrenOf(ISceneNode* node)
{
    std::vector<ISceneNode*> out;
    for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
        out.push_back(*it);
    return out;
}

// Gathers matching nodes through the engine's own search by type, so nodes at deeper levels are
// counted too, not just direct children.
int countOfType(ISceneNode* root, irr::scene::ESCENE_NODE_TYPE type)
{
    irr::core::array<ISceneNode*> nodes;
    root->getSceneNodesFromType(type, nodes);
    return static_cast<int>(nodes.size());
}

//! The landscape turn applied to a projection matrix by hand.
irr::core::matrix4 turned(const irr::core::matrix4& p)
{
    // The cosine of the quarter turn as float arithmetic leaves it, tiny but not zero. Writing 0
    // here would make element 0 of the product exactly 0 instead of about 1e-8, and the comparison
    // in expectMatrix, which scales with the value, would fail.
    const float c = 1.1924881e-8f;
    // Stored row by row and multiplied from the left, so it mixes the rows of p: row 0 becomes c *
    // row 0 - row 1, row 1 becomes row 0 + c * row 1, and rows 2 and 3 pass through unchanged.
    const float m[16] = {c, -1, -0.0f, 0, 1, c, 0, 0, 0, -0.0f, 1, 0, 0, 0, 0, 1};
    // This constructor leaves the elements unset; the loops below write all sixteen before the
    // matrix is returned.
    irr::core::matrix4 r(irr::core::matrix4::EM4CONST_NOTHING);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * i + k] * p[4 * k + j];
            r[4 * i + j] = sum;
        }
    return r;
}

// EXPECT_FLOAT_EQ allows a few float steps relative to each value, so tiny elements are checked as
// strictly as large ones, while 0 and -0 still count as equal.
void expectMatrix(const irr::core::matrix4& a, const irr::core::matrix4& b)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(a[i], b[i]) << "element " << i;
}

// The scene manager's tree after construction: two cameras, then the level,
// overlay and interface roots, all at the top.
void expectFreshScene(Scene3d& scene, irr::scene::ISceneManager* smgr)
{
    EXPECT_EQ(scene.m_CurLevel, -1);
    EXPECT_EQ(scene.GetCameraCount(), 2);
    EXPECT_EQ(scene.GetCurCameraIdx(), 0);
    const std::vector<ISceneNode*> top = childrenOf(smgr->getRootSceneNode());
    // A failed ASSERT returns from this helper and keeps the indexing below in range, but the
    // calling test carries on. The exact count also matters: a light left at the top of the tree
    // would be a sixth child.
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0], scene.m_Cameras[0]);
    EXPECT_EQ(top[1], scene.m_Cameras[1]);
    EXPECT_EQ(top[2], scene.m_pLevelRoot);
    EXPECT_EQ(top[3], scene.m_pOverlayRoot);
    EXPECT_EQ(top[4], scene.m_pUIRoot);
    EXPECT_EQ(scene.m_pLevelRoot->getType(), irr::scene::ESNT_EMPTY);
    EXPECT_EQ(scene.m_pLight, nullptr);
}

} // namespace

// Works on a camera built by hand with no scene manager, so the helpers are checked through
// nothing but the camera's own getters.
TEST(CameraHelpers, LandscapeProjectionAndFieldOfView)
{
    irr::scene::CCameraSceneNode* camera =
        new irr::scene::CCameraSceneNode(-1, vector3df(0, 0, 0), vector3df(0, 0, 100));
    CCameraControl::SetCamFov(camera, k_fov);
    EXPECT_FLOAT_EQ(camera->getFOV(), k_fov * 480.0f / 320.0f);
    // The getter undoes the setter's factor of 1.5, so callers read back the value they passed in
    // and not the widened one stored in the camera.
    EXPECT_FLOAT_EQ(CCameraControl::GetCamFov(camera), camera->getFOV() * 320.0f / 480.0f);
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 0.6666667f);

    // Every setter rebuilds the plain projection, which the helper turns.
    CCameraControl::SetCamFar(camera, 70);
    CCameraControl::SetCamNear(camera, 6.5f);
    EXPECT_FLOAT_EQ(camera->getFarValue(), 70);
    EXPECT_FLOAT_EQ(camera->getNearValue(), 6.5f);
    // Gives a known unturned projection to start from. The copy on the next line has to be taken
    // before the helper runs, because the helper replaces the camera's matrix and the expected
    // result is computed from the unturned one.
    camera->recalculateProjectionMatrix();
    const irr::core::matrix4 plain = camera->getProjectionMatrix();
    CCameraControl::UpdateIPhoneViewMatrix(camera);
    expectMatrix(camera->getProjectionMatrix(), turned(plain));
    // The quarter turn: row 0 of the result is minus the plain projection's
    // row 1 (plus the tiny cosine share of row 0), row 1 is row 0.
    EXPECT_FLOAT_EQ(camera->getProjectionMatrix()[1], -plain[5]);
    EXPECT_FLOAT_EQ(camera->getProjectionMatrix()[4], plain[0]);
    // Guards the check of element 1 above, which would also pass with zeros on both sides.
    EXPECT_NE(plain[5], 0.0f);
    EXPECT_FALSE(camera->isOrthogonal());

    // The camera was never given a parent, so this gives up the reference from its creation and
    // destroys it.
    camera->drop();

    // No camera: nothing happens.
    CCameraControl::UpdateIPhoneViewMatrix(nullptr);
    CCameraControl::SetCamFov(nullptr, 1);
    EXPECT_EQ(CCameraControl::GetCamFov(nullptr), 0.0f);
}

// The fixture hands over a scene on which Init has not run, which is why the fresh state includes
// a null light pointer.
TEST_F(Scene3dTest, ConstructionMakesTwoCamerasAndThreeRoots)
{
    expectFreshScene(*Scene, smgr());
    EXPECT_EQ(Scene->m_UICamera, 1);
    EXPECT_EQ(Scene->m_nNoRecord, 0);
    EXPECT_NE(Scene->m_pCollisionManager, nullptr);
    EXPECT_EQ(Scene->m_pDriver, Device->getVideoDriver());
    EXPECT_FALSE(Device->getVideoDriver()->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS));
    const irr::video::SColorf ambient = smgr()->getAmbientLight();
    // White ambient light with full alpha, (1, 1, 1, 1), adds up to 4.
    EXPECT_EQ(ambient.r + ambient.g + ambient.b + ambient.a, 4.0f);

    // Camera 0: the landscape values through the helpers, near 1 outside
    // the menu loading.
    ICameraSceneNode* game = Scene->m_Cameras[0];
    EXPECT_FLOAT_EQ(game->getFOV(), k_fov * 480.0f / 320.0f);
    EXPECT_FLOAT_EQ(game->getFarValue(), 70);
    EXPECT_FLOAT_EQ(game->getNearValue(), 1.0f);
    EXPECT_FLOAT_EQ(game->getAspectRatio(), 0.6666667f);
    expectVec(game->getTarget(), 0, 0, 100);
    // Camera 1: field of view and far plane set plainly; up is z.
    ICameraSceneNode* ui = Scene->m_Cameras[1];
    // Unlike camera 0, this one has no 480 / 320 factor on its field of view, so code that reads
    // or sets it must not assume both cameras use the same convention.
    EXPECT_FLOAT_EQ(ui->getFOV(), k_fov);
    EXPECT_FLOAT_EQ(ui->getFarValue(), 70);
    EXPECT_FLOAT_EQ(ui->getNearValue(), 1.0f);
    expectVec(ui->getTarget(), 1, 0, 0);
    expectVec(ui->getUpVector(), 0, 0, 1);
    EXPECT_EQ(Scene->GetCurCameraNode(), game);
}

// Clearing has to work both with a level loaded and on a scene that is already empty. The two
// rounds differ in m_CurLevel: 4 before the first clear, -1 before the second.
TEST_F(Scene3dTest, ClearSceneTwiceLeavesAFreshSceneAndUnloadsMenuAnimatorFiles)
{
    saveSimpleScene("level_0_0_ani1.bdae");
    saveSimpleScene("level_0_6_ani3.bdae");
    saveSimpleScene("level_2_1_ani1.bdae");
    saveSimpleScene("level_2_1.bdae");
    ASSERT_NE(Scene->LoadScene(4), nullptr);
    ASSERT_EQ(Scene->m_CurLevel, 4);
    ASSERT_NE(Scene->m_pLight, nullptr);
    // Moves away from camera 0 so that the fresh state's current index of 0 shows a real reset.
    Scene->SetCurCamera(1);
    for (int round = 0; round < 2; ++round)
    {
        // Animator files of the level (4 is level 2-1) and of the menus
        // enter the cache.
        ASSERT_NE(cache()->get("level_0_0_ani1.bdae", true), nullptr);
        // The files are fetched again in each round because the previous clear may have thrown
        // them out of the cache.
        ASSERT_NE(cache()->get("level_0_6_ani3.bdae", true), nullptr);
        ASSERT_NE(cache()->get("level_2_1_ani1.bdae", true), nullptr);
        Scene->ClearScene();
        SCOPED_TRACE(round);
        expectFreshScene(*Scene, smgr());
        EXPECT_FALSE(cached("level_0_0_ani1.bdae"));
        EXPECT_FALSE(cached("level_0_6_ani3.bdae"));
        // Round 0 clears level 4, so its animator file goes. In round 1 no level is current, so
        // nothing names that file and it stays cached, while the menu files go both times.
        EXPECT_EQ(cached("level_2_1_ani1.bdae"), round == 1) << "the level's files go only while it is loaded";
    }
}

// Init is not idempotent: a second call adds another light and points m_pLight at it, while the
// earlier light stays in the tree.
TEST_F(Scene3dTest, InitAddsOneDirectionalLightPerCall)
{
    Scene->Init();
    irr::scene::ILightSceneNode* first = Scene->m_pLight;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), smgr()->getRootSceneNode());
    expectVec(first->getPosition(), -85, -140, 70);
    const irr::video::SLight& data = first->getLightData();
    EXPECT_EQ(data.Type, irr::video::ELT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(data.SpecularColor.r, 0.7f);
    EXPECT_FLOAT_EQ(data.SpecularColor.g, 0.7f);
    EXPECT_FLOAT_EQ(data.SpecularColor.b, 0.7f);
    EXPECT_FLOAT_EQ(data.SpecularColor.a, 1.0f);
    EXPECT_FLOAT_EQ(data.DiffuseColor.r, 1.0f);
    EXPECT_FLOAT_EQ(data.Radius, 100.0f);
    EXPECT_EQ(first->getID(), -1);
    const irr::core::quaternion& q = first->getRotation();
    // Compared component by component, so the negated quaternion, which describes the same
    // rotation, would not pass.
    EXPECT_FLOAT_EQ(q.X, -0.0025061667f);
    EXPECT_FLOAT_EQ(q.Y, -0.6526624f);
    EXPECT_FLOAT_EQ(q.Z, -0.7576391f);
    EXPECT_FLOAT_EQ(q.W, -0.0029092685f);

    // A value Init does not use, so that finding 70 afterwards proves the second call sets the
    // camera up again.
    Scene->m_Cameras[0]->setFarValue(500);
    Scene->Init();
    // The first light is still alive in the tree, so its address cannot have been reused and
    // different pointers do mean different lights.
    EXPECT_NE(Scene->m_pLight, first);
    EXPECT_EQ(countOfType(smgr()->getRootSceneNode(), irr::scene::ESNT_LIGHT), 2);
    EXPECT_FLOAT_EQ(Scene->m_Cameras[0]->getFarValue(), 70);
}

// Level index -> scene file "level_<w>_<s>.bdae" and its number of
// animator files.
TEST_F(Scene3dTest, LevelScenesAreFoundByTheirFileNumbers)
{
    struct Case
    {
        int level;
        const char* file;
    };
    // Apart from 27, these cases fit blocks of four up to index 19: 7 gives 7 / 4 + 1 = 2 and 7 %
    // 4 + 1 = 4, hence level_2_4. From 20 on the sixth world holds more than four, with 26 as
    // level_6_7, and 27 stands outside the sequence as level_1_0.
    const Case cases[] = {{27, "level_1_0.bdae"}, {19, "level_5_4.bdae"}, {20, "level_6_1.bdae"},
                          {26, "level_6_7.bdae"}, {0, "level_1_1.bdae"},  {7, "level_2_4.bdae"},
                          {25, "level_6_6.bdae"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        Scene->ClearScene();
        // A missing file is an ordinary failure: the result is null and nothing is left under the
        // level root.
        EXPECT_EQ(Scene->LoadScene(c.level), nullptr) << "no file yet";
        EXPECT_TRUE(Scene->m_pLevelRoot->getChildren().empty());
        saveSimpleScene(c.file);
        Scene->ClearScene();
        ISceneNode* root = Scene->LoadScene(c.level);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getParent(), Scene->m_pLevelRoot);
        // LoadScene returns a borrowed pointer. A caller must not drop it, and has to grab it if
        // it is to outlive its removal from the level root.
        EXPECT_EQ(root->getReferenceCount(), 1) << "the level root holds the only reference";
        EXPECT_EQ(root->getType(), irr::scene::ESNT_COLLADA_ROOT);
        EXPECT_EQ(Scene->m_CurLevel, c.level);
    }
    // The count table uses the same level index as LoadScene: 7 is level 2-4 and 27 is level 1-0.
    EXPECT_EQ(k_levelAnimCount[7], 0);
    EXPECT_EQ(k_levelAnimCount[27], 3);
}

TEST_F(Scene3dTest, IndicesOutsideTheTablesLoadNothing)
{
    // These files exist so that an index wrongly clamped to 0 would find something to load and
    // fail the test.
    saveSimpleScene("level_1_1.bdae");
    saveSimpleScene("level_0_0.bdae");
    // Valid level indices run from 0 to 27, so -1 and 28 are the nearest ones outside; the others
    // are far enough off to expose an unchecked table read.
    const int levels[] = {-1, 28, 1000, -100000};
    for (int level : levels)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Scene->LoadScene(level), nullptr);
        // Ending the capture inside the loop is required, since GoogleTest permits one stderr
        // capture at a time.
        const std::string err = ::testing::internal::GetCapturedStderr();
        // One newline means exactly one line of diagnostics for each refused index.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(Scene->m_CurLevel, -1);
    }
    // The menu table is shorter: 7 is already out of range.
    for (int n : {-1, 7, 64})
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Scene->LoadMenuScene(n), nullptr);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_TRUE(Scene->m_pLevelRoot->getChildren().empty());
    EXPECT_EQ(Scene->m_pLight, nullptr) << "nothing was set up";
    // Unloading outside the table does nothing either.
    saveSimpleScene("level_1_1_ani1.bdae");
    // This is the animator file of index 0, the one that would vanish if a bad index were clamped
    // to the start of the table.
    ASSERT_NE(cache()->get("level_1_1_ani1.bdae", true), nullptr);
    for (int level : {-1, 28, -5, 1 << 30})
        UnloadLevelSceneAnimatorFiles(level);
    EXPECT_TRUE(cached("level_1_1_ani1.bdae"));
}

TEST_F(Scene3dTest, LevelAnimatorFilesAreUnloadedByTheirNames)
{
    // Level 27 is (1, 0) with three files; level 7 has none.
    const char* files[] = {"level_1_0_ani1.bdae", "level_1_0_ani2.bdae", "level_1_0_ani3.bdae",
                           "level_1_0_ani4.bdae", "level_2_4.bdae"};
    for (const char* f : files)
    {
        saveSimpleScene(f);
        ASSERT_NE(cache()->get(f, true), nullptr);
    }
    // Level 7 has a count of 0, so nothing is unloaded; even its own scene file level_2_4.bdae,
    // cached here, is left alone.
    UnloadLevelSceneAnimatorFiles(7);
    for (const char* f : files)
        EXPECT_TRUE(cached(f)) << f;
    UnloadLevelSceneAnimatorFiles(27);
    EXPECT_FALSE(cached(files[0]));
    EXPECT_FALSE(cached(files[1]));
    EXPECT_FALSE(cached(files[2]));
    EXPECT_TRUE(cached(files[3])) << "beyond the level's count";
    // The helper unloads whatever file it is given by name, including one that is not an animator
    // file of a level.
    UnloadAnimatorFile("level_2_4.bdae");
    EXPECT_FALSE(cached("level_2_4.bdae"));
    // Neither a name that was never cached nor a null name is an error.
    UnloadAnimatorFile("not_there.bdae");
    UnloadAnimatorFile(nullptr);
}

TEST_F(Scene3dTest, LevelSceneLosesItsCamerasAndLights)
{
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {4, 4, 0}));
    s.nodes.push_back(NodeSpec("ground").withMesh(0));
    // The light hangs below the camera, which shows that stripping a camera does not take its
    // subtree along: the child's node must still be found by name afterwards.
    s.nodes.push_back(NodeSpec("eye").withCamera().child(NodeSpec("lamp_under_eye").withLight()));
    s.nodes.push_back(NodeSpec("lamp").withLight().at(1, 2, 3));
    saveScene("level_1_2.bdae", s);
    // The same content is saved under both names because level index 1 reads level_1_2 and menu
    // scene 2 reads level_0_2.
    saveScene("level_0_2.bdae", s);

    ISceneNode* root = Scene->LoadScene(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(countOfType(root, irr::scene::ESNT_COLLADA_CAMERA), 0);
    EXPECT_EQ(countOfType(root, irr::scene::ESNT_LIGHT), 0);
    EXPECT_EQ(countOfType(root, irr::scene::ESNT_COLLADA_MESH), 1);
    EXPECT_NE(root->getSceneNodeFromName("lamp_under_eye"), nullptr)
        << "the light's own node stays, as an empty group";
    // The scene's only light is the one Init added.
    EXPECT_EQ(countOfType(smgr()->getRootSceneNode(), irr::scene::ESNT_LIGHT), 1);
    EXPECT_EQ(Scene->m_pLight->getParent(), smgr()->getRootSceneNode());

    // Loaded without a ClearScene in between, so the menu scene joins the level that is already
    // under the level root.
    ISceneNode* menu = Scene->LoadMenuScene(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), Scene->m_pLevelRoot);
    EXPECT_EQ(countOfType(menu, irr::scene::ESNT_COLLADA_CAMERA), 0);
    EXPECT_EQ(countOfType(menu, irr::scene::ESNT_LIGHT), 0);
    EXPECT_EQ(Scene->m_CurLevel, 1) << "a menu scene leaves the level alone";
    // Still one light in the whole tree: the menu file's lamps were stripped and no second
    // directional light was added.
    EXPECT_EQ(countOfType(smgr()->getRootSceneNode(), irr::scene::ESNT_LIGHT), 1) << "no Init";
}

namespace
{
//! A scene-database mesh node stand-in with materials of its own.
class FakeMeshNode : public irr::scene::CEmptySceneNode
{
public:
    // Materials start in the state the rules are meant to change: lit, and culling both faces.
    // Depth writing alternates, on for material 0 and off for material 1, so forcing it either way
    // shows on one of them, and leaving it alone shows as the untouched pattern.
    FakeMeshNode(irr::video::E_MATERIAL_TYPE type, irr::video::ITexture* texture, int materials = 2)
        : irr::scene::CEmptySceneNode(-1)
    {
        for (int i = 0; i < materials; ++i)
        {
            irr::video::SMaterial m;
            m.MaterialType = type;
            m.ZWriteEnable = (i % 2) == 0;
            m.Lighting = true;
            m.BackfaceCulling = true;
            m.FrontfaceCulling = true;
            m.setTexture(0, texture);
            Materials.push_back(m);
        }
    }
    // Reporting the mesh type is what makes the material functions treat this node as a mesh,
    // since they leave nodes of other types alone.
    irr::scene::ESCENE_NODE_TYPE getType() const override { return irr::scene::ESNT_COLLADA_MESH; }
    irr::u32 getMaterialCount() const override { return static_cast<irr::u32>(Materials.size()); }
    // Returns a reference into Materials, so changes made by the code under test can be read there
    // directly. The index is not checked and must be below getMaterialCount().
    irr::video::SMaterial& getMaterial(irr::u32 i) override { return Materials[i]; }

    std::vector<irr::video::SMaterial> Materials;
};

// Serves only to carry a name for the material rules to search; it has no pixels, and lock returns
// null.
class NamedTexture : public irr::video::ITexture
{
public:
    explicit NamedTexture(const char* name) : irr::video::ITexture(name) {}
    void* lock(bool = false) override { return 0; }
    void unlock() override {}
    const irr::core::dimension2d<irr::s32>& getOriginalSize() const override { return Size; }
    const irr::core::dimension2d<irr::s32>& getSize() const override { return Size; }
    irr::video::E_DRIVER_TYPE getDriverType() const override { return irr::video::EDT_NULL; }
    irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
    // Two pixels of four bytes each, matching Size and the A8R8G8B8 format.
    irr::u32 getPitch() const override { return 8; }
    void regenerateMipMapLevels() override {}
    irr::core::dimension2d<irr::s32> Size = irr::core::dimension2d<irr::s32>(2, 2);
};

struct MaterialCase
{
    int type;
    const char* texture; // null: no texture
    bool menu;
    // Applies to material 0; material 1 is expected to keep the type it was given.
    int expectedType;
    // Checked for level rows and for menu rows whose type changes. For other menu rows the test
    // ignores it and expects the starting on/off pattern instead.
    bool zWrite;        // every material
    bool twoSided;      // material 0 culls neither face
};
} // namespace

TEST(Scene3dMaterials, LevelAndMenuRulesByTypeAndTextureName)
{
    using namespace irr::video;
    // Level and menu scenes use different name lists. "1122_leaf.tga" turns a level material into
    // the alpha-tested type but does nothing in a menu, and "2118_pl_water.tga" is two-sided in a
    // level but not in a menu. Some menu names, such as "8005_glow.tga", make the material
    // two-sided without changing its type.
    const MaterialCase cases[] = {
        // Level: z-writing by material 0's type.
        {EMT_SOLID, nullptr, false, EMT_SOLID, true, false},
        {EMT_TRANSPARENT_ADD_COLOR, nullptr, false, EMT_TRANSPARENT_ADD_COLOR, false, false},
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "other.tga", false, EMT_TRANSPARENT_ALPHA_CHANNEL, false, false},
        {EMT_TRANSPARENT_ALPHA_CHANNEL_REF, nullptr, false, EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true, false},
        {EMT_TRANSPARENT_VERTEX_ALPHA, nullptr, false, EMT_TRANSPARENT_VERTEX_ALPHA, false, false},
        {EMT_TRANSPARENT_REFLECTION_2_LAYER, nullptr, false, EMT_TRANSPARENT_REFLECTION_2_LAYER, false, false},
        {EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, nullptr, false, EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA, false, false},
        {EMT_LIGHTMAP, nullptr, false, EMT_LIGHTMAP, true, false},
        // Listed names anywhere in the texture's name: alpha test, z-write.
        {EMT_TRANSPARENT_VERTEX_ALPHA, "1122_leaf.tga", false, EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true, false},
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "data/x3137_icebg.tga.old", false, EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true,
         false},
        {EMT_SOLID, "2111_vegetale.tga", false, EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true, false},
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "4008_ice_ground_upper.tga", false, EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true,
         false},
        // Part of a listed name is not the name.
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "122_leaf.tga", false, EMT_TRANSPARENT_ALPHA_CHANNEL, false, false},
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "1122_leaf", false, EMT_TRANSPARENT_ALPHA_CHANNEL, false, false},
        // Water is two-sided and keeps its type.
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "sea/2118_pl_water.tga", false, EMT_TRANSPARENT_ALPHA_CHANNEL, false, true},
        // Menu: no z-writing by type.
        {EMT_TRANSPARENT_ALPHA_CHANNEL, nullptr, true, EMT_TRANSPARENT_ALPHA_CHANNEL, true, false},
        {EMT_SOLID, nullptr, true, EMT_SOLID, true, false},
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "m/8404_plantes.tga", true, EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true, false},
        {EMT_TRANSPARENT_ALPHA_CHANNEL, "1122_leaf.tga", true, EMT_TRANSPARENT_ALPHA_CHANNEL, true, false},
        {EMT_TRANSPARENT_ADD_COLOR, "8005_glow.tga", true, EMT_TRANSPARENT_ADD_COLOR, true, true},
        {EMT_SOLID, "8105_gold.tga", true, EMT_SOLID, true, true},
        {EMT_SOLID, "2118_pl_water.tga", true, EMT_SOLID, true, false},
    };
    for (const MaterialCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " texture " << (c.texture ? c.texture : "-")
                                          << (c.menu ? " menu" : " level"));
        NamedTexture* texture = c.texture ? new NamedTexture(c.texture) : nullptr;
        // The mesh sits two levels below the node passed in, so the functions have to walk the
        // tree, through a group that is not itself a mesh.
        irr::scene::CEmptySceneNode* root = new irr::scene::CEmptySceneNode(-1);
        irr::scene::CEmptySceneNode* group = new irr::scene::CEmptySceneNode(-1);
        FakeMeshNode* node = new FakeMeshNode(static_cast<E_MATERIAL_TYPE>(c.type), texture);
        root->addChild(group);
        group->addChild(node);
        // Culling is switched off on both nodes first; the mesh must come back with box culling
        // while the group stays off.
        group->setAutomaticCulling(irr::scene::EAC_OFF);
        node->setAutomaticCulling(irr::scene::EAC_OFF);
        if (c.menu)
            AdjustMenuSceneMaterials(root);
        else
            AdjustLevelSceneMaterials(root);
        EXPECT_EQ(node->Materials[0].MaterialType, c.expectedType);
        EXPECT_EQ(node->Materials[1].MaterialType, c.type) << "only material 0 changes type";
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_FALSE(node->Materials[i].Lighting);
            if (!c.menu || c.expectedType != c.type)
            {
                // Both materials are expected to follow the decision made from material 0. For a
                // plain additive level mesh, material 0 goes from on to off and material 1 stays
                // off.
                EXPECT_EQ(node->Materials[i].ZWriteEnable, c.zWrite) << "material " << i;
            }
        }
        if (c.menu && c.expectedType == c.type)
        {
            EXPECT_TRUE(node->Materials[0].ZWriteEnable && !node->Materials[1].ZWriteEnable) << "left alone";
        }
        // Two-sided means that neither face is culled. Material 1 keeps its back-face culling even
        // then, as the next check shows.
        EXPECT_EQ(!node->Materials[0].BackfaceCulling && !node->Materials[0].FrontfaceCulling, c.twoSided);
        EXPECT_TRUE(node->Materials[1].BackfaceCulling);
        EXPECT_EQ(node->getAutomaticCulling(), irr::scene::EAC_FRUSTUM_BOX);
        EXPECT_EQ(group->getAutomaticCulling(), irr::scene::EAC_OFF) << "only mesh nodes";
        // Each drop gives up the reference from creation. The parents keep their children alive
        // until the root goes, and the texture is released last because the nodes' materials refer
        // to it.
        node->drop();
        group->drop();
        root->drop();
        if (texture)
            texture->drop();
    }
}

// The same rules on a loaded level: a listed texture turns an alpha
// blended mesh into an alpha-tested one that writes depth.
TEST_F(Scene3dTest, LoadedLevelMeshesTakeTheMaterialRules)
{
    SceneSpec s;
    // "x1102_bg_tree.tga" contains the listed name "1102_bg_tree.tga", whereas the next mesh's
    // "102_bg_tree.tga" lacks its first digit and must stay alpha blended without depth writing.
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 0}).ofKind(1).textured("x1102_bg_tree.tga"));
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 0}).ofKind(1).textured("102_bg_tree.tga"));
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 0}).textured("2118_pl_water.tga"));
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 0}).ofKind(2));
    s.nodes.push_back(NodeSpec("tree").withMesh(0));
    s.nodes.push_back(NodeSpec("not_tree").withMesh(1));
    s.nodes.push_back(NodeSpec("water").withMesh(2));
    s.nodes.push_back(NodeSpec("glow").withMesh(3));
    saveScene("level_3_3.bdae", s);
    // Index 10 is level 3-3: 10 / 4 + 1 = 3 and 10 % 4 + 1 = 3.
    ISceneNode* root = Scene->LoadScene(10);
    ASSERT_NE(root, nullptr);
    // The name belongs to the node from the file; the mesh that carries the materials is then
    // looked up from there by type.
    ISceneNode* tree = root->getSceneNodeFromName("tree")->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
    ISceneNode* notTree =
        root->getSceneNodeFromName("not_tree")->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
    ISceneNode* water = root->getSceneNodeFromName("water")->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
    ISceneNode* glow = root->getSceneNodeFromName("glow")->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
    ASSERT_TRUE(tree && notTree && water && glow);
    EXPECT_EQ(tree->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
    EXPECT_TRUE(tree->getMaterial(0).ZWriteEnable);
    EXPECT_EQ(notTree->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    EXPECT_FALSE(notTree->getMaterial(0).ZWriteEnable);
    EXPECT_EQ(water->getMaterial(0).MaterialType, irr::video::EMT_SOLID);
    // Water writes depth here because its material is solid; the name affects face culling alone.
    // In the table above, alpha-blended water does not write depth.
    EXPECT_TRUE(water->getMaterial(0).ZWriteEnable);
    EXPECT_FALSE(water->getMaterial(0).BackfaceCulling);
    EXPECT_FALSE(water->getMaterial(0).FrontfaceCulling);
    EXPECT_EQ(glow->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ADD_COLOR);
    EXPECT_FALSE(glow->getMaterial(0).ZWriteEnable);
    for (ISceneNode* n : {tree, notTree, water, glow})
    {
        EXPECT_FALSE(n->getMaterial(0).Lighting);
        EXPECT_EQ(n->getAutomaticCulling(), irr::scene::EAC_FRUSTUM_BOX);
    }
}

TEST_F(Scene3dTest, CameraSelection)
{
    // Returns 1 when the index is accepted and 0 when it is refused.
    EXPECT_EQ(Scene->SetCurCamera(1), 1);
    EXPECT_EQ(Scene->GetCurCameraIdx(), 1);
    EXPECT_EQ(smgr()->getActiveCamera(), Scene->m_Cameras[1]);
    EXPECT_EQ(Scene->GetCurCameraNode(), Scene->m_Cameras[1]);
    // Camera 1 is active here, so a refused index that fell back to camera 0 would be noticed. The
    // value 2 is the first one past the two cameras.
    for (int bad : {2, 19, 20, -1, -1000})
    {
        EXPECT_EQ(Scene->SetCurCamera(bad), 0) << bad;
        EXPECT_EQ(Scene->GetCurCameraIdx(), 1);
        EXPECT_EQ(smgr()->getActiveCamera(), Scene->m_Cameras[1]);
    }
    EXPECT_EQ(Scene->SetCurCamera(0), 1);
    EXPECT_EQ(smgr()->getActiveCamera(), Scene->m_Cameras[0]);

    // Without a device the scene has no cameras, so even index 0 is refused. The calls that follow
    // have no result to check; they pass by returning.
    Scene3d bare(nullptr);
    EXPECT_EQ(bare.GetCameraCount(), 0);
    EXPECT_EQ(bare.GetCurCameraNode(), nullptr);
    EXPECT_EQ(bare.SetCurCamera(0), 0);
    bare.ShowAllScene(false);
    bare.PauseScene(true);
    bare.Render();
    bare.DrawUIMeshs(true);
    bare.Init();
}

TEST_F(Scene3dTest, ShowAndPauseActOnTheLevelRoot)
{
    Scene->ShowAllScene(false);
    EXPECT_FALSE(Scene->m_pLevelRoot->isVisible());
    Scene->ShowAllScene(true);
    EXPECT_TRUE(Scene->m_pLevelRoot->isVisible());
    Scene->PauseScene(true);
    EXPECT_TRUE(Scene->m_pLevelRoot->GetOption(irr::scene::EOF_PAUSE));
    // Pausing is limited to the level's branch, so the interface root does not carry the flag
    // while the level is stopped.
    EXPECT_FALSE(Scene->m_pUIRoot->GetOption(irr::scene::EOF_PAUSE));
    Scene->PauseScene(false);
    EXPECT_FALSE(Scene->m_pLevelRoot->GetOption(irr::scene::EOF_PAUSE));
}

namespace
{
//! Counts its deletions.
class CountedNode : public irr::scene::CEmptySceneNode
{
public:
    // The counter is borrowed and written in the destructor, so it has to outlive the node.
    explicit CountedNode(int* deleted) : irr::scene::CEmptySceneNode(-1), Deleted(deleted) {}
    ~CountedNode() override { ++*Deleted; }
    int* Deleted;
};
} // namespace

TEST_F(Scene3dTest, DeleteSceneNodeDestroysTheTree)
{
    int deleted = 0;
    ISceneNode* top = new CountedNode(&deleted);
    Scene->m_pLevelRoot->addChild(top);
    // Hands ownership to the level root: after this drop the parent's reference is the only one
    // left.
    top->drop();
    for (int i = 0; i < 2; ++i)
    {
        ISceneNode* child = new CountedNode(&deleted);
        top->addChild(child);
        child->drop();
        ISceneNode* grandChild = new CountedNode(&deleted);
        child->addChild(grandChild);
        grandChild->drop();
    }
    // DeleteSceneNode takes the pointer by reference and nulls it. That affects the variable
    // passed in and no other copy, so top is dangling after the call and must not be used.
    ISceneNode* node = top;
    DeleteSceneNode(node);
    EXPECT_EQ(node, nullptr);
    // One top node, two children and one grandchild under each: 1 + 2 + 2 = 5.
    EXPECT_EQ(deleted, 5);
    EXPECT_TRUE(Scene->m_pLevelRoot->getChildren().empty());

    // A detached tree: the caller's reference is the last.
    ISceneNode* alone = new CountedNode(&deleted);
    // Unlike under, alone is not dropped by the test: DeleteSceneNode uses up that reference, and
    // a further drop would touch a destroyed node.
    ISceneNode* under = new CountedNode(&deleted);
    alone->addChild(under);
    under->drop();
    DeleteSceneNode(alone);
    EXPECT_EQ(alone, nullptr);
    // The counter carries on from 5, and the two detached nodes bring it to 7.
    EXPECT_EQ(deleted, 7);

    ISceneNode* none = nullptr;
    DeleteSceneNode(none);
    EXPECT_EQ(none, nullptr);
}
