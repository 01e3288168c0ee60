/*
 * Exercises the base GUI element without an environment or a driver: how its edges follow the
 * parent, how size limits and clipping shape its rectangles, which element a point or an id finds,
 * how ownership works in the tree, and how its state passes through an attribute list and back.
 * Apart from the type names, the tests hold a root by its reference from new, hang children on it
 * that the tree keeps, and end by dropping the root, which releases the rest. Expected positions
 * are whole pixels, with fractions cut toward zero.
 */
#include "CAttributes.h"
#include "GUITestSupport.h"
#include "IGUIElement.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;
using namespace irr::gui;
using core::rect;

namespace
{

IGUIElement* newElement(IGUIElement* parent, const rect<s32>& r, s32 id = 0)
{
    return new (MEMHINT_NONE) IGUIElement(EGUIET_ELEMENT, 0, parent, id, r);
}

//! A child of parent that the parent owns alone.
IGUIElement* addElement(IGUIElement* parent, const rect<s32>& r, s32 id = 0)
{
    IGUIElement* e = newElement(parent, r, id);
    // Gives up the reference from new, so the returned pointer is good as long as the parent holds
    // the child. The parent must not be null here, or this drop would destroy the element before
    // it is returned.
    e->drop();
    return e;
}

} // namespace

TEST(GUIElement, EdgesFollowTheParentByTheirAlignment)
{
    struct Case
    {
        const char* name;
        EGUI_ALIGNMENT align;
        rect<s32> before;
        rect<s32> after;
        rect<s32> child;
        rect<s32> expected;
    };
    // Lower-right edges shift by the change in size: +3 wide and -3 high turn 10 into 13 and 20
    // into 17. Centred edges shift by half of it, cut toward zero, so -3 gives -1 and not -2.
    // Scaled edges are a fraction of the parent's size: 150 of 200 is 0.75, and 0.75 of 481 is
    // 360.75, which becomes 360; 50 of 200 is 0.25, and 0.25 of 99 gives 24.
    const Case cases[] = {
        {"upper-left keeps its place", EGUIA_UPPERLEFT, {0, 0, 100, 100}, {0, 0, 150, 140}, {10, 20, 30, 40},
         {10, 20, 30, 40}},
        {"lower-right keeps its distance", EGUIA_LOWERRIGHT, {0, 0, 100, 100}, {0, 0, 103, 97}, {10, 20, 30, 40},
         {13, 17, 33, 37}},
        {"centre +3 moves by 1", EGUIA_CENTER, {0, 0, 100, 100}, {0, 0, 103, 103}, {10, 20, 30, 40},
         {11, 21, 31, 41}},
        {"centre -3 moves by -1", EGUIA_CENTER, {0, 0, 100, 100}, {0, 0, 97, 97}, {10, 20, 30, 40},
         {9, 19, 29, 39}},
        {"scale 0.5 of 481 gives 240", EGUIA_SCALE, {0, 0, 200, 200}, {0, 0, 481, 481}, {100, 100, 150, 150},
         {240, 240, 360, 360}},
        {"scale shrinking, toward zero", EGUIA_SCALE, {0, 0, 200, 200}, {0, 0, 99, 99}, {100, 50, 150, 150},
         {49, 24, 74, 74}},
    };
    for (const Case& c : cases)
    {
        IGUIElement* parent = newElement(0, c.before);
        IGUIElement* child = addElement(parent, c.child);
        child->setAlignment(c.align, c.align, c.align, c.align);
        parent->setRelativePosition(c.after);
        EXPECT_EQ(c.expected, child->getRelativePosition()) << c.name;
        EXPECT_EQ(c.expected, child->getAbsolutePosition()) << c.name;
        parent->drop();
    }
}

TEST(GUIElement, SizeLimitsAreMeasuredOnceAndCornersSwapped)
{
    struct Case
    {
        const char* name;
        core::dimension2di minSize;
        core::dimension2di maxSize;
        rect<s32> desired;
        rect<s32> expected;
    };
    // A maximum of 0 means no limit, which is why the rows that test the minimum leave it at (0,
    // 0). In the negative row the width is 10 - 20 = -10, below the minimum 1, so the right edge
    // becomes 20 + 1 = 21. In the last row -10 is above -100, so no limit applies and the reversed
    // corners are exchanged instead.
    const Case cases[] = {
        {"minimum raises", {10, 20}, {0, 0}, {5, 5, 10, 10}, {5, 5, 15, 25}},
        {"maximum cuts", {1, 1}, {8, 8}, {0, 0, 50, 3}, {0, 0, 8, 3}},
        // Width 0 is below the minimum 10 and, measured before any limit,
        // not above the maximum 5: the minimum wins.
        {"limits measured before any limit", {10, 1}, {5, 40}, {0, 0, 0, 50}, {0, 0, 10, 40}},
        {"a negative size meets the default minimum", {1, 1}, {0, 0}, {20, 30, 10, 5}, {20, 30, 21, 31}},
        {"corners swapped", {-100, -100}, {0, 0}, {20, 30, 10, 5}, {10, 5, 20, 30}},
    };
    for (const Case& c : cases)
    {
        IGUIElement* parent = newElement(0, rect<s32>(100, 100, 300, 300));
        IGUIElement* child = addElement(parent, c.desired);
        child->setMinSize(c.minSize);
        child->setMaxSize(c.maxSize);
        child->setRelativePosition(c.desired);
        EXPECT_EQ(c.expected, child->getRelativePosition()) << c.name;
        EXPECT_EQ(c.expected + core::position2di(100, 100), child->getAbsolutePosition()) << c.name;
        // The rectangle asked for is kept beside the limited one, so the limits do not destroy
        // what the caller wanted.
        EXPECT_EQ(c.desired, child->getDesiredRect()) << c.name;
        parent->drop();
    }
}

TEST(GUIElement, ClippingByParentTopAncestorOrNone)
{
    IGUIElement* root = newElement(0, rect<s32>(0, 0, 100, 100));
    IGUIElement* parent = addElement(root, rect<s32>(10, 10, 50, 50));
    IGUIElement* clipped = addElement(parent, rect<s32>(30, 30, 100, 100));
    EXPECT_EQ(rect<s32>(40, 40, 110, 110), clipped->getAbsolutePosition());
    EXPECT_EQ(rect<s32>(40, 40, 50, 50), clipped->getAbsoluteClippingRect());

    IGUIElement* noClip = addElement(parent, rect<s32>(30, 30, 100, 100));
    noClip->setNotClipped(true);
    noClip->updateAbsolutePosition();
    // With this flag the parent, which ends at 50, is passed over and the topmost ancestor cuts
    // instead: 110 is limited to the root's 100.
    EXPECT_EQ(rect<s32>(40, 40, 100, 100), noClip->getAbsoluteClippingRect());

    IGUIElement* ignoring = addElement(parent, rect<s32>(-30, 30, 100, 100));
    ignoring->setIgnoreAllClipping(true);
    ignoring->updateAbsolutePosition();
    EXPECT_EQ(rect<s32>(-20, 40, 110, 110), ignoring->getAbsoluteClippingRect());

    // Wholly outside: the clipping rectangle collapses onto the parent's edge.
    IGUIElement* outside = addElement(parent, rect<s32>(60, 5, 70, 20));
    // The absolute rectangle is (70, 15)-(80, 30). Both x edges are pulled back to the parent's
    // 50, giving width 0 and not a negative width, while y from 15 to 30 lies inside and is kept.
    EXPECT_EQ(rect<s32>(50, 15, 50, 30), outside->getAbsoluteClippingRect());
    root->drop();
}

TEST(GUIElement, ElementFromPointTakesTheTopmostVisibleOne)
{
    IGUIElement* root = newElement(0, rect<s32>(0, 0, 100, 100));
    IGUIElement* a = addElement(root, rect<s32>(10, 10, 50, 50), 1);
    IGUIElement* b = addElement(root, rect<s32>(40, 40, 80, 80), 2);
    IGUIElement* inA = addElement(a, rect<s32>(0, 0, 10, 10), 3); // absolute 10..20
    IGUIElement* inB = addElement(b, rect<s32>(20, 20, 30, 30), 4); // absolute 60..70

    struct Case
    {
        core::position2di point;
        IGUIElement* expected;
    };
    // Right and lower edges still belong to an element: (50, 50) lies in both a and b, and b wins
    // as the later child; (80, 80) is in b, and (81, 81) falls through to the root. A point
    // outside the root gives null.
    const Case visible[] = {
        {{45, 45}, b}, {{50, 50}, b}, {{40, 40}, b}, {{39, 39}, a}, {{10, 10}, inA}, {{20, 20}, inA},
        {{21, 21}, a}, {{65, 65}, inB}, {{80, 80}, b}, {{81, 81}, root}, {{100, 100}, root}, {{101, 0}, 0},
        {{0, -1}, 0},
    };
    for (const Case& c : visible)
        EXPECT_EQ(c.expected, root->getElementFromPoint(c.point)) << c.point.X << "," << c.point.Y;

    b->setVisible(false);
    EXPECT_EQ(a, root->getElementFromPoint(core::position2di(45, 45)));
    EXPECT_EQ(root, root->getElementFromPoint(core::position2di(65, 65))); // inB hidden with b

    root->setVisible(false);
    EXPECT_EQ(nullptr, root->getElementFromPoint(core::position2di(15, 15)));

    // The search by id pays no regard to visibility: the root and b are both hidden by now, and b
    // is still found. Without the flag it stops at direct children, so inB, a grandchild, needs
    // true.
    EXPECT_EQ(b, root->getElementFromId(2));
    EXPECT_EQ(nullptr, root->getElementFromId(4));
    EXPECT_EQ(inB, root->getElementFromId(4, true));
    EXPECT_EQ(inA, root->getElementFromId(3, true));
    root->drop();
}

TEST(GUIElement, TreeOperationsAndReferences)
{
    IGUIElement* root = newElement(0, rect<s32>(0, 0, 100, 100));
    IGUIElement* a = addElement(root, rect<s32>(0, 0, 10, 10), 1);
    IGUIElement* b = addElement(root, rect<s32>(0, 0, 10, 10), 2);
    EXPECT_EQ(1, a->getReferenceCount());
    EXPECT_EQ(root, a->getParent());

    // Lists the ids from the bottom to the top, since a later child lies above an earlier one.
    auto order = [&]() {
        std::vector<s32> ids;
        for (IGUIElement* e : root->getChildren())
            ids.push_back(e->getID());
        return ids;
    };
    EXPECT_EQ((std::vector<s32>{1, 2}), order());

    // Adding a child again puts it on top.
    root->addChild(a);
    EXPECT_EQ((std::vector<s32>{2, 1}), order());
    // Root already held the child, so the old reference must go as the new one is taken; a count
    // of 2 would leave the element alive after the root is gone.
    EXPECT_EQ(1, a->getReferenceCount());

    EXPECT_TRUE(root->bringToFront(b));
    EXPECT_EQ((std::vector<s32>{1, 2}), order());
    EXPECT_EQ(1, b->getReferenceCount());

    // Strangers and null change nothing.
    IGUIElement* stranger = newElement(0, rect<s32>(0, 0, 5, 5), 9);
    EXPECT_FALSE(root->bringToFront(stranger));
    root->removeChild(stranger);
    root->addChild(0);
    root->removeChild(0);
    EXPECT_EQ((std::vector<s32>{1, 2}), order());
    EXPECT_EQ(1, stranger->getReferenceCount());

    // Moving a child to another parent.
    b->grab();
    stranger->addChild(b);
    EXPECT_EQ(stranger, b->getParent());
    EXPECT_EQ((std::vector<s32>{1}), order());
    // Two holders: the test, through grab, and the new parent. The old parent gave up its
    // reference in the move, and remove then takes away the new parent's, which leaves the test's
    // own for the final drop.
    EXPECT_EQ(2, b->getReferenceCount());
    b->remove();
    EXPECT_EQ(nullptr, b->getParent());
    EXPECT_EQ(1, b->getReferenceCount());
    EXPECT_TRUE(b->drop());

    // The destructor detaches the children it releases.
    a->grab();
    root->drop();
    // The test's reference keeps a alive past its parent, so the parent pointer must be null by
    // now; otherwise it would point at freed memory.
    EXPECT_EQ(nullptr, a->getParent());
    EXPECT_TRUE(a->drop());
    stranger->drop();
}

TEST(GUIElement, TypeNames)
{
    IGUIElement text(EGUIET_STATIC_TEXT, 0, 0, 0, rect<s32>());
    IGUIElement window(EGUIET_WINDOW, 0, 0, 0, rect<s32>());
    IGUIElement button(EGUIET_BUTTON, 0, 0, 0, rect<s32>());
    IGUIElement count(EGUIET_COUNT, 0, 0, 0, rect<s32>());
    IGUIElement none(EGUIET_ELEMENT, 0, 0, 0, rect<s32>());
    EXPECT_STREQ("staticText", text.getTypeName());
    EXPECT_STREQ("window", window.getTypeName());
    EXPECT_STREQ("button", button.getTypeName());
    EXPECT_EQ(nullptr, count.getTypeName());
    EXPECT_EQ(nullptr, none.getTypeName());
    EXPECT_EQ(nullptr, GUIElementTypeNames[22]);
}

TEST(GUIElement, AttributesRoundTrip)
{
    IGUIElement* parent = newElement(0, rect<s32>(0, 0, 200, 100));
    IGUIElement* e = addElement(parent, rect<s32>(20, 10, 120, 60), 7);
    e->setText(L"Caption \u00e9");
    e->setMaxSize(core::dimension2di(90, 0));
    e->setMinSize(core::dimension2di(4, 5));
    e->setNotClipped(true);
    e->setAlignment(EGUIA_SCALE, EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_UPPERLEFT);
    e->setEnabled(false);
    e->setTabStop(true);
    e->setTabOrder(3);

    io::CAttributes out;
    e->serializeAttributes(&out);
    const char* names[] = {"Id",        "Caption",    "Rect",        "MinSize", "MaxSize", "NoClip",
                           "IgnoreAllClipping", "LeftAlign", "RightAlign", "TopAlign", "BottomAlign",
                           "Visible",   "Enabled",    "TabStop",     "TabGroup", "TabOrder"};
    ASSERT_EQ(16u, out.getAttributeCount());
    for (u32 i = 0; i < 16; ++i)
        EXPECT_STREQ(names[i], out.getAttributeName((s32)i));
    // What is stored is the rectangle asked for, 100 wide, and not the one cut to the maximum of
    // 90.
    EXPECT_EQ(rect<s32>(20, 10, 120, 60), out.getAttributeAsRect("Rect"));
    EXPECT_STREQ("scale", out.getAttributeAsEnumeration("LeftAlign"));
    EXPECT_EQ(core::position2di(90, 0), out.getAttributeAsPosition2d("MaxSize"));

    IGUIElement* copy = addElement(parent, rect<s32>(0, 0, 1, 1));
    copy->deserializeAttributes(&out);
    EXPECT_EQ(7, copy->getID());
    EXPECT_STREQ(L"Caption \u00e9", copy->getText());
    EXPECT_EQ(rect<s32>(20, 10, 110, 60), copy->getRelativePosition()); // 90 wide at most
    EXPECT_EQ(core::dimension2di(4, 5), copy->getMinSize());
    EXPECT_TRUE(copy->isNotClipped());
    EXPECT_FALSE(copy->isIgnoringAllClipping());
    EXPECT_TRUE(copy->isVisible());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(copy->isTabStop());
    EXPECT_FALSE(copy->isTabGroup());
    EXPECT_EQ(3, copy->getTabOrder());

    io::CAttributes again;
    copy->serializeAttributes(&again);
    for (const char* name : {"LeftAlign", "RightAlign", "TopAlign", "BottomAlign"})
        EXPECT_STREQ(out.getAttributeAsEnumeration(name), again.getAttributeAsEnumeration(name)) << name;

    // The scale fraction came from the rectangle read: left at 0.1 of 200.
    parent->setRelativePosition(rect<s32>(0, 0, 400, 100));
    EXPECT_EQ(40, copy->getRelativePosition().UpperLeftCorner.X);

    // A minimum size of (0, 0) reads as (1, 1).
    out.setAttribute("MinSize", core::position2di(0, -3));
    // Both parts are below 1 here, 0 and -3, and both are raised to 1, so a negative value meets
    // the same floor as zero.
    copy->deserializeAttributes(&out);
    EXPECT_EQ(core::dimension2di(1, 1), copy->getMinSize());
    parent->drop();
}

TEST(GUIElement, UnknownAlignmentsReadAsUpperLeft)
{
    IGUIElement* parent = newElement(0, rect<s32>(0, 0, 200, 100));
    IGUIElement* e = addElement(parent, rect<s32>(20, 10, 120, 60));
    io::CAttributes in;
    in.addRect("Rect", rect<s32>(20, 10, 120, 60));
    in.addEnum("LeftAlign", 7, GUIAlignmentNames);
    in.addEnum("RightAlign", -1, GUIAlignmentNames);
    in.addEnum("TopAlign", "sideways", GUIAlignmentNames);
    in.addInt("BottomAlign", 3); // a number in range is an alignment
    e->deserializeAttributes(&in);

    io::CAttributes out;
    e->serializeAttributes(&out);
    EXPECT_STREQ("upperLeft", out.getAttributeAsEnumeration("LeftAlign"));
    EXPECT_STREQ("upperLeft", out.getAttributeAsEnumeration("RightAlign"));
    EXPECT_STREQ("upperLeft", out.getAttributeAsEnumeration("TopAlign"));
    EXPECT_STREQ("scale", out.getAttributeAsEnumeration("BottomAlign"));

    // Upper-left edges stay where they are when the parent grows.
    parent->setRelativePosition(rect<s32>(0, 0, 300, 200));
    // The bottom edge scales: 60 of 100 is 0.6, and 0.6 of the new height 200 is 120. The right
    // edge stays at 120 although the parent grew by 100.
    EXPECT_EQ(rect<s32>(20, 10, 120, 120), e->getRelativePosition());
    parent->drop();
}

TEST(GUIElement, ScaleEdgesUnderAnEmptyParentStayFinite)
{
    // A parent of zero width and height, as the root without a driver.
    IGUIElement* parent = newElement(0, rect<s32>(0, 0, 0, 0));
    IGUIElement* e = addElement(parent, rect<s32>(0, 0, 1, 1));
    e->setAlignment(EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE);
    e->setRelativePosition(rect<s32>(10, 20, 30, 40));
    // An edge over a parent size of 0 has no usable fraction, so the fractions are 0 and put the
    // four edges at 0. The default minimum size of 1 then opens the rectangle to (1, 1), whatever
    // was asked for.
    EXPECT_EQ(rect<s32>(0, 0, 1, 1), e->getRelativePosition());

    io::CAttributes in;
    e->serializeAttributes(&in);
    in.setAttribute("Rect", rect<s32>(50, 60, 70, 80));
    e->deserializeAttributes(&in);
    EXPECT_EQ(rect<s32>(0, 0, 1, 1), e->getRelativePosition());

    // Growing the parent later keeps the fractions 0.
    parent->setRelativePosition(rect<s32>(0, 0, 100, 100));
    EXPECT_EQ(rect<s32>(0, 0, 1, 1), e->getRelativePosition());
    parent->drop();
}

TEST(GUIElement, DrawAndPostRenderSkipInvisibleSubtrees)
{
    struct Counting : IGUIElement
    {
        Counting(IGUIElement* parent, int* draws, int* posts)
            : IGUIElement(EGUIET_ELEMENT, 0, parent, 0, rect<s32>(0, 0, 5, 5)), Draws(draws), Posts(posts)
        {
        }
        void draw() override
        {
            ++*Draws;
            IGUIElement::draw();
        }
        // Adds the time and not 1, so the sum shows both that the call came through once and that
        // t arrived unchanged.
        void OnPostRender(u32 t) override
        {
            *Posts += (int)t;
            IGUIElement::OnPostRender(t);
        }
        int* Draws;
        int* Posts;
    };
    int draws = 0, posts = 0;
    IGUIElement* root = newElement(0, rect<s32>(0, 0, 100, 100));
    IGUIElement* hidden = addElement(root, rect<s32>(0, 0, 10, 10));
    (new Counting(root, &draws, &posts))->drop();
    (new Counting(hidden, &draws, &posts))->drop();
    hidden->setVisible(false);
    root->draw();
    root->OnPostRender(7);
    // One Counting sits directly under the root and one under the hidden element; had the hidden
    // branch been entered, the results would be 2 and 14.
    EXPECT_EQ(1, draws);
    EXPECT_EQ(7, posts);
    root->drop();
}
