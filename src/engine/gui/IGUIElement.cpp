/*
 * Implements the tree of GUI elements: ownership of children, layout relative to the parent,
 * clipping, hit testing, tab order and attribute storage. DesiredRect holds the wished-for
 * rectangle, and updateAbsolutePosition derives the relative, absolute and clipping rectangles
 * from it, then does the same for the children. The setters for position and size limits end in
 * that pass, while addChild and setAlignment leave it to a later call. A parent holds one
 * reference on each child. The order of Children is the drawing order, so the last child lies on
 * top and is asked first for a point.
 */
#include "IGUIElement.h"

#include "IAttributes.h"

namespace irr
{
namespace gui
{

namespace
{
//! A float scaled to pixels, toward zero; out of range saturates, NaN gives 0.
s32 toPixels(f32 v)
{
    if (!(v == v))
        return 0;
    // Casting a float outside the s32 range is undefined, so both ends are cut off before the
    // cast. 2147483520 is 2^31 - 128, the largest float below 2^31.
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483520.0f)
        return -2147483520;
    return (s32)v;
}

//! The fraction of size an edge lies at; 0 against an empty size.
f32 fraction(s32 edge, f32 size)
{
    return size != 0.0f ? (f32)edge / size : 0.0f;
}

//! Moves one edge by its alignment.
void alignEdge(s32& edge, EGUI_ALIGNMENT alignment, s32 difference, f32 scaleFraction, f32 parentSize)
{
    switch (alignment)
    {
    case EGUIA_LOWERRIGHT: edge += difference; break;
    // Integer division drops the odd pixel: a difference of 5 moves the edge by 2, and one of -5
    // by -2.
    case EGUIA_CENTER: edge += difference / 2; break;
    case EGUIA_SCALE: edge = toPixels(scaleFraction * parentSize); break;
    default: break;
    }
}

//! An alignment read by name; anything else is upper-left.
EGUI_ALIGNMENT readAlignment(io::IAttributes* in, const c8* name)
{
    const s32 v = in->getAttributeAsEnumeration(name, GUIAlignmentNames);
    return (v >= EGUIA_UPPERLEFT && v <= EGUIA_SCALE) ? (EGUI_ALIGNMENT)v : EGUIA_UPPERLEFT;
}
} // namespace

IGUIElement::IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                         const core::rect<s32>& rectangle)
    : Parent(0), RelativeRect(rectangle), AbsoluteRect(rectangle), AbsoluteClippingRect(rectangle),
      DesiredRect(rectangle), LastParentRect(0, 0, 0, 0), ScaleRect(0, 0, 0, 0), MaxSize(0, 0), MinSize(1, 1),
      IsVisible(true), IsEnabled(true), IsSubElement(false), NoClip(false), IgnoreAllClipping(false), ID(id),
      IsTabStop(false), TabOrder(-1), IsTabGroup(false), AlignLeft(EGUIA_UPPERLEFT), AlignRight(EGUIA_UPPERLEFT),
      AlignTop(EGUIA_UPPERLEFT), AlignBottom(EGUIA_UPPERLEFT), Environment(environment), Type(type)
{
    if (parent)
        parent->addChild(this);
    // Tests the member, not the argument: addChild has set it by now. The rectangles are worked
    // out here directly, without a layout pass, so the element has usable absolute coordinates
    // straight after construction.
    if (Parent)
    {
        LastParentRect = Parent->getAbsolutePosition();
        AbsoluteRect += LastParentRect.UpperLeftCorner;
        AbsoluteClippingRect = AbsoluteRect;
        AbsoluteClippingRect.clipAgainst(Parent->AbsoluteClippingRect);
    }
}

IGUIElement::~IGUIElement()
{
    // A child that someone else still holds outlives this element, so its Parent is cleared before
    // the reference goes; otherwise it would point at a destroyed parent.
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
    {
        (*it)->Parent = 0;
        (*it)->drop();
    }
    Children.clear();
}

bool IGUIElement::OnEvent(const SEvent& event)
{
    // An unhandled event climbs from parent to parent, and the root answers false.
    return Parent ? Parent->OnEvent(event) : false;
}

void IGUIElement::updateAbsolutePosition()
{
    core::rect<s32> parentAbsolute(0, 0, 0, 0);
    core::rect<s32> clipAgainst;
    if (Parent)
    {
        parentAbsolute = Parent->AbsoluteRect;
        if (NoClip)
        {
            // NoClip ignores the clipping of the ancestors in between, but still clips against the
            // root of the tree.
            const IGUIElement* top = this;
            while (top->Parent)
                top = top->Parent;
            clipAgainst = top->AbsoluteClippingRect;
        }
        else
            clipAgainst = Parent->AbsoluteClippingRect;
    }

    // Edges move by how much the parent's size changed since the last pass. If it grew from 100 to
    // 140 wide, a lower-right edge moves by 40 and a centred one by 20, while an upper-left edge
    // stays.
    const s32 diffX = parentAbsolute.getWidth() - LastParentRect.getWidth();
    const s32 diffY = parentAbsolute.getHeight() - LastParentRect.getHeight();
    const f32 fw = (AlignLeft == EGUIA_SCALE || AlignRight == EGUIA_SCALE) ? (f32)parentAbsolute.getWidth() : 0.0f;
    const f32 fh = (AlignTop == EGUIA_SCALE || AlignBottom == EGUIA_SCALE) ? (f32)parentAbsolute.getHeight() : 0.0f;

    alignEdge(DesiredRect.UpperLeftCorner.X, AlignLeft, diffX, ScaleRect.UpperLeftCorner.X, fw);
    alignEdge(DesiredRect.LowerRightCorner.X, AlignRight, diffX, ScaleRect.LowerRightCorner.X, fw);
    alignEdge(DesiredRect.UpperLeftCorner.Y, AlignTop, diffY, ScaleRect.UpperLeftCorner.Y, fh);
    alignEdge(DesiredRect.LowerRightCorner.Y, AlignBottom, diffY, ScaleRect.LowerRightCorner.Y, fh);

    // The size limits change only RelativeRect. DesiredRect keeps the requested size, which
    // returns once the limits allow it.
    RelativeRect = DesiredRect;
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    // Both limits keep the upper left corner and move the lower right one. An inverted pair such
    // as left 30 and right 10 has width -20, so with a minimum of 1 it becomes 30 to 31.
    if (w < MinSize.Width)
        RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X + MinSize.Width;
    if (h < MinSize.Height)
        RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y + MinSize.Height;
    // A maximum of 0 means no limit on that axis.
    if (MaxSize.Width && w > MaxSize.Width)
        RelativeRect.LowerRightCorner.X = RelativeRect.UpperLeftCorner.X + MaxSize.Width;
    if (MaxSize.Height && h > MaxSize.Height)
        RelativeRect.LowerRightCorner.Y = RelativeRect.UpperLeftCorner.Y + MaxSize.Height;
    RelativeRect.repair();

    AbsoluteRect = RelativeRect + parentAbsolute.UpperLeftCorner;
    if (!Parent)
        clipAgainst = AbsoluteRect;
    AbsoluteClippingRect = AbsoluteRect;
    if (!IgnoreAllClipping)
        AbsoluteClippingRect.clipAgainst(clipAgainst);

    // Remembering the size just used makes the next difference zero, so a repeated pass does not
    // shift the edges again.
    LastParentRect = parentAbsolute;

    // Children come last because they read this element's new absolute and clipping rectangles.
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->updateAbsolutePosition();
}

bool IGUIElement::isPointInside(const core::position2d<s32>& point) const
{
    // Uses the clipped rectangle, so a part cut off by clipping cannot be hit.
    return AbsoluteClippingRect.isPointInside(point);
}

void IGUIElement::addChild(IGUIElement* child)
{
    if (!child)
        return;
    // Grab first: remove drops the old parent's reference, which may be the last one and would
    // destroy the child.
    child->grab();
    child->remove();
    // Taking the new parent's present size as the starting point keeps the next layout pass from
    // treating the change of parent as a resize.
    child->LastParentRect = AbsoluteRect;
    child->Parent = this;
    Children.push_back(child);
}

void IGUIElement::removeChild(IGUIElement* child)
{
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        if (*it == child)
        {
            Children.erase(it);
            // Parent is cleared before the drop, since the drop may destroy the child.
            child->Parent = 0;
            child->drop();
            return;
        }
}

void IGUIElement::remove()
{
    // The element may be destroyed by this call if the parent held the last reference.
    if (Parent)
        Parent->removeChild(this);
}

void IGUIElement::draw()
{
    // Hiding an element hides its whole subtree, as the children are reached only from here.
    if (!IsVisible)
        return;
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->draw();
}

void IGUIElement::OnPostRender(u32 timeMs)
{
    if (!IsVisible)
        return;
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnPostRender(timeMs);
}

void IGUIElement::move(core::position2d<s32> absoluteMovement)
{
    // Starts from DesiredRect rather than RelativeRect, so a size forced by the limits does not
    // become the requested one.
    setRelativePosition(DesiredRect + absoluteMovement);
}

void IGUIElement::setText(const wchar_t* text)
{
    Text = text ? text : L"";
}

void IGUIElement::setToolTipText(const wchar_t* text)
{
    ToolTipText = text ? text : L"";
}

bool IGUIElement::bringToFront(IGUIElement* element)
{
    for (core::list<IGUIElement*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        if (*it == element)
        {
            // The list's reference simply moves along with the entry, so no grab or drop is
            // needed.
            Children.erase(it);
            Children.push_back(element);
            return true;
        }
    return false;
}

IGUIElement* IGUIElement::getElementFromId(s32 id, bool searchChildren) const
{
    for (core::list<IGUIElement*>::ConstIterator it = Children.begin(); it != Children.end(); ++it)
    {
        // Depth first: a child is checked before its own descendants, and the first match wins
        // when ids repeat. The element itself is not checked.
        if ((*it)->getID() == id)
            return *it;
        if (searchChildren)
            if (IGUIElement* found = (*it)->getElementFromId(id, true))
                return found;
    }
    return 0;
}

const c8* IGUIElement::getTypeName() const
{
    return (Type >= 0 && Type < EGUIET_COUNT) ? GUIElementTypeNames[Type] : 0;
}

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addInt("Id", ID);
    out->addString("Caption", Text.c_str());
    // Stores the requested rectangle, not the limited one. The scale fractions are not stored;
    // they are worked out again from it on loading.
    out->addRect("Rect", DesiredRect);
    out->addPosition2d("MinSize", core::position2di(MinSize.Width, MinSize.Height));
    out->addPosition2d("MaxSize", core::position2di(MaxSize.Width, MaxSize.Height));
    out->addBool("NoClip", NoClip);
    out->addBool("IgnoreAllClipping", IgnoreAllClipping);
    out->addEnum("LeftAlign", AlignLeft, GUIAlignmentNames);
    out->addEnum("RightAlign", AlignRight, GUIAlignmentNames);
    out->addEnum("TopAlign", AlignTop, GUIAlignmentNames);
    out->addEnum("BottomAlign", AlignBottom, GUIAlignmentNames);
    out->addBool("Visible", IsVisible);
    out->addBool("Enabled", IsEnabled);
    out->addBool("TabStop", IsTabStop);
    out->addBool("TabGroup", IsTabGroup);
    out->addInt("TabOrder", TabOrder);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    setID(in->getAttributeAsInt("Id"));
    setText(in->getAttributeAsStringW("Caption").c_str());
    setVisible(in->getAttributeAsBool("Visible"));
    setEnabled(in->getAttributeAsBool("Enabled"));
    IsTabStop = in->getAttributeAsBool("TabStop");
    IsTabGroup = in->getAttributeAsBool("TabGroup");
    TabOrder = in->getAttributeAsInt("TabOrder");

    const core::position2di maxSize = in->getAttributeAsPosition2d("MaxSize");
    setMaxSize(core::dimension2di(maxSize.X, maxSize.Y));
    core::position2di minSize = in->getAttributeAsPosition2d("MinSize");
    // The minimum is kept at 1 or more on each axis, so a stored 0 or negative size loads as 1.
    setMinSize(core::dimension2di(minSize.X < 1 ? 1 : minSize.X, minSize.Y < 1 ? 1 : minSize.Y));

    NoClip = in->getAttributeAsBool("NoClip");
    IgnoreAllClipping = in->getAttributeAsBool("IgnoreAllClipping");

    AlignLeft = readAlignment(in, "LeftAlign");
    AlignRight = readAlignment(in, "RightAlign");
    AlignTop = readAlignment(in, "TopAlign");
    AlignBottom = readAlignment(in, "BottomAlign");
    updateScaleRect();

    // Comes last because it needs the alignments and limits read above. The setMinSize pass has
    // already brought LastParentRect up to date, so the loaded rectangle is not shifted by an old
    // size difference.
    setRelativePosition(in->getAttributeAsRect("Rect"));
}

void IGUIElement::updateScaleRect()
{
    // Without a parent there is no size to measure against, so the earlier fractions stay.
    if (!Parent)
        return;
    const f32 w = (f32)Parent->AbsoluteRect.getWidth();
    const f32 h = (f32)Parent->AbsoluteRect.getHeight();
    // Only scaled edges get a fraction. An edge at 50 in a parent 200 wide gives 0.25, and lands
    // at 75 when the parent becomes 300 wide.
    if (AlignLeft == EGUIA_SCALE)
        ScaleRect.UpperLeftCorner.X = fraction(DesiredRect.UpperLeftCorner.X, w);
    if (AlignRight == EGUIA_SCALE)
        ScaleRect.LowerRightCorner.X = fraction(DesiredRect.LowerRightCorner.X, w);
    if (AlignTop == EGUIA_SCALE)
        ScaleRect.UpperLeftCorner.Y = fraction(DesiredRect.UpperLeftCorner.Y, h);
    if (AlignBottom == EGUIA_SCALE)
        ScaleRect.LowerRightCorner.Y = fraction(DesiredRect.LowerRightCorner.Y, h);
}

void IGUIElement::setRelativePosition(const core::rect<s32>& rectangle)
{
    DesiredRect = rectangle;
    // Must precede the layout pass, which recomputes scaled edges from their fractions and would
    // otherwise overwrite the new rectangle with the old proportions.
    updateScaleRect();
    updateAbsolutePosition();
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<s32>& point)
{
    if (!IsVisible)
        return 0;
    // Walks from the topmost child down. The loop relies on stepping back from the first child
    // giving end(). Children are asked before this element's own rectangle is tested, so a child
    // reaching outside it can still be hit.
    core::list<IGUIElement*>::Iterator it = Children.getLast();
    while (it != Children.end())
    {
        if (IGUIElement* target = (*it)->getElementFromPoint(point))
            return target;
        --it;
    }
    return isPointInside(point) ? this : 0;
}

void IGUIElement::setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top,
                               EGUI_ALIGNMENT bottom)
{
    AlignLeft = left;
    AlignRight = right;
    AlignTop = top;
    AlignBottom = bottom;
    // Fixes the fractions at the present rectangle; nothing moves until the next layout pass.
    updateScaleRect();
}

void IGUIElement::setMaxSize(core::dimension2di size)
{
    MaxSize = size;
    updateAbsolutePosition();
}

void IGUIElement::setMinSize(core::dimension2di size)
{
    MinSize = size;
    updateAbsolutePosition();
}

IGUIElement* IGUIElement::getTabGroup()
{
    // The search begins with the element itself and gives null when no ancestor is a tab group.
    IGUIElement* e = this;
    while (e && !e->isTabGroup())
        e = e->getParent();
    return e;
}

// Searches the subtree for wantedOrder and returns true on an exact match. Otherwise closest ends
// as the nearest order beyond startOrder, and first as the lowest order, or the highest in
// reverse, for wrapping round. With orders 1, 3 and 5, start 3 and wanted 4, closest is 5 and
// first is 1. Both are carried through the recursion, so the caller must set them to null or a
// valid element.
bool IGUIElement::getNextElement(s32 startOrder, bool reverse, bool group, s32 wantedOrder, IGUIElement*& first,
                                 IGUIElement*& closest) const
{
    for (core::list<IGUIElement*>::ConstIterator it = Children.begin(); it != Children.end(); ++it)
    {
        IGUIElement* child = *it;
        // Skips the whole subtree: hidden elements take no focus, and a nested tab group keeps its
        // own order unless groups are being sought.
        if (!child->isVisible() || (!group && child->isTabGroup()))
            continue;
        if (child->isTabStop() && child->isTabGroup() == group)
        {
            const s32 order = child->getTabOrder();
            if (order == wantedOrder)
            {
                closest = child;
                return true;
            }
            const bool beyondStart = reverse ? order < startOrder : order > startOrder;
            if (beyondStart &&
                (!closest || (reverse ? order > closest->getTabOrder() : order < closest->getTabOrder())))
                closest = child;
            // The strict comparison lets the element met first win among equal orders.
            if (!first || (reverse ? order > first->getTabOrder() : order < first->getTabOrder()))
                first = child;
        }
        // Descends even when the child is no tab stop itself, since its descendants may be.
        if (child->getNextElement(startOrder, reverse, group, wantedOrder, first, closest))
            return true;
    }
    return false;
}

} // namespace gui
} // namespace irr
