// OnAnimate's still-subtree shortcut: a subtree that nothing changed is not
// visited again, and every change that a visit would react to makes it
// visited again, with exactly the results of a visit.

#include "CEmptySceneNode.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "RecordingAnimator.h"
#include "SceneExpect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace irr;
using namespace irr::scene;
using velmora::testing::RecordingAnimator;
using velmora::testing::expectVector;

namespace
{

typedef core::vector3df V;

const u32 AFTER_VISIT = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED | ESNF_BOX_STALE;

// root (1, 2, 3) scaled by 2 > child (10, 0, 0) > grandchild (0, 5, 0): the
// child is at (21, 2, 3), the grandchild at (21, 12, 3).
struct Tree
{
    Tree()
        : root(new CEmptySceneNode(1)), child(new CEmptySceneNode(2)), grandchild(new CEmptySceneNode(3))
    {
        root->setPosition(V(1, 2, 3));
        root->setScale(V(2, 2, 2));
        child->setPosition(V(10, 0, 0));
        grandchild->setPosition(V(0, 5, 0));
        root->addChild(child);
        child->addChild(grandchild);
        child->drop();
        grandchild->drop();
    }
    ~Tree() { root->drop(); }
    void animate() { root->OnAnimate(100); }

    ISceneNode* root;
    ISceneNode* child;
    ISceneNode* grandchild;
};

// Moves its node by one along y at its first call.
class StepAnimator : public ISceneNodeAnimator
{
public:
    void animateNode(ISceneNode* node, u32) override
    {
        if (!Moved)
            node->setPosition(node->getPosition() + V(0, 1, 0));
        Moved = true;
    }
    bool Moved = false;
};

// An empty node that counts the calls of its OnAnimate and lets a still
// parent skip it.
class CountingNode : public CEmptySceneNode
{
public:
    CountingNode() : CEmptySceneNode(9) {}
    void OnAnimate(u32 timeMs) override
    {
        ++Calls;
        CEmptySceneNode::OnAnimate(timeMs);
    }
    E_STILL_ANIMATION getStillAnimation() const override { return ESA_WHOLE; }
    int Calls = 0;
};

struct ChangeCase
{
    std::string name;
    std::function<void(Tree&)> change;
    V child;
    V grandchild;
};

// Turned off, the grandchild is moved and a pass leaves it where it was;
// then turned on again.
void MovedWhileOff(Tree& t, const std::function<void(Tree&, bool)>& setOff)
{
    setOff(t, true);
    t.grandchild->setPosition(V(0, 6, 0));
    t.animate();
    expectVector(t.grandchild->getAbsolutePosition(), 21, 12, 3, 0);
    setOff(t, false);
}

} // namespace

TEST(StillSubtree, ASecondPassOverAnUnchangedTreeSkipsItAndChangesNothing)
{
    Tree t;
    CountingNode* leaf = new CountingNode;
    t.grandchild->addChild(leaf);
    leaf->drop();
    t.animate();
    EXPECT_TRUE(t.root->isStillSubtree());
    EXPECT_EQ(leaf->Calls, 1);

    // The same bits through the setters, as an actor's display step writes
    // them every frame, keep the mark.
    t.root->setPosition(V(1, 2, 3));
    t.root->setScale(V(2, 2, 2));
    t.root->setRotation(core::quaternion(0, 0, 0, 1));
    t.child->setVisible(true);
    t.child->SetOption(EOF_PAUSE, false);
    t.animate();
    EXPECT_TRUE(t.root->isStillSubtree());
    EXPECT_EQ(leaf->Calls, 1);
    expectVector(t.child->getAbsolutePosition(), 21, 2, 3, 0);
    expectVector(t.grandchild->getAbsolutePosition(), 21, 12, 3, 0);
    for (ISceneNode* n : {t.root, t.child, t.grandchild, static_cast<ISceneNode*>(leaf)})
        EXPECT_EQ(n->getNodeFlags(), AFTER_VISIT) << n->getID();

    // A different bit pattern (-0 for 0) is a change.
    t.grandchild->setPosition(V(-0.0f, 5, 0));
    t.animate();
    EXPECT_EQ(leaf->Calls, 2);
}

TEST(StillSubtree, EveryChangeMakesThePassVisitAgain)
{
    const std::vector<ChangeCase> cases = {
        {"grandchild moved", [](Tree& t) { t.grandchild->setPosition(V(0, 6, 0)); }, V(21, 2, 3), V(21, 14, 3)},
        {"parent moved", [](Tree& t) { t.child->setPosition(V(20, 0, 0)); }, V(41, 2, 3), V(41, 12, 3)},
        {"root scaled", [](Tree& t) { t.root->setScale(V(1, 1, 1)); }, V(11, 2, 3), V(11, 7, 3)},
        {"root turned a half turn about z", [](Tree& t) { t.root->setRotation(core::quaternion(0, 0, 1, 0)); },
         V(-19, 2, 3), V(-19, -8, 3)},
        {"grandchild re-parented", [](Tree& t) { t.root->addChild(t.grandchild); }, V(21, 2, 3), V(1, 12, 3)},
        {"node added below, the grandchild moved under it",
         [](Tree& t) {
             CEmptySceneNode* added = new CEmptySceneNode(4);
             added->setPosition(V(0, 5, 0));
             t.child->addChild(added);
             added->drop();
             t.animate();
             t.animate();
             expectVector(added->getAbsolutePosition(), 21, 12, 3, 0);
             added->addChild(t.grandchild);
         },
         V(21, 2, 3), V(21, 22, 3)},
        {"relative matrix set",
         [](Tree& t) {
             core::matrix4 m;
             m.setTranslation(V(0, 7, 0));
             t.grandchild->setRelativeTransformation(m);
         },
         V(21, 2, 3), V(21, 16, 3)},
        {"absolute matrix set (the pass rebuilds it)",
         [](Tree& t) {
             core::matrix4 m;
             m.setTranslation(V(100, 0, 0));
             t.child->setAbsoluteTransformation(m);
         },
         V(21, 2, 3), V(21, 12, 3)},
        {"animator added",
         [](Tree& t) {
             StepAnimator* a = new StepAnimator;
             t.grandchild->addAnimator(a);
             a->drop();
         },
         V(21, 2, 3), V(21, 14, 3)},
        {"hidden, moved, shown again",
         [](Tree& t) { MovedWhileOff(t, [](Tree& u, bool off) { u.grandchild->setVisible(!off); }); }, V(21, 2, 3),
         V(21, 14, 3)},
        {"paused, moved, resumed",
         [](Tree& t) { MovedWhileOff(t, [](Tree& u, bool off) { u.child->SetOption(EOF_PAUSE, off); }); }, V(21, 2, 3),
         V(21, 14, 3)},
        {"shown through a kept visibility reference",
         [](Tree& t) {
             u32& visible = t.child->getVisibility();
             visible = 0;
             t.grandchild->setPosition(V(0, 6, 0));
             t.animate();
             t.animate();
             visible = 1;
         },
         V(21, 2, 3), V(21, 14, 3)},
        {"moved through a kept position reference",
         [](Tree& t) {
             V& position = t.grandchild->getPositionRef();
             t.animate();
             t.animate();
             position = V(0, 6, 0);
         },
         V(21, 2, 3), V(21, 14, 3)},
    };
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tree t;
        t.animate();
        t.animate();
        ASSERT_TRUE(t.root->isStillSubtree());
        c.change(t);
        t.animate();
        expectVector(t.child->getAbsolutePosition(), c.child.X, c.child.Y, c.child.Z, 0);
        expectVector(t.grandchild->getAbsolutePosition(), c.grandchild.X, c.grandchild.Y, c.grandchild.Z, 0);
        // Nothing more changes it: the next pass leaves the same.
        t.animate();
        expectVector(t.grandchild->getAbsolutePosition(), c.grandchild.X, c.grandchild.Y, c.grandchild.Z, 0);
    }
}

TEST(StillSubtree, AnimatorsAndRemovedNodesAreVisited)
{
    Tree t;
    t.animate();
    RecordingAnimator* recorder = new RecordingAnimator;
    t.child->addAnimator(recorder);
    t.animate();
    t.animate();
    EXPECT_EQ(recorder->Animated.size(), 2u);
    EXPECT_FALSE(t.root->isStillSubtree());
    t.child->removeAnimators();
    recorder->drop();

    // Taken out of the tree, the child is where its own transform puts it;
    // still on its own and put under a node, it follows that node.
    t.animate();
    t.animate();
    ASSERT_TRUE(t.root->isStillSubtree());
    t.child->grab();
    t.root->removeChild(t.child);
    t.child->OnAnimate(200);
    expectVector(t.child->getAbsolutePosition(), 10, 0, 0, 0);
    expectVector(t.grandchild->getAbsolutePosition(), 10, 5, 0, 0);
    t.child->OnAnimate(200);
    ASSERT_TRUE(t.child->isStillSubtree());
    t.root->addChild(t.child);
    t.child->drop();
    t.animate();
    expectVector(t.child->getAbsolutePosition(), 21, 2, 3, 0);
    expectVector(t.grandchild->getAbsolutePosition(), 21, 12, 3, 0);
}

TEST(StillSubtree, FlagsAreThoseOfAVisit)
{
    Tree t;
    t.animate();
    t.animate();
    // A box read clears the stale bit, which a visit sets again.
    t.grandchild->getTransformedBoundingBox();
    EXPECT_EQ(t.grandchild->getNodeFlags(), AFTER_VISIT & ~(u32)ESNF_BOX_STALE);
    t.animate();
    EXPECT_EQ(t.grandchild->getNodeFlags(), AFTER_VISIT);

    // An update outside the pass sets the absolute bit, which a visit clears.
    t.child->updateAbsolutePosition(false);
    EXPECT_EQ(t.child->getNodeFlags(), AFTER_VISIT | ESNF_ABSOLUTE_CHANGED);
    t.animate();
    EXPECT_EQ(t.child->getNodeFlags(), AFTER_VISIT);

    t.child->SetNodeFlags(AFTER_VISIT | ESNF_PARENT_CHANGED);
    t.animate();
    EXPECT_EQ(t.child->getNodeFlags(), AFTER_VISIT);
}

TEST(StillSubtree, AnIdentityFlagSetByAReaderIsRecomputedByThePass)
{
    // At the origin, unscaled: the absolute matrix is the identity without
    // its flag; an identity test by a reader sets the flag, a visit clears it.
    CEmptySceneNode* root = new CEmptySceneNode(1);
    root->OnAnimate(0);
    root->OnAnimate(0);
    ASSERT_FALSE(root->getAbsoluteTransformation().getDefinitelyIdentityMatrix());
    EXPECT_TRUE(root->getAbsoluteTransformation().isIdentity());
    root->OnAnimate(0);
    EXPECT_FALSE(root->getAbsoluteTransformation().getDefinitelyIdentityMatrix());
    root->drop();
}

TEST(StillSubtree, ClassesOptInForThemselvesOnly)
{
    struct Derived : CEmptySceneNode
    {
        Derived() : CEmptySceneNode(1) {}
    };
    CEmptySceneNode* plain = new CEmptySceneNode(1);
    Derived* derived = new Derived;
    EXPECT_EQ(plain->getStillAnimation(), ESA_WHOLE);
    EXPECT_EQ(derived->getStillAnimation(), ESA_NEVER);

    // A child that is never still keeps its parent visited.
    plain->addChild(derived);
    plain->OnAnimate(0);
    plain->OnAnimate(0);
    EXPECT_FALSE(plain->isStillSubtree());
    derived->drop();
    plain->drop();
}
