/*
 * Pins down how the scene node base class and the empty node treat ownership, transforms,
 * look-ups, visibility, animators and cloning. Small helper nodes, selectors and animators record
 * the calls made on them or expose their reference counts, and the tests build short trees from
 * them and drive them with OnAnimate, OnUpdateTime and OnRegisterSceneNode. An object starts with
 * one reference that belongs to the test, and a parent or holder adds its own, so the expected
 * counts are the test's share plus the holders'. Absolute transforms are brought up to date by an
 * animation pass or an explicit update, which is why most position checks follow one. The list of
 * manager changes is shared between tests and must be cleared before it is read.
 */
#include "PrintCapture.h"
#include "CEmptySceneNode.h"
#include "ISceneNode.h"
#include "ITriangleSelector.h"
#include "RecordingAnimator.h"
#include "RecordingSceneManager.h"
#include "SceneExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::scene;
using velmora::testing::RecordingAnimator;
using velmora::testing::RecordingSceneManager;
using velmora::testing::expectVector;

namespace
{

// Every node that heard of a changed scene manager, in the order it heard.
std::vector<ISceneNode*> g_managerChanges;

// A plain node with a transform and a box, which records its registrations.
class TestNode : public ISceneNode
{
public:
    // The node starts without a parent, with the ID -1 and a box from -1 to 1 on each axis, which
    // keeps the expected extents easy to work out by hand.
    explicit TestNode(const core::vector3df& position = core::vector3df(0, 0, 0),
                      const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
                      const core::vector3df& scale = core::vector3df(1, 1, 1))
        : ISceneNode(-1, position, rotation, scale), Box(-1, -1, -1, 1, 1, 1)
    {
    }
    void render() override {}
    const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
    // Counts the call before the base class looks at visibility, so a hidden node that is asked to
    // register is still counted. The base call passes registration on to the children; without it
    // the subtree would never be reached.
    void OnRegisterSceneNode() override
    {
        ++Registered;
        ISceneNode::OnRegisterSceneNode();
    }
    // Appends to the shared list, so the order of notification across several nodes can be
    // checked.
    void onChangedSceneManager() override { g_managerChanges.push_back(this); }

    // Public so that a test can change the local box without telling the node.
    core::aabbox3d<f32> Box;
    int Registered = 0;
};

// A selector without triangles; the tests look only at its reference count. Its query methods
// report 0 triangles through n, so a caller never reads an unset count.
class CountingSelector : public ITriangleSelector
{
public:
    s32 getTriangleCount() const override { return 0; }
    void getTriangles(core::triangle3df*, s32, s32& n, const core::matrix4*) const override { n = 0; }
    void getTriangles(core::triangle3df*, s32, s32& n, const core::aabbox3d<f32>&, const core::matrix4*) const override
    {
        n = 0;
    }
    void getTriangles(core::triangle3df*, s32, s32& n, const core::line3d<f32>&, const core::matrix4*) const override
    {
        n = 0;
    }
};

} // namespace

TEST(SceneNode, ConstructionComputesTheAbsoluteTransformAtOnce)
{
    TestNode* node = new TestNode(core::vector3df(1, 2, 3));
    expectVector(node->getAbsolutePosition(), 1, 2, 3);
    // The word includes the three bits 0x38, which a later test sees cleared when a relative
    // matrix is set whole.
    EXPECT_EQ(node->getNodeFlags(), 0x278u);
    EXPECT_EQ(node->getAutomaticCulling(), EAC_BOX);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getType(), ESNT_UNKNOWN);
    EXPECT_STREQ(node->getUID(), "");
    EXPECT_STREQ(node->getScopeID(), "");
    EXPECT_EQ(node->getReferenceCount(), 1);
    node->drop();
}

TEST(SceneNode, ConstructorWithParentAttachesAndComposes)
{
    TestNode* parent = new TestNode(core::vector3df(10, 0, 0));
    CEmptySceneNode* child = new CEmptySceneNode(parent, 0, 4);
    EXPECT_EQ(child->getParent(), parent);
    // One reference is the creator's and one the parent's, so the test still has to drop its own.
    EXPECT_EQ(child->getReferenceCount(), 2);
    // The child sits at its parent's origin, so (10, 0, 0) shows that the parent's transform was
    // already applied in the constructor.
    expectVector(child->getAbsolutePosition(), 10, 0, 0);
    EXPECT_EQ(child->getAutomaticCulling(), EAC_OFF);
    child->drop();
    parent->drop();
}

TEST(SceneNode, ChildFollowsItsParentInTheSameAnimationPass)
{
    TestNode* root = new TestNode();
    TestNode* a = new TestNode(core::vector3df(1, 0, 0));
    TestNode* b = new TestNode(core::vector3df(0, 2, 0));
    root->addChild(a);
    a->addChild(b);
    // The parents hold the nodes from here on, so dropping the root at the end frees the whole
    // chain.
    a->drop();
    b->drop();

    // A node is updated before its children are visited, so a single pass is enough: (1, 0, 0) +
    // (0, 2, 0) = (1, 2, 0).
    root->OnAnimate(0);
    expectVector(b->getAbsolutePosition(), 1, 2, 0);

    a->setPosition(5, 0, 0);
    root->OnAnimate(16);
    expectVector(b->getAbsolutePosition(), 5, 2, 0);
    // The mark for a changed absolute transform does not outlast the pass. Left set, it would make
    // an unmoved node look moved afterwards.
    EXPECT_FALSE(a->getNodeFlags() & ESNF_ABSOLUTE_CHANGED);
    root->drop();
}

TEST(SceneNode, ParentRotationAndScaleComposeWithTheChild)
{
    // The quaternion (0, 0, h, h) is a quarter turn about Z; its matrix, in
    // the engine's convention, takes the child's +X offset to -Y, and scale
    // 2 doubles it. A parent moved to (5, 0, 1) carries the child along.
    const f32 h = 0.70710677f;
    TestNode* parent = new TestNode(core::vector3df(5, 0, 1), core::quaternion(0, 0, h, h), core::vector3df(2, 2, 2));
    TestNode* child = new TestNode(core::vector3df(1, 0, 0));
    TestNode* grandchild = new TestNode(core::vector3df(0, 3, 0));
    parent->addChild(child);
    child->addChild(grandchild);
    child->drop();
    grandchild->drop();
    // Passing true updates the children as well, so no animation pass is needed.
    parent->updateAbsolutePosition(true);
    // The offset (1, 0, 0) doubles to (2, 0, 0), turns to (0, -2, 0) and is added to (5, 0, 1).
    expectVector(child->getAbsolutePosition(), 5, -2, 1);
    // +Y goes to +X, doubled: (6, 0, 0) from the child's place.
    expectVector(grandchild->getAbsolutePosition(), 11, -2, 1);
    parent->drop();
}

TEST(SceneNode, AddChildIgnoresNullAndItself)
{
    TestNode* node = new TestNode();
    node->addChild(0);
    // A node that became its own child would hold a reference to itself and send the recursive
    // walks round in a circle, so the call must leave the tree and the count alone.
    node->addChild(node);
    EXPECT_TRUE(node->getChildren().empty());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getReferenceCount(), 1);
    node->drop();
}

TEST(SceneNode, ReparentingMovesTheNodeAndKeepsItsReferenceCount)
{
    TestNode* first = new TestNode();
    TestNode* second = new TestNode();
    TestNode* child = new TestNode();
    first->addChild(child);
    child->drop();
    ASSERT_EQ(child->getReferenceCount(), 1);

    // The first parent holds the child's only reference. The move has to take a new reference
    // before the old parent lets go, or the child would be destroyed on the way.
    second->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 1);
    EXPECT_EQ(child->getParent(), second);
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_EQ(second->getChildren().size(), 1u);
    // The flag tells the next update that the absolute matrix rests on another parent, even if
    // none of the child's own fields changed.
    EXPECT_TRUE(child->getNodeFlags() & ESNF_PARENT_CHANGED);

    first->drop();
    second->drop();
}

TEST(SceneNode, ChangedSceneManagerReachesTheSubtreeChildrenFirst)
{
    // The list is shared by the whole program, so entries from earlier tests have to go first.
    g_managerChanges.clear();
    RecordingSceneManager* smgr = new RecordingSceneManager();
    TestNode* top = new TestNode();
    TestNode* middle = new TestNode();
    TestNode* leaf = new TestNode();
    top->addChild(middle);
    middle->addChild(leaf);
    middle->drop();
    leaf->drop();
    // Joining nodes that belong to no scene leaves their manager at null, so nothing is reported.
    ASSERT_TRUE(g_managerChanges.empty());

    // The recording manager is also the root node; attaching the top of a finished subtree must
    // hand the manager down to its deepest node.
    smgr->addChild(top);
    top->drop();
    EXPECT_EQ(top->getSceneManager(), smgr);
    EXPECT_EQ(middle->getSceneManager(), smgr);
    EXPECT_EQ(leaf->getSceneManager(), smgr);
    ASSERT_EQ(g_managerChanges.size(), 3u);
    // Children hear first, so by the time a node is told, its whole subtree has already been told.
    EXPECT_EQ(g_managerChanges[0], leaf);
    EXPECT_EQ(g_managerChanges[1], middle);
    EXPECT_EQ(g_managerChanges[2], top);

    // A move passes through no scene (removal clears the manager), so even a
    // move within the scene is heard, by the moved subtree only.
    TestNode* other = new TestNode();
    smgr->addChild(other);
    other->drop();
    g_managerChanges.clear();
    other->addChild(leaf);
    EXPECT_EQ(leaf->getSceneManager(), smgr);
    ASSERT_EQ(g_managerChanges.size(), 1u);
    EXPECT_EQ(g_managerChanges[0], leaf);
    smgr->drop();
}

TEST(SceneNode, RemovingChildren)
{
    RecordingSceneManager* smgr = new RecordingSceneManager();
    TestNode* a = new TestNode();
    TestNode* b = new TestNode();
    smgr->addChild(a);
    smgr->addChild(b);

    // Lives on the stack with its initial reference and is never dropped. That works only because
    // a failed removal leaves the count alone.
    TestNode stranger;
    EXPECT_FALSE(smgr->removeChild(&stranger));

    EXPECT_TRUE(smgr->removeChild(a));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getSceneManager(), nullptr);
    // The test kept its own reference, so the node outlives its removal.
    EXPECT_EQ(a->getReferenceCount(), 1);
    // The second removal finds no such child and must not drop another reference, which would be
    // the test's own.
    EXPECT_FALSE(smgr->removeChild(a));

    // Has the same effect as removal through the parent: the link is cleared and one reference
    // goes.
    b->remove();
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(b->getReferenceCount(), 1);
    EXPECT_TRUE(smgr->getChildren().empty());

    smgr->addChild(a);
    smgr->addChild(b);
    // Children that something else still holds survive, but lose both their parent and their
    // manager.
    smgr->removeAll();
    EXPECT_TRUE(smgr->getChildren().empty());
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getSceneManager(), nullptr);
    EXPECT_EQ(a->getReferenceCount(), 1);
    a->drop();
    b->drop();
    smgr->drop();
}

// A removed child leaves the others in their order, wherever it stood; a
// node is removed only by its own parent.
TEST(SceneNode, RemovingAChildKeepsTheOrderOfTheRest)
{
    TestNode* parent = new TestNode();
    TestNode* other = new TestNode();
    std::vector<TestNode*> kids;
    for (int i = 0; i < 5; ++i)
    {
        // The test keeps its creating reference to each child, so removed ones can be inspected
        // and attached again.
        kids.push_back(new TestNode());
        kids.back()->setID(i);
        parent->addChild(kids.back());
    }
    // Reads the IDs in child order, which makes a change of order visible and not just a change of
    // number.
    auto ids = [parent]() {
        std::vector<s32> out;
        for (ISceneNode* child : parent->getChildren())
            out.push_back(child->getID());
        return out;
    };
    // Another node must refuse the removal and leave the real parent's link as it was.
    EXPECT_FALSE(other->removeChild(kids[2]));
    EXPECT_EQ(kids[2]->getParent(), parent);
    EXPECT_TRUE(parent->removeChild(kids[2]));
    EXPECT_EQ(ids(), (std::vector<s32>{0, 1, 3, 4}));
    // The first and the last of the remaining children go, which covers both ends of the list
    // after the one in the middle.
    kids[0]->remove();
    kids[4]->remove();
    EXPECT_EQ(ids(), (std::vector<s32>{1, 3}));
    // Moved to another parent and back: at the end of the list.
    other->addChild(kids[1]);
    EXPECT_EQ(ids(), (std::vector<s32>{3}));
    // Both are appended behind 3 in the order of the calls, which gives 3, 0, 1.
    parent->addChild(kids[0]);
    parent->addChild(kids[1]);
    EXPECT_EQ(ids(), (std::vector<s32>{3, 0, 1}));
    EXPECT_TRUE(other->getChildren().empty());
    // One reference is the test's and one the current parent's; the moves in between left none
    // behind.
    EXPECT_EQ(kids[1]->getReferenceCount(), 2);
    for (TestNode* kid : kids)
        kid->drop();
    other->drop();
    parent->drop();
}

// The matrices follow every change of what they are made from, however it
// was made: through the setters, through the field references an animator
// writes, a parent that moved, a new parent, a matrix set whole, a changed
// local box; and they stay as they are while nothing changes.
TEST(SceneNode, MatricesFollowEveryChangeOfTheirFields)
{
    TestNode* root = new TestNode(core::vector3df(1, 0, 0));
    TestNode* other = new TestNode(core::vector3df(0, 0, 50));
    TestNode* node = new TestNode(core::vector3df(0, 2, 0));
    root->addChild(node);
    // The two trees are not connected, so a frame has to animate both roots.
    auto frame = [&]() {
        root->OnAnimate(0);
        other->OnAnimate(0);
    };
    frame();
    expectVector(node->getAbsolutePosition(), 1, 2, 0);
    // A frame without changes must give the same result and not apply the parent's transform a
    // second time.
    frame();
    expectVector(node->getAbsolutePosition(), 1, 2, 0);

    // Writing through the reference bypasses the setter, so nothing announces the change. The
    // update itself has to notice that the field differs.
    node->getPositionRef() = core::vector3df(0, 3, 0);
    frame();
    expectVector(node->getAbsolutePosition(), 1, 3, 0);

    // A quarter turn about Z (X onto -Y), then a scale of 2 along X: the
    // local box's X extent becomes a Y extent of 4.
    const f32 h = 0.70710677f;
    node->getRotationRef() = core::quaternion(0, 0, h, h);
    frame();
    const core::matrix4& turned = node->getAbsoluteTransformation();
    // Element 1 is the Y part of the transformed X axis, so -1 means that X now points along -Y.
    EXPECT_NEAR(turned[1], -1.0f, 1e-6f);
    node->getScaleRef() = core::vector3df(2, 1, 1);
    frame();
    // Around the position (1, 3, 0), X keeps an extent of 1 to each side and gives 0 to 2, while Y
    // has 2 to each side and gives 1 to 5.
    expectVector(node->getTransformedBoundingBox().MinEdge, 0, 1, -1);
    expectVector(node->getTransformedBoundingBox().MaxEdge, 2, 5, 1);

    // The local box alone changes: X from -2 to 6 after the scale, turned
    // onto -Y.
    node->Box = core::aabbox3d<f32>(-1, -1, -1, 3, 1, 1);
    frame();
    // The X range from -2 to 6 becomes -6 to 2 when turned onto -Y; added to the position's 3, it
    // gives -3 to 5.
    expectVector(node->getTransformedBoundingBox().MinEdge, 0, -3, -1);
    expectVector(node->getTransformedBoundingBox().MaxEdge, 2, 5, 1);

    root->setPosition(core::vector3df(10, 0, 0));
    frame();
    expectVector(node->getAbsolutePosition(), 10, 3, 0);

    // The local position (0, 3, 0) is kept through the move, so the new parent at z = 50 puts the
    // node at (0, 3, 50).
    other->addChild(node);
    frame();
    expectVector(node->getAbsolutePosition(), 0, 3, 50);

    // A matrix set whole is replaced at the next update from the fields.
    core::matrix4 away;
    away.setTranslation(core::vector3df(-7, -7, -7));
    node->setAbsoluteTransformation(away);
    expectVector(node->getAbsolutePosition(), -7, -7, -7);
    frame();
    expectVector(node->getAbsolutePosition(), 0, 3, 50);

    // A relative matrix set whole keeps its own rotation part until a
    // rotation is set again.
    core::matrix4 shifted;
    shifted.setTranslation(core::vector3df(0, 0, 1));
    node->setRelativeTransformation(shifted);
    frame();
    // The given matrix has no turn and no scale, so element 0 is 1 and both the earlier quarter
    // turn and the scale of 2 are gone.
    EXPECT_EQ(node->getAbsoluteTransformation()[0], 1.0f);
    // The matrix also supplied the position: z = 1 on top of the parent's 50.
    expectVector(node->getAbsolutePosition(), 0, 0, 51);
    // From here the matrix is built from the fields again. Element 1 is -1 and not -2, because the
    // scale was taken from the set matrix as well.
    node->setRotation(core::quaternion(0, 0, h, h));
    frame();
    EXPECT_NEAR(node->getAbsoluteTransformation()[1], -1.0f, 1e-6f);
    EXPECT_NEAR(node->getAbsoluteTransformation()[0], 0.0f, 1e-6f);

    // The sign of a zero reaches the matrix.
    node->getPositionRef() = core::vector3df(-0.0f, 0, 0);
    frame();
    EXPECT_TRUE(std::signbit(node->getRelativeTransformation()[12]));
    node->getPositionRef() = core::vector3df(0.0f, 0, 0);
    frame();
    EXPECT_FALSE(std::signbit(node->getRelativeTransformation()[12]));

    node->drop();
    other->drop();
    root->drop();
}

TEST(SceneNode, RelativeMatrixFromSetRelativeTransformationIsKeptUntilTheNextChange)
{
    TestNode* node = new TestNode();
    core::matrix4 m;
    m.setTranslation(core::vector3df(4, 5, 6));
    // The position, rotation and scale fields are taken from the matrix, while the matrix itself
    // is kept as it was given.
    node->setRelativeTransformation(m);
    // With these three bits clear, the matrix counts as complete and is not rebuilt from the
    // fields when it is read.
    EXPECT_EQ(node->getNodeFlags() & 0x38u, 0u);
    const core::matrix4& r = node->getRelativeTransformation();
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(r[i], m[i]) << i;
    // The identity mark has to travel with the elements, because matrix operations may take
    // shortcuts on it.
    EXPECT_EQ(r.getDefinitelyIdentityMatrix(), m.getDefinitelyIdentityMatrix());
    expectVector(node->getPosition(), 4, 5, 6);
    expectVector(node->getScale(), 1, 1, 1);

    // Only the translation follows a new position; the bits then stay set.
    node->setPosition(7, 8, 9);
    const core::matrix4& moved = node->getRelativeTransformation();
    EXPECT_EQ(moved[12], 7.0f);
    EXPECT_EQ(moved[13], 8.0f);
    EXPECT_EQ(moved[14], 9.0f);
    EXPECT_EQ(moved[0], 1.0f);
    // With a translation in it the matrix may no longer be marked as an identity, or a shortcut
    // could leave the translation out.
    EXPECT_FALSE(moved.getDefinitelyIdentityMatrix());
    EXPECT_EQ(node->getNodeFlags() & 0x38u, 0x38u);
    node->drop();
}

TEST(SceneNode, SetRelativeTransformationTakesRotationAndScaleApart)
{
    TestNode* node = new TestNode();
    const f32 h = 0.70710677f;
    core::matrix4 m = core::quaternion(0, h, 0, h).getMatrix();
    // Scales the first three elements, the transformed X axis, so the scale found below is 3 on X
    // and 1 on Y and Z.
    for (u32 i = 0; i < 3; ++i)
        m[i] *= 3.0f;
    // Element 12 is the X translation, which a matrix made from a quaternion alone does not have.
    m[12] = 1.0f;
    node->setRelativeTransformation(m);
    expectVector(node->getScale(), 3, 1, 1);
    expectVector(node->getPosition(), 1, 0, 0);
    // The quaternion is taken from the scaled matrix, then normalised: not
    // the quarter turn the matrix was made from.
    const core::quaternion& q = node->getRotation();
    EXPECT_NEAR(q.X, 0.0f, 1e-6f);
    // The diagonal is 0, 1, 0, so the trace plus 1 is 2 and the usual trace method gives W =
    // sqrt(2) / 2 = 0.7071. The off-diagonal 3 and 1 give Y = 4 / (2 * 1.4142) = 1.4142. Divided
    // by their length 1.5811, these are 0.8944 and 0.4472.
    EXPECT_NEAR(q.Y, 0.8944272f, 1e-6f);
    EXPECT_NEAR(q.Z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.W, 0.4472137f, 1e-6f);
    node->drop();
}

TEST(SceneNode, ScaleCloseToOneIsTakenAsOne)
{
    // The cases lie on both sides of the tolerance: a scale 0.0000005 away from 1 is taken as
    // exactly 1, while one 0.00001 away is kept.
    const struct
    {
        f32 scaleX;
        f32 expectedElement0;
    } cases[] = {
        {1.0000005f, 1.0f},
        {1.00001f, 1.00001f},
        {0.9999995f, 1.0f},
        {2.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        TestNode* node = new TestNode(core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1),
                                      core::vector3df(c.scaleX, 1, 1));
        // Without rotation, element 0 is the X scale itself. The comparison is exact on purpose,
        // since a tolerance would hide the rounding under test.
        EXPECT_EQ(node->getRelativeTransformation()[0], c.expectedElement0) << c.scaleX;
        node->drop();
    }
}

TEST(SceneNode, TransformedBoxFollowsTheAbsoluteMatrixAndIsCached)
{
    TestNode* node = new TestNode(core::vector3df(10, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(2, 1, 1));
    const core::aabbox3d<f32>& box = node->getTransformedBoundingBox();
    // The X range -1 to 1 doubles to -2 to 2 and moves by 10, which gives 8 to 12.
    expectVector(box.MinEdge, 8, -1, -1);
    expectVector(box.MaxEdge, 12, 1, 1);
    // Reading the box recomputed it and cleared the mark, so further reads return the stored box
    // until something marks it again.
    EXPECT_FALSE(node->getNodeFlags() & ESNF_BOX_STALE);

    // A set absolute matrix does not mark the box stale.
    core::matrix4 m;
    m.setTranslation(core::vector3df(100, 0, 0));
    node->setAbsoluteTransformation(m);
    expectVector(node->getAbsolutePosition(), 100, 0, 0);
    // The node now reports x = 100 while the box still belongs to x = 10. Code that sets the
    // absolute matrix directly cannot count on the box following.
    expectVector(node->getTransformedBoundingBox().MinEdge, 8, -1, -1);

    // The update builds the absolute matrix from the fields again, back at x = 10, where the box
    // from 8 to 12 is right.
    node->updateAbsolutePosition(false);
    expectVector(node->getTransformedBoundingBox().MinEdge, 8, -1, -1);
    node->drop();
}

TEST(SceneNode, NameLookupsFoldOnlyAsciiLettersAndNeedTheWholeName)
{
    TestNode* root = new TestNode();
    TestNode* bone = new TestNode();
    TestNode* bone1 = new TestNode();
    TestNode* umlaut = new TestNode();
    // The longer name sits on the outer node and is visited first, so a search that accepted a
    // matching beginning would return it for "bone".
    bone->setName("bone1");
    bone1->setName("bone");
    // 0xC4 lies outside ASCII. It must match only itself and not 0xE4, while the plain x behind it
    // still folds to X.
    umlaut->setName("\xC4x");
    root->addChild(bone);
    bone->addChild(bone1);
    root->addChild(umlaut);
    bone->drop();
    bone1->drop();
    umlaut->drop();
    root->setName("root");

    const struct
    {
        const char* search;
        ISceneNode* expected;
    } cases[] = {
        {"BONE", bone1}, {"bone", bone1}, {"Bone1", bone}, {"bon", nullptr}, {"bone12", nullptr},
        {"ROOT", root},  {"\xC4x", umlaut}, {"\xE4x", nullptr}, {"\xC4X", umlaut}, {nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(root->getSceneNodeFromName(c.search), c.expected) << (c.search ? c.search : "(null)");
        // The const look-up is a separate overload and has to give the same answer.
        const ISceneNode* constRoot = root;
        EXPECT_EQ(constRoot->getSceneNodeFromName(c.search), c.expected);
    }

    // An empty text finds the first node whose name is empty; setName(null)
    // makes a name empty.
    EXPECT_EQ(root->getSceneNodeFromName(""), nullptr);
    // The cast chooses the overload for narrow strings, since a bare null would fit more than one
    // type.
    bone1->setName(static_cast<const c8*>(nullptr));
    EXPECT_STREQ(bone1->getName(), "");
    // The nameless node is the first one reached with an empty name; before, all four nodes were
    // named and the empty text found nothing.
    EXPECT_EQ(root->getSceneNodeFromName(""), bone1);
    root->drop();
}

TEST(SceneNode, UidAndScopeLookupsMatchTheEmptyBaseIdentifiers)
{
    TestNode* root = new TestNode();
    // The base class answers with empty identifiers, so an empty search text matches at the start
    // node.
    EXPECT_EQ(root->getSceneNodeFromUID(""), root);
    EXPECT_EQ(root->getSceneNodeFromScopeID(""), root);
    EXPECT_EQ(root->getSceneNodeFromUID("x"), nullptr);
    // Null is not treated as an empty text: it finds nothing, although the empty text does.
    EXPECT_EQ(root->getSceneNodeFromUID(nullptr), nullptr);
    EXPECT_EQ(root->getSceneNodeFromScopeID(nullptr), nullptr);
    root->drop();
}

TEST(SceneNode, TypeLookups)
{
    TestNode* root = new TestNode();
    CEmptySceneNode* e1 = new CEmptySceneNode(1);
    CEmptySceneNode* e2 = new CEmptySceneNode(2);
    TestNode* mid = new TestNode();
    // The first empty node lies one level deeper than the second but in an earlier branch, which
    // tells a depth-first search from one that goes level by level.
    root->addChild(mid);
    mid->addChild(e1);
    root->addChild(e2);
    e1->drop();
    e2->drop();
    mid->drop();

    EXPECT_EQ(root->getSceneNodeFromType(ESNT_ANY), root);
    EXPECT_EQ(root->getSceneNodeFromType(ESNT_EMPTY), e1);
    EXPECT_EQ(root->getSceneNodeFromType(ESNT_LIGHT), nullptr);

    core::array<ISceneNode*> out;
    // The null entry must survive, which shows that results are appended and that existing entries
    // are not looked at.
    out.push_back(0);
    root->getSceneNodesFromType(ESNT_EMPTY, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], e1);
    EXPECT_EQ(out[2], e2);

    out.clear();
    root->getSceneNodesFromType(ESNT_ANY, out);
    // Parents come before their children and siblings in the order they were added: root, mid, e1,
    // e2.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], root);
    EXPECT_EQ(out[1], mid);
    EXPECT_EQ(out[2], e1);
    EXPECT_EQ(out[3], e2);
    root->drop();
}

TEST(SceneNode, TypeCodesHaveTheFirstLetterInTheLowestByte)
{
    EXPECT_EQ((u32)ESNT_SCENE_MANAGER, 0x72676D73u);
    const struct
    {
        ESCENE_NODE_TYPE type;
        const char* letters;
    } cases[] = {
        {ESNT_UNKNOWN, "unkn"}, {ESNT_EMPTY, "emty"},  {ESNT_LIGHT, "lght"},
        {ESNT_CAMERA, "cam_"},  {ESNT_BILLBOARD, "bill"}, {ESNT_CAMERA_TARGET_TRACKER, "camT"},
        {ESNT_ANY, "any_"},     {ESNT_PARTICLE_SYSTEM, "ptcl"}, {ESNT_COLLADA_MESH, "daem"},
    };
    for (const auto& c : cases)
    {
        const u32 code = (u32)c.type;
        // Takes the code apart from the lowest byte up, so 0x72676D73 would read "smgr"; the final
        // 0 ends the string.
        const char bytes[5] = {(char)(code & 0xFF), (char)((code >> 8) & 0xFF), (char)((code >> 16) & 0xFF),
                               (char)(code >> 24), 0};
        EXPECT_EQ(std::string(bytes), c.letters);
    }
}

TEST(SceneNode, InvisibleNodesAreNeitherAnimatedNorRegisteredWithTheirSubtree)
{
    TestNode* root = new TestNode();
    TestNode* hidden = new TestNode();
    TestNode* child = new TestNode(core::vector3df(1, 0, 0));
    RecordingAnimator* animator = new RecordingAnimator();
    root->addChild(hidden);
    hidden->addChild(child);
    hidden->drop();
    child->drop();
    child->addAnimator(animator);
    hidden->setVisible(false);

    // Changed while an ancestor is hidden, so the passes below do not reach the node and its
    // absolute position stays at the old x = 1.
    child->setPosition(3, 0, 0);
    root->OnAnimate(5);
    root->OnUpdateTime(5);
    root->OnRegisterSceneNode();
    EXPECT_TRUE(animator->Animated.empty());
    EXPECT_TRUE(animator->UpdateTimes.empty());
    expectVector(child->getAbsolutePosition(), 1, 0, 0);
    // The root still asks its hidden child to register. That child does not pass the call on, so
    // the grandchild's count stays 0.
    EXPECT_EQ(hidden->Registered, 1);
    EXPECT_EQ(child->Registered, 0);

    // Writing the visibility word has the same effect as setVisible.
    hidden->getVisibility() = 1;
    root->OnAnimate(6);
    root->OnRegisterSceneNode();
    EXPECT_EQ(animator->Animated.size(), 1u);
    EXPECT_EQ(child->Registered, 1);
    // The position set while hidden was not lost; the first pass that reaches the node applies it.
    expectVector(child->getAbsolutePosition(), 3, 0, 0);
    animator->drop();
    root->drop();
}

TEST(SceneNode, PauseStopsAnimationAndTimeButNotRegistration)
{
    TestNode* root = new TestNode();
    TestNode* child = new TestNode();
    RecordingAnimator* animator = new RecordingAnimator();
    root->addChild(child);
    child->drop();
    child->addAnimator(animator);

    // Set on the root alone, the pause has to hold back the whole subtree, including the animator
    // on the child.
    root->SetOption(EOF_PAUSE, true);
    EXPECT_TRUE(root->GetOption(EOF_PAUSE));
    root->OnAnimate(1);
    root->OnUpdateTime(1);
    root->OnRegisterSceneNode();
    EXPECT_TRUE(animator->Animated.empty());
    EXPECT_TRUE(animator->UpdateTimes.empty());
    // A paused tree is still registered, so it stays on screen while it stands still.
    EXPECT_EQ(child->Registered, 1);

    root->SetOption(EOF_PAUSE, false);
    // Different times go to the two passes, so a mix-up between them would show in the recorded
    // values. The calls made during the pause are not made up for.
    root->OnAnimate(2);
    root->OnUpdateTime(3);
    ASSERT_EQ(animator->AnimateTimes.size(), 1u);
    EXPECT_EQ(animator->AnimateTimes[0], 2u);
    ASSERT_EQ(animator->UpdateTimes.size(), 1u);
    EXPECT_EQ(animator->UpdateTimes[0], 3u);
    animator->drop();
    root->drop();
}

TEST(SceneNode, DrivenAnimatorsMayRepeatAndAreBound)
{
    TestNode* node = new TestNode();
    RecordingAnimator* animator = new RecordingAnimator();
    node->addAnimator(animator);
    node->addAnimator(animator);
    node->addAnimator(0);
    // One reference is the test's and one belongs to each of the two list entries; the null added
    // nothing.
    EXPECT_EQ(animator->getReferenceCount(), 3);
    EXPECT_EQ(node->getAnimators().size(), 2u);
    // The animator is bound once for each addition, so its unbind calls have to balance in number
    // as well.
    EXPECT_EQ(animator->Bound.size(), 2u);

    node->OnAnimate(7);
    EXPECT_EQ(animator->Animated.size(), 2u);

    // Takes out a single entry even though the animator is listed twice, so the count goes from 3
    // to 2 and one unbind is recorded.
    node->removeAnimator(animator);
    EXPECT_EQ(animator->getReferenceCount(), 2);
    EXPECT_EQ(animator->Unbound.size(), 1u);
    EXPECT_EQ(node->getAnimators().size(), 1u);

    RecordingAnimator* stranger = new RecordingAnimator();
    // An animator that is not in the list is neither unbound nor dropped, otherwise the test's
    // only reference would be lost.
    node->removeAnimator(stranger);
    EXPECT_TRUE(stranger->Unbound.empty());
    EXPECT_EQ(stranger->getReferenceCount(), 1);
    stranger->drop();

    node->removeAnimators();
    EXPECT_TRUE(node->getAnimators().empty());
    EXPECT_EQ(animator->getReferenceCount(), 1);
    // The running total: one from the single removal and one from the entry that was left.
    EXPECT_EQ(animator->Unbound.size(), 2u);
    animator->drop();
    node->drop();
}

TEST(SceneNode, BindedAnimatorsAreHeldOnceAndNotDriven)
{
    TestNode* node = new TestNode();
    RecordingAnimator* animator = new RecordingAnimator();
    node->addBindedAnimator(animator);
    node->addBindedAnimator(animator);
    node->addBindedAnimator(0);
    // The second addition is ignored, so the count is 2 and not 3. This differs from the driven
    // list, which accepts repeats.
    EXPECT_EQ(animator->getReferenceCount(), 2);
    EXPECT_EQ(node->getBindedAnimators().size(), 1u);
    // Adding to this list does not call the animator's bind, yet removal below does call its
    // unbind with the node.
    EXPECT_TRUE(animator->Bound.empty());

    node->OnAnimate(1);
    node->OnUpdateTime(1);
    EXPECT_TRUE(animator->Animated.empty());
    EXPECT_TRUE(animator->UpdateTimes.empty());

    node->removeBindedAnimator(animator);
    EXPECT_EQ(animator->getReferenceCount(), 1);
    ASSERT_EQ(animator->Unbound.size(), 1u);
    EXPECT_EQ(animator->Unbound[0], node);

    // An animator that was removed can be added again; the check for repeats looks only at the
    // current list.
    node->addBindedAnimator(animator);
    node->removeBindedAnimators();
    EXPECT_EQ(animator->getReferenceCount(), 1);
    EXPECT_EQ(animator->Unbound.size(), 2u);
    animator->drop();
    node->drop();
}

TEST(SceneNode, DroppingANodeUnbindsAndReleasesEveryAnimator)
{
    TestNode* node = new TestNode();
    RecordingAnimator* driven = new RecordingAnimator();
    RecordingAnimator* binded = new RecordingAnimator();
    node->addAnimator(driven);
    node->addAnimator(driven);
    node->addBindedAnimator(binded);
    node->drop();

    EXPECT_EQ(driven->getReferenceCount(), 1);
    EXPECT_EQ(binded->getReferenceCount(), 1);
    ASSERT_EQ(driven->Unbound.size(), 2u);
    // Just the pointer values are compared here. The node has been destroyed by now and must not
    // be dereferenced.
    EXPECT_EQ(driven->Unbound[0], driven->Bound[0]);
    EXPECT_EQ(binded->Unbound.size(), 1u);
    driven->drop();
    binded->drop();
}

TEST(SceneNode, DroppingAParentReleasesItsChildren)
{
    TestNode* parent = new TestNode();
    TestNode* child = new TestNode();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2);
    parent->drop();
    EXPECT_EQ(child->getReferenceCount(), 1);
    // The surviving child must not keep a pointer to the destroyed parent, since later calls
    // through it would read freed memory.
    EXPECT_EQ(child->getParent(), nullptr);
    child->drop();
}

TEST(SceneNode, TriangleSelectorIsHeldOnce)
{
    TestNode* node = new TestNode();
    CountingSelector* first = new CountingSelector();
    CountingSelector* second = new CountingSelector();
    node->setTriangleSelector(first);
    // Setting the same selector again must leave the count at 2: one for the test and one for the
    // node.
    node->setTriangleSelector(first);
    EXPECT_EQ(first->getReferenceCount(), 2);
    node->setTriangleSelector(second);
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 2);
    node->setTriangleSelector(0);
    EXPECT_EQ(second->getReferenceCount(), 1);
    node->setTriangleSelector(second);
    // The node's end gives back the selector it still holds.
    node->drop();
    EXPECT_EQ(second->getReferenceCount(), 1);
    first->drop();
    second->drop();
}

TEST(SceneNode, SettingsAndFlags)
{
    TestNode* node = new TestNode();
    node->setIsAnimated(ESNAF_ROTATION, true);
    EXPECT_TRUE(node->isAnimated(ESNAF_ROTATION));
    EXPECT_FALSE(node->isAnimated(ESNAF_POSITION));
    // Takes back just the rotation bit that was set above; the position bit was never touched by
    // either call.
    node->setIsAnimated(ESNAF_ROTATION, false);
    EXPECT_FALSE(node->isAnimated(ESNAF_ROTATION));

    node->setIsDebugObject(true);
    EXPECT_TRUE(node->isDebugObject());
    node->setIsDebugObject(false);
    EXPECT_FALSE(node->isDebugObject());

    // Replaces the whole word, so the bits set by the constructor are gone as well.
    node->SetNodeFlags(0x5);
    EXPECT_EQ(node->getNodeFlags(), 0x5u);

    int data = 0;
    node->setGameData(&data);
    node->setCameraOffset(2.5f);
    node->setRenderingLayer(3);
    EXPECT_EQ(node->getGameData(), &data);
    EXPECT_EQ(node->getCameraOffset(), 2.5f);
    EXPECT_EQ(node->getRenderingLayer(), 3);
    // The base class has no copy to offer and answers null, so callers must check before using a
    // clone.
    EXPECT_EQ(node->clone(), nullptr);
    EXPECT_EQ(node->getMaterialCount(), 0u);
    // The material helpers do nothing on a node without materials.
    node->setMaterialFlag(video::EMF_LIGHTING, false);
    node->setMaterialTexture(0, 0);
    node->drop();
}

// A node deleted outright (not by its last drop) still gives back its
// animators of both lists.
TEST(SceneNode, DeletedWithoutItsLastDropItReleasesItsAnimators)
{
    velmora::testing::RecordingAnimator* plain = new velmora::testing::RecordingAnimator();
    velmora::testing::RecordingAnimator* bound = new velmora::testing::RecordingAnimator();
    TestNode* node = new TestNode();
    node->addAnimator(plain);
    node->addBindedAnimator(bound);
    EXPECT_EQ(plain->getReferenceCount(), 2);
    EXPECT_EQ(bound->getReferenceCount(), 2);
    // Bypasses the reference count, so the destructor path has to release both lists. Counts of
    // exactly 1 also show that nothing is released twice.
    delete node;
    EXPECT_EQ(plain->getReferenceCount(), 1);
    EXPECT_EQ(bound->getReferenceCount(), 1);
    plain->drop();
    bound->drop();
}

namespace
{
// An animator that can be copied: the copy keeps the tag.
class CloningAnimator : public velmora::testing::RecordingAnimator
{
public:
    explicit CloningAnimator(int tag) : Tag(tag) {}
    // The copy is returned with one reference that belongs to the caller. It starts with empty
    // records and shares only the tag.
    ISceneNodeAnimator* createClone() override { return new CloningAnimator(Tag); }
    int Tag;
};
} // namespace

// A clone gets copies of the animators that can be copied, held by the clone
// alone; the original keeps its own.
TEST(SceneNode, CloneCopiesTheAnimatorsThatCanBeCopied)
{
    CEmptySceneNode* node = new CEmptySceneNode(4);
    CloningAnimator* first = new CloningAnimator(7);
    velmora::testing::RecordingAnimator* fixed = new velmora::testing::RecordingAnimator();
    CloningAnimator* second = new CloningAnimator(9);
    for (ISceneNodeAnimator* a : std::initializer_list<ISceneNodeAnimator*>{first, fixed, second})
    {
        node->addAnimator(a);
        // Leaves the node as the only holder, which makes the expected count of 1 after cloning
        // meaningful.
        a->drop();
    }
    // With no parent given and none on the original, the copy stands alone and the test has to
    // drop it.
    ISceneNode* copy = node->clone(0, 0);
    ASSERT_NE(copy, nullptr);
    // The recording animator in the middle yields no copy and is skipped, without ending the loop
    // before the third one.
    ASSERT_EQ(copy->getAnimators().size(), 2u);
    std::vector<int> tags;
    for (ISceneNodeAnimator* a : copy->getAnimators())
    {
        EXPECT_NE(a, first);
        EXPECT_NE(a, second);
        // The creating reference has to be given up once the clone holds the animator, otherwise
        // the copies would outlive their node.
        EXPECT_EQ(a->getReferenceCount(), 1);
        // The cast holds because the animators that produced a copy are of this class.
        tags.push_back(static_cast<CloningAnimator*>(a)->Tag);
    }
    // The order of the originals is kept, with the gap closed.
    EXPECT_EQ(tags, (std::vector<int>{7, 9}));
    EXPECT_EQ(node->getAnimators().size(), 3u);
    EXPECT_EQ(first->getReferenceCount(), 1);
    copy->drop();
    node->drop();
}

TEST(SceneNode, LogTreeStaysInsideItsLineAtAnyDepth)
{
    TestNode* root = new TestNode();
    TestNode* child = new TestNode();
    root->addChild(child);
    child->drop();
    root->setName("top");
    // Much longer than a line, so the child's text is cut at all the depths tested.
    child->setName(std::string(200, 'n').c_str());
    // The text is the UID, the name and the scope ID joined by spaces, built from the node's own
    // getters so that it follows whatever they return.
    const std::string rootText = std::string(root->getUID()) + " top " + root->getScopeID();
    const std::string childText =
        std::string(child->getUID()) + " " + std::string(200, 'n') + " " + child->getScopeID();
    // A line is the depth's spaces and as much of the text as fits in 79
    // characters; from depth 79 on only spaces (80 of them from depth 80).
    auto line = [](s32 depth, const std::string& text) {
        if (depth < 0)
            depth = 0;
        if (depth >= 80)
            return std::string(80, ' ');
        // At depth 40 this is 40 spaces and 39 characters of text; at depth 79 it is 79 spaces and
        // nothing else.
        return std::string((size_t)depth, ' ') + text.substr(0, (size_t)(79 - depth));
    };
    // 78 leaves room for one character, 79 for none, and 80 and 1000 lie past the limit. The
    // negative depth must count as 0.
    for (s32 depth : {-5, 0, 40, 78, 79, 80, 1000})
    {
        SCOPED_TRACE(depth);
        // Emptied for each depth, so the two entries read below belong to this call.
        capturedPrints().clear();
        root->LogTree(depth);
        ASSERT_EQ(capturedPrints().size(), 2u);
        EXPECT_EQ(capturedPrints()[0], line(depth, rootText));
        // A negative depth becomes 0 before it is passed on, so for -5 the child is printed at 1
        // and not at -4.
        EXPECT_EQ(capturedPrints()[1], line(depth < 0 ? 1 : depth + 1, childText));
    }
    // Looks at the last round, where the child would stand at depth 1001, and its line is still 80
    // characters long.
    EXPECT_EQ(capturedPrints()[1].size(), 80u);
    root->drop();
}

TEST(EmptySceneNode, CullingDependsOnTheConstructor)
{
    CEmptySceneNode* detached = new CEmptySceneNode(7);
    // The constructor that takes only an ID leaves box culling on; the one that takes a parent
    // turns it off, so culling depends on how the node was made and not on whether it has a
    // parent.
    EXPECT_EQ(detached->getAutomaticCulling(), EAC_BOX);
    EXPECT_EQ(detached->getID(), 7);
    EXPECT_EQ(detached->getType(), ESNT_EMPTY);
    expectVector(detached->getBoundingBox().MaxEdge, 1, 1, 1);

    RecordingSceneManager* smgr = new RecordingSceneManager();
    CEmptySceneNode* attached = new CEmptySceneNode(smgr, smgr, 7);
    EXPECT_EQ(attached->getAutomaticCulling(), EAC_OFF);
    EXPECT_EQ(attached->getSceneManager(), smgr);

    // It never registers itself, only passes registration on.
    smgr->OnRegisterSceneNode();
    EXPECT_TRUE(smgr->Registrations.empty());
    attached->drop();
    detached->drop();
    smgr->drop();
}

TEST(EmptySceneNode, CloneCopiesMembersAndJoinsItsParentsScene)
{
    RecordingSceneManager* smgr = new RecordingSceneManager();
    CEmptySceneNode* source = new CEmptySceneNode(9);
    smgr->addChild(source);
    source->drop();
    source->setName("src");
    source->setPosition(1, 2, 3);
    source->updateAbsolutePosition(false);

    // With null for both arguments the copy joins the original's own parent and scene.
    ISceneNode* copy = static_cast<CEmptySceneNode*>(source)->clone(0, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), smgr);
    // The parent holds the only reference, so the caller must not drop this copy.
    EXPECT_EQ(copy->getReferenceCount(), 1);
    EXPECT_EQ(copy->getSceneManager(), smgr);
    EXPECT_EQ(copy->getID(), 9);
    EXPECT_STREQ(copy->getName(), "src");
    // The original came from the constructor without a parent, and its box culling is copied over.
    // A value of EAC_OFF here would mean that the setting of the copy's own constructor was left
    // in place.
    EXPECT_EQ(copy->getAutomaticCulling(), EAC_BOX);
    expectVector(copy->getBoundingBox().MinEdge, -1, -1, -1);
    expectVector(copy->getPosition(), 1, 2, 3);
    EXPECT_EQ(smgr->getChildren().size(), 2u);

    // Without a parent the copy belongs to the caller and to no scene.
    CEmptySceneNode* lone = new CEmptySceneNode(3);
    ISceneNode* loneCopy = lone->clone(0, 0);
    ASSERT_NE(loneCopy, nullptr);
    EXPECT_EQ(loneCopy->getParent(), nullptr);
    // Here the single reference is the caller's, so this copy has to be dropped, unlike the one
    // that joined a parent.
    EXPECT_EQ(loneCopy->getReferenceCount(), 1);
    loneCopy->drop();
    lone->drop();
    smgr->drop();
}
