// Animation of the loaded scenes and models: the animator files of levels
// and menu scenes, looping timelines, and the model's timeline.

#include "Scene3dFixture.h"

#include "ISceneNodeAnimator.h"

#include "ITimelineController.h"

using irr::scene::ISceneNode;
using irr::scene::ISceneNodeAnimator;
using namespace scene3dtest;

namespace
{
//! One mesh node "only"; with animate, a track moving it over length ms.
SceneSpec animatedScene(bool animate, int length = 1000)
{
    SceneSpec s;
    s.meshes.push_back(MeshSpec::quad({0, 0, 0}, {1, 1, 1}));
    s.nodes.push_back(NodeSpec("only").withMesh(0));
    s.nodes.push_back(NodeSpec("other").withMesh(0));
    if (animate)
        s.animations.push_back({"only", length});
    return s;
}

std::vector<ISceneNodeAnimator*> animatorsOf(ISceneNode* node)
{
    std::vector<ISceneNodeAnimator*> out;
    for (auto it = node->getAnimators().begin(); it != node->getAnimators().end(); ++it)
        out.push_back(*it);
    return out;
}
} // namespace

// A level scene with animation and its animator file.
TEST_F(Scene3dTest, AnimatedFilesLoad)
{
    saveScene("level_2_2.bdae", animatedScene(true));
    saveScene("level_2_2_ani1.bdae", animatedScene(true));
    ISceneNode* root = Scene->LoadScene(5);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getSceneNodeFromName("only"), nullptr);
    // The root's reference and the animated node's binding; the creation
    // reference was given back.
    ASSERT_EQ(animatorsOf(root).size(), 2u);
    for (ISceneNodeAnimator* a : animatorsOf(root))
        EXPECT_EQ(a->getReferenceCount(), 2);
}

// Level 27 is (1, 0) with three animator files; level 7 (2, 4) has none.
// Every file is added, then held by the root and the node it moves, and loops.
TEST_F(Scene3dTest, LevelAnimatorFilesByTheTableStoppingAtTheFirstMissing)
{
    saveScene("level_1_0.bdae", animatedScene(true));
    for (int i = 1; i <= 4; ++i)
        saveScene("level_1_0_ani" + std::to_string(i) + ".bdae", animatedScene(true));
    ISceneNode* root = Scene->LoadScene(27);
    ASSERT_NE(root, nullptr);
    std::vector<ISceneNodeAnimator*> animators = animatorsOf(root);
    ASSERT_EQ(animators.size(), 4u) << "the scene's own and three files";
    for (ISceneNodeAnimator* a : animators)
    {
        EXPECT_EQ(a->getReferenceCount(), 2) << "the root and the animated node's binding";
        ASSERT_NE(a->getTimelineCtrl(), nullptr);
        EXPECT_TRUE(a->getTimelineCtrl()->getLoop());
    }

    saveScene("level_2_4.bdae", animatedScene(false));
    saveScene("level_2_4_ani1.bdae", animatedScene(true));
    Scene->ClearScene();
    root = Scene->LoadScene(7);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->getAnimators().empty());

    // Level 4 (2, 1) has six: the second missing stops the loop.
    saveScene("level_2_1.bdae", animatedScene(false));
    saveScene("level_2_1_ani1.bdae", animatedScene(true));
    saveScene("level_2_1_ani3.bdae", animatedScene(true));
    Scene->ClearScene();
    root = Scene->LoadScene(4);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(animatorsOf(root).size(), 1u);
}

TEST_F(Scene3dTest, MenuAnimatorFilesLoopButNotTheScenesOwn)
{
    saveScene("level_0_6.bdae", animatedScene(true));
    for (int i = 1; i <= 3; ++i)
        saveScene("level_0_6_ani" + std::to_string(i) + ".bdae", animatedScene(true));
    ISceneNode* root = Scene->LoadMenuScene(6);
    ASSERT_NE(root, nullptr);
    std::vector<ISceneNodeAnimator*> animators = animatorsOf(root);
    ASSERT_EQ(animators.size(), 4u);
    for (size_t i = 1; i < animators.size(); ++i)
        EXPECT_TRUE(animators[i]->getTimelineCtrl()->getLoop());
}

// A model gets a looping timeline only from an animation of some length;
// with one it keeps its top node.
TEST_F(Scene3dTest, ModelTimelineOnlyWithLength)
{
    SceneSpec one = animatedScene(true, 500);
    one.nodes.pop_back();
    saveScene("jelly.bdae", one);
    irr::scene::ITimelineController* timeline = nullptr;
    ISceneNode* mesh = nullptr;
    ISceneNode* root = nullptr;
    Scene->LoadMeshSceneNode(7, timeline, mesh, root);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->getLoop());
    EXPECT_EQ(timeline, (*root->getAnimators().begin())->getTimelineCtrl());
    EXPECT_EQ(root->getType(), irr::scene::ESNT_COLLADA_ROOT) << "a timeline keeps the top node";
    root->drop();

    // An animation over no time gives no timeline: the model collapses.
    SceneSpec still = animatedScene(true, 0);
    still.nodes.pop_back();
    saveScene("leaf.bdae", still);
    Scene->LoadMeshSceneNode(4, timeline, mesh, root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(timeline, nullptr);
    EXPECT_NE(root->getType(), irr::scene::ESNT_COLLADA_ROOT) << "collapsed";
    root->drop();
}
