// Models of the actor types: files by the name table, collapse, scale,
// the box mesh, the chosen mesh, extras and material settings.

#include "Scene3dFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "CEmptySceneNode.h"
#include "IBillboardSceneNode.h"
#include "ITexture.h"
#include "SMaterial.h"
#include "Scene3dInternal.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;
using irr::scene::ITimelineController;
using namespace scene3dtest;

namespace
{

void expectVec(const vector3df& v, float x, float y, float z)
{
    // The tolerance is absolute and the same on all three axes; it takes up the rounding of float
    // products such as 3 * 1.2f against 3.6f.
    EXPECT_NEAR(v.X, x, 1e-5f);
    EXPECT_NEAR(v.Y, y, 1e-5f);
    EXPECT_NEAR(v.Z, z, 1e-5f);
}

//! The mesh node of the file node of that name.
ISceneNode* meshOf(ISceneNode* root, const char* name)
{
    // Two steps, because the name belongs to the file's node while the mesh is a node of its own
    // found from there. A missing name and a node without a mesh both give null.
    ISceneNode* node = root->getSceneNodeFromName(name);
    return node ? node->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH) : nullptr;
}

// Recurses depth first, the node itself before its children, so f sees the root too. f must leave
// the child lists alone, since the loop holds an iterator into them.
void forEachNode(ISceneNode* node, const std::function<void(ISceneNode*)>& f)
{
    f(node);
    for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
        forEachNode(*it, f);
}

//! Two quads side by side (the first smaller) at (1, 2, 3) and the origin,
//! and a light.
SceneSpec twoMeshModel()
{
    // The box volumes are 1 and 8, so "big" is the mesh the loader should choose. Three top nodes
    // keep the file's root from being collapsed, and the small quad's offset makes the root's
    // scale show in its absolute position.
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 1}).ofKind(1));
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {2, 2, 2}).ofKind(1));
    s.nodes.push_back(NodeSpec("small").withMesh(0).at(1, 2, 3));
    s.nodes.push_back(NodeSpec("big").withMesh(1));
    s.nodes.push_back(NodeSpec("lamp").withLight());
    return s;
}

} // namespace

class Scene3dModelTest : public Scene3dTest
{
protected:
    struct Model
    {
        ITimelineController* timeline = nullptr;
        ISceneNode* mesh = nullptr;
        ISceneNode* root = nullptr;
    };

    Model load(int type)
    {
        Model m;
        // The call answers 1 even when it finds no model, which the test of missing files relies
        // on; whether there is a model shows in the root.
        EXPECT_EQ(Scene->LoadMeshSceneNode(type, m.timeline, m.mesh, m.root), 1);
        // A null root is left out because TearDown drops what the list holds without a check.
        if (m.root)
            Roots.push_back(m.root);
        return m;
    }

    // Also runs before the test body: the base SetUp calls open(), which calls this virtual method
    // while the list is still empty. The models go first, before the base part takes away the
    // scene and device they were made with.
    void TearDown() override
    {
        for (ISceneNode* r : Roots)
            r->drop();
        // Emptied so that a later call, from open() or at the end of the test, cannot drop the
        // same root twice.
        Roots.clear();
        Scene3dTest::TearDown();
    }

    // Holds one reference per loaded model, the one LoadMeshSceneNode hands to its caller.
    std::vector<ISceneNode*> Roots;
};

TEST_F(Scene3dModelTest, ModelFileChosenMeshScaleAndAnimatedTransforms)
{
    saveScene("hero.bdae", twoMeshModel());
    Model m = load(0);
    ASSERT_NE(m.root, nullptr);
    EXPECT_EQ(m.timeline, nullptr);
    EXPECT_EQ(m.root->getType(), irr::scene::ESNT_COLLADA_ROOT) << "three top nodes: no collapse";
    EXPECT_EQ(m.root->getParent(), nullptr) << "the caller attaches the root";
    // This single reference is the one TearDown gives back through Roots; a higher count would
    // keep the tree alive after the test.
    EXPECT_EQ(m.root->getReferenceCount(), 1);
    ASSERT_NE(m.mesh, nullptr);
    // Volume decides: 2 * 2 * 2 = 8 for "big" against 1 for "small".
    EXPECT_EQ(m.mesh, meshOf(m.root, "big"));
    expectVec(m.root->getScale(), 1.2f, 1.2f, 1.2f);
    // Animated at 0: the small quad's absolute place holds the scale.
    ISceneNode* small = m.root->getSceneNodeFromName("small");
    ASSERT_NE(small, nullptr);
    // (1, 2, 3) times the root's 1.2 gives (1.2, 2.4, 3.6). The test does not animate the tree
    // itself, so the load must have brought the absolute positions up to date.
    expectVec(small->getAbsolutePosition(), 1.2f, 2.4f, 3.6f);
    // The file does have a lamp node, so the load has to leave lights out of the tree it hands
    // over.
    EXPECT_EQ(m.root->getSceneNodeFromType(irr::scene::ESNT_LIGHT), nullptr);
    // Culling off everywhere, lighting on, grey ambient, types unchanged.
    forEachNode(m.root, [](ISceneNode* n) { EXPECT_EQ(n->getAutomaticCulling(), irr::scene::EAC_OFF); });
    EXPECT_TRUE(m.mesh->getMaterial(0).Lighting);
    // The bytes are alpha, red, green, blue from the top: opaque, with 200 (0xc8) in each colour.
    EXPECT_EQ(m.mesh->getMaterial(0).Ambient.color, 0xffc8c8c8u);
    EXPECT_EQ(m.mesh->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
}

// Types that share a file differ only by their treatment.
TEST_F(Scene3dModelTest, SharedFilesDifferByScaleAndBubble)
{
    saveScene("bonus_fish.bdae", twoMeshModel());
    saveScene("rock.bdae", twoMeshModel());
    saveScene("board_meduim.bdae", twoMeshModel());
    saveTga("bubble.tga", 200, 40, 10);

    Model fish = load(62);
    Model bubbled = load(63);
    ASSERT_TRUE(fish.root && bubbled.root);
    expectVec(fish.root->getScale(), 2.4f, 2.4f, 2.4f);
    expectVec(bubbled.root->getScale(), 2.4f, 2.4f, 2.4f);
    // Both models come from one file, so this also shows that the bubble went into the second
    // model's own tree and not into nodes the two share.
    EXPECT_EQ(fish.root->getSceneNodeFromType(irr::scene::ESNT_BILLBOARD), nullptr);
    ISceneNode* bubble = bubbled.root->getSceneNodeFromType(irr::scene::ESNT_BILLBOARD);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getParent(), bubbled.root);
    // The offset is relative to the scaled root: 2.4 times (0.13, 0, 0.3) puts the bubble at
    // (0.312, 0, 0.72) in the root's parent space.
    expectVec(bubble->getPosition(), 0.13f, 0, 0.3f);
    EXPECT_EQ(bubble->getAutomaticCulling(), irr::scene::EAC_OFF);
    EXPECT_EQ(bubble->getMaterial(0).MaterialType, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
    ASSERT_NE(bubble->getMaterial(0).TextureLayer[0].Texture, nullptr);
    EXPECT_NE(std::strstr(bubble->getMaterial(0).TextureLayer[0].Texture->getName().c_str(), "bubble.tga"), nullptr);
    // The cast is valid because the node was found by its billboard type.
    irr::scene::IBillboardSceneNode* board = static_cast<irr::scene::IBillboardSceneNode*>(bubble);
    EXPECT_FLOAT_EQ(board->getSize().Width, 1.8f);
    EXPECT_FLOAT_EQ(board->getSize().Height, 1.8f);
    EXPECT_NE(bubbled.mesh, bubble) << "the bubble is added after the mesh is chosen";

    expectVec(load(77).root->getScale(), 1.2f, 1.2f, 1.2f);
    expectVec(load(78).root->getScale(), 1.08f, 1.08f, 1.08f);
    expectVec(load(9).root->getScale(), 1.08f, 1.08f, 1.08f);
    expectVec(load(97).root->getScale(), 1.2f, 1.2f, 1.2f);
}

TEST_F(Scene3dModelTest, ScaleTable)
{
    struct Case
    {
        int type;
        float scale;
    };
    // Each scale is 1.2 times a factor: 1.56 is 1.2 * 1.3, 0.6 is 1.2 * 0.5 and 0.804 is 1.2 *
    // 0.67. The last three rows have the factor 1, among them 103, the highest type that has a
    // model.
    const Case cases[] = {{2, 1.56f}, {101, 1.56f}, {18, 1.44f}, {99, 1.44f}, {6, 1.8f},   {66, 1.8f},
                          {4, 0.96f}, {93, 0.96f},  {48, 1.38f}, {59, 0.6f},  {92, 0.72f}, {91, 0.9f},
                          {95, 0.804f}, {0, 1.2f},  {103, 1.2f}, {23, 1.2f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The file is named through the type's own table entry, so a new case needs just a type
        // and a scale. Types with the same name write the same contents again.
        saveScene(std::string(names[c.type]) + ".bdae", twoMeshModel());
        Model m = load(c.type);
        ASSERT_NE(m.root, nullptr);
        expectVec(m.root->getScale(), c.scale, c.scale, c.scale);
    }
}

// The box node (any case) is hidden and never chosen; of equal volumes the
// last in depth-first order is.
TEST_F(Scene3dModelTest, BoxMeshIsHiddenAndEqualVolumesTakeTheLast)
{
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {2, 3, 4}));     // 24
    s.meshes.push_back(MeshSpec::quad({-1, -1, -1}, {5, 1, 1}));  // 24, other shape
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {10, 10, 10}));  // the box mesh
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 1}));
    s.nodes.push_back(NodeSpec("first").withMesh(0));
    // The name sits on the parent and the mesh on its child, so hiding must reach down the tree.
    // With a volume of 1000 the box mesh would otherwise win.
    s.nodes.push_back(NodeSpec("BBox").child(NodeSpec("box_shape").withMesh(2)));
    // Depth first, the visible meshes come as first, second, tiny. The two volumes of 24 tie and
    // "second" is the later one; "tiny" comes last of all, but its volume is 1.
    s.nodes.push_back(NodeSpec("group").child(NodeSpec("second").withMesh(1)).child(NodeSpec("tiny").withMesh(3)));
    saveScene("box.bdae", s);
    Model m = load(2);
    ASSERT_NE(m.root, nullptr);
    // Asked for in lower case although the file says "BBox".
    ISceneNode* box = m.root->getSceneNodeFromName("bbox");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(m.mesh, meshOf(m.root, "second"));

    // Hidden meshes are not chosen either; flat meshes still may be.
    SceneSpec flat;
    // A quad without depth has volume 0 whatever its area, 25 here and 81 below. A search that
    // asked for more than 0 would choose nothing.
    flat.meshes.push_back(MeshSpec::quad({0, 0, 0}, {5, 5, 0}));
    flat.meshes.push_back(MeshSpec::quad({0, 0, 0}, {9, 9, 0}));
    flat.nodes.push_back(NodeSpec("a").withMesh(0));
    flat.nodes.push_back(NodeSpec("b").withMesh(1));
    saveScene("diamond.bdae", flat);
    Model f = load(1);
    ASSERT_NE(f.root, nullptr);
    EXPECT_EQ(f.mesh, meshOf(f.root, "b")) << "0 volumes tie: the last";
}

TEST_F(Scene3dModelTest, OneNodeModelLosesItsTopNodes)
{
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 2, 3}));
    // The only top node, one unit along z, so that the root's scale shows as 1.2 in its absolute
    // position.
    s.nodes.push_back(NodeSpec("body").withMesh(0).at(0, 0, 1));
    saveScene("jelly.bdae", s);
    Model m = load(7);
    ASSERT_NE(m.root, nullptr);
    // The file's root gave way to the scene's group, which holds the node.
    EXPECT_NE(m.root->getType(), irr::scene::ESNT_COLLADA_ROOT);
    EXPECT_STREQ(m.root->getName(), "World");
    EXPECT_EQ(m.root->getParent(), nullptr);
    EXPECT_EQ(m.root->getReferenceCount(), 1);
    ASSERT_EQ(m.root->getChildren().size(), 1u);
    EXPECT_EQ(m.mesh, meshOf(m.root, "body"));
    expectVec(m.root->getScale(), 1.2f, 1.2f, 1.2f);
    expectVec(m.mesh->getAbsolutePosition(), 0, 0, 1.2f);
    EXPECT_FALSE(m.mesh->getMaterial(0).Lighting) << "type 7 is unlit";
    // The collapsed tree lives on without the file's root: it animates and
    // draws in the level.
    Scene->m_pLevelRoot->addChild(m.root);
    // Render draws through the active camera, so one is set before the first frame.
    Scene->SetCurCamera(0);
    Scene->Render();
    // A second frame, so the position checked below has to hold when the tree is animated again.
    Scene->Render();
    expectVec(m.mesh->getAbsolutePosition(), 0, 0, 1.2f);
}

// Needs no device, since CollapseModelRoot works on bare nodes. It takes the root by reference and
// puts the child in its place when it collapses.
TEST(Scene3dCollapse, OnlyAnUntransformedChildHoldingOneNode)
{
    struct Case
    {
        const char* what;
        vector3df position;
        irr::core::quaternion rotation;
        int grandChildren;
        int rootChildren;
        bool collapses;
    };
    // Each row marked false breaks one condition and keeps the others, so a failure points at the
    // rule concerned. The offsets of 5e-7 lie inside the tolerance, 0.01 far outside, and the
    // rotation is a quarter turn about z.
    const Case cases[] = {
        {"identity", vector3df(0, 0, 0), irr::core::quaternion(0, 0, 0, 1), 1, 1, true},
        {"within 1e-6", vector3df(5e-7f, 0, -5e-7f), irr::core::quaternion(0, 0, 0, 1), 1, 1, true},
        {"moved", vector3df(0, 0.01f, 0), irr::core::quaternion(0, 0, 0, 1), 1, 1, false},
        {"turned", vector3df(0, 0, 0), irr::core::quaternion(0, 0, 0.7071068f, 0.7071068f), 1, 1, false},
        {"two grandchildren", vector3df(0, 0, 0), irr::core::quaternion(0, 0, 0, 1), 2, 1, false},
        {"no grandchild", vector3df(0, 0, 0), irr::core::quaternion(0, 0, 0, 1), 0, 1, false},
        {"two children", vector3df(0, 0, 0), irr::core::quaternion(0, 0, 0, 1), 1, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ISceneNode* root = new irr::scene::CEmptySceneNode(-1);
        ISceneNode* child = nullptr;
        for (int i = 0; i < c.rootChildren; ++i)
        {
            ISceneNode* n = new irr::scene::CEmptySceneNode(-1);
            root->addChild(n);
            // The parent holds its own reference now; without this drop the reference counts
            // checked below would be too high.
            n->drop();
            // The first child gets the transform and the grandchildren; a second one stays bare
            // and is there just for the count.
            if (!child)
                child = n;
        }
        child->setPosition(c.position);
        child->setRotation(c.rotation);
        for (int i = 0; i < c.grandChildren; ++i)
        {
            ISceneNode* n = new irr::scene::CEmptySceneNode(-1);
            child->addChild(n);
            n->drop();
        }
        ISceneNode* result = root;
        EXPECT_EQ(CollapseModelRoot(result), c.collapses);
        // Compares addresses without reading root, because after a collapse the caller's reference
        // belongs to the child.
        EXPECT_EQ(result, c.collapses ? child : root);
        EXPECT_EQ(result->getParent(), nullptr);
        EXPECT_EQ(result->getReferenceCount(), 1);
        // One drop is enough in both outcomes, as the call leaves the caller with a single
        // reference.
        result->drop();
    }
}

TEST_F(Scene3dModelTest, TypeMaterialRules)
{
    struct Case
    {
        int type;
        bool lighting;
        bool backFaceCulling;
        int materialType;
    };
    // Type 18 is the plain row: lit, culled and solid. The others differ from it in one column
    // each: 19 in culling, 4, 27 and 75 in lighting, and 46, 83 and 70 in the material type.
    const Case cases[] = {
        {19, true, false, irr::video::EMT_SOLID},
        {4, false, true, irr::video::EMT_SOLID},
        {27, false, true, irr::video::EMT_SOLID},
        {75, false, true, irr::video::EMT_SOLID},
        {46, true, true, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF},
        {83, true, true, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF},
        {70, true, true, irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF},
        {18, true, true, irr::video::EMT_SOLID},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        SceneSpec s;
        // Both meshes ask for culling in the file, so a false in the table can come from nothing
        // but the type's rule. The volumes 1 and 8 make "main" the chosen mesh.
        s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 1}).cullingBack());
        s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {2, 2, 2}).cullingBack());
        s.nodes.push_back(NodeSpec("other").withMesh(0));
        s.nodes.push_back(NodeSpec("main").withMesh(1));
        saveScene(std::string(names[c.type]) + ".bdae", s);
        Model m = load(c.type);
        ASSERT_NE(m.mesh, nullptr);
        EXPECT_EQ(m.mesh->getMaterial(0).Lighting, c.lighting);
        // Only the chosen mesh changes.
        ISceneNode* other = meshOf(m.root, "other");
        EXPECT_EQ(other->getMaterial(0).MaterialType, irr::video::EMT_SOLID);
        EXPECT_NE(other->getMaterial(0).Ambient.color, 0xffc8c8c8u);
        EXPECT_TRUE(other->getMaterial(0).BackfaceCulling);
        EXPECT_EQ(m.mesh->getMaterial(0).MaterialType, c.materialType);
        EXPECT_EQ(m.mesh->getMaterial(0).Ambient.color, 0xffc8c8c8u);
        EXPECT_EQ(m.mesh->getMaterial(0).BackfaceCulling, c.backFaceCulling);
    }
}

TEST_F(Scene3dModelTest, MissingFilesAndUnknownTypesGiveNothing)
{
    // These types are in the table, but the temporary folder is still empty. The outputs have to
    // stay null, also for 63, which would get a bubble.
    for (int type : {0, 63, 103, 76, 96})
    {
        SCOPED_TRACE(type);
        Model m = load(type);
        EXPECT_EQ(m.root, nullptr);
        EXPECT_EQ(m.mesh, nullptr);
        EXPECT_EQ(m.timeline, nullptr);
    }
    // -1 and 104 lie just outside the table, the rest far beyond it on both sides.
    for (int type : {-1, 104, 4095, 4132, 100000, -4096})
    {
        SCOPED_TRACE(type);
        ::testing::internal::CaptureStderr();
        // Runs between the start and the end of the capture, so err holds what this one load wrote
        // to stderr.
        Model m = load(type);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Counting line ends asks for exactly one message per unknown type, neither silence nor a
        // repeat.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(m.root, nullptr);
        EXPECT_EQ(m.mesh, nullptr);
    }
    // A model without a visible mesh has a root but no mesh.
    SceneSpec empty;
    // Two top nodes without meshes: nothing to collapse and nothing to choose.
    empty.nodes.push_back(NodeSpec("a"));
    empty.nodes.push_back(NodeSpec("b"));
    saveScene("stone.bdae", empty);
    Model m = load(23);
    EXPECT_NE(m.root, nullptr);
    // Callers therefore have to check the mesh separately from the root.
    EXPECT_EQ(m.mesh, nullptr);
}
