/*
 * Keeps a tree of reference-counted nodes and turns each node's translation, rotation and scale
 * into a relative and an absolute matrix. Setters record values and raise changed bits; the visit
 * in OnAnimate runs the animators, updates the absolute matrix and then visits the children, so
 * they read a parent that is up to date. Stamps identify matrix contents, which lets an update
 * skip the multiplication when its inputs are those of last time. The Still mark lets a visit skip
 * a whole subtree, so code that changes what a visit reads has to call clearStill.
 */
#include "ISceneNode.h"

#include "IAttributes.h"
#include "ISceneNodeAnimator.h"
#include "ITriangleSelector.h"
#include "SMaterial.h"
#include "os.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace irr
{
namespace scene
{

namespace
{
// The animation and changed bits: any of them asks for a new relative matrix.
const u32 RELATIVE_BITS = ESNAF_SCALE | ESNAF_ROTATION | ESNAF_POSITION | ESNF_SCALE_CHANGED |
                          ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED;
// Bits that ask for the whole relative matrix, not only its translation.
const u32 REBUILD_BITS = ESNAF_SCALE | ESNAF_ROTATION | ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED;
// Raised by the setters and again by each build of the relative matrix. setRelativeTransformation
// clears them so that the matrix it was given is used as it stands.
const u32 CHANGED_BITS = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED;
// The node's own reasons for an absolute recompute.
const u32 ABSOLUTE_BITS = RELATIVE_BITS | ESNF_PARENT_CHANGED;

// A new node starts with these bits set, so the update at the end of the constructor builds its
// first matrices.
const u32 INITIAL_FLAGS = CHANGED_BITS;

// A new stamp for a matrix that changed; unique for the process's life.
u64 nextStamp()
{
    // The first stamp handed out is 1, which leaves 0 free to mean "not computed yet" in
    // AbsoluteFromRelative and BoxFromAbsolute.
    static u64 last = 0;
    return ++last;
}

// Bit for bit, so that -0 and 0 or two NaNs are told apart as the matrix
// work would.
template <class T> bool sameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

// Whether a reader's identity test would set the matrix's flag (a visit
// then recomputes what depends on it).
bool identityFlagCanChange(const core::matrix4& m)
{
    if (m.getDefinitelyIdentityMatrix())
        return false;
    // The test runs on a copy because isIdentity may set the flag of the matrix it is called on,
    // and this check must not cause the change it looks for.
    const core::matrix4 copy(m);
    return copy.isIdentity();
}

} // namespace

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                       const core::quaternion& rotation, const core::vector3df& scale)
    : RelativeTranslation(position), RelativeRotation(rotation), RelativeScale(scale), Parent(0), ID(id),
      SceneManager(manager), TriangleSelector(0), AutomaticCullingState(EAC_BOX), Options(0), Flags(INITIAL_FLAGS),
      Visible(1), Still(STILL_NO), FieldsShared(false), DebugDataVisible(0), GameData(0), CameraOffset(0.0f),
      RenderingLayer(0), RelativeBuilt(false),
      RelativeStamp(0), AbsoluteStamp(0), AbsoluteFromRelative(0), AbsoluteFromParent(0), AbsoluteParent(0),
      AbsoluteParentIdentity(false), AbsoluteRelativeIdentity(false), AbsoluteIdentity(false), BoxFromAbsolute(0)
{
    // The parent takes a reference of its own, so the creator still owns the one that came with
    // the new node. If the parent's scene manager differs from the one passed in, setParent
    // replaces it with the parent's.
    if (parent)
        parent->addChild(this);
    // Comes after the attachment, so the first absolute matrix already includes the parent's.
    ISceneNode::updateAbsolutePosition(false);
}

// Makes a node with neither parent nor scene manager; both arrive later through addChild.
ISceneNode::ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : RelativeTranslation(position), RelativeRotation(rotation), RelativeScale(scale), Parent(0), ID(id),
      SceneManager(0), TriangleSelector(0), AutomaticCullingState(EAC_BOX), Options(0), Flags(INITIAL_FLAGS),
      Visible(1), Still(STILL_NO), FieldsShared(false), DebugDataVisible(0), GameData(0), CameraOffset(0.0f),
      RenderingLayer(0), RelativeBuilt(false),
      RelativeStamp(0), AbsoluteStamp(0), AbsoluteFromRelative(0), AbsoluteFromParent(0), AbsoluteParent(0),
      AbsoluteParentIdentity(false), AbsoluteRelativeIdentity(false), AbsoluteIdentity(false), BoxFromAbsolute(0)
{
    ISceneNode::updateAbsolutePosition(false);
}

ISceneNode::~ISceneNode()
{
    // A node deleted without its last drop still gives back its animators.
    if (!BindedAnimators.empty() || !Animators.empty())
        ISceneNode::onDelete();

    // Children lose this node's reference and their parent pointer. One that is also held
    // elsewhere lives on as the root of its own subtree.
    ISceneNode::removeAll();

    if (TriangleSelector)
        TriangleSelector->drop();
}

// Leaves both animator lists empty, so the destructor finds nothing left to unbind when this has
// already run.
void ISceneNode::onDelete()
{
    removeBindedAnimators();
    removeAnimators();
}

// ---------------------------------------------------------------- per frame

void ISceneNode::OnRegisterSceneNode()
{
    // The children are reached only from here, so a hidden node hides its whole subtree.
    if (!isVisible())
        return;
    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnRegisterSceneNode();
}

// The order within a visit matters: animators may move the node, the matrix then takes up the
// move, and the children build on that matrix in the same frame. Still goes from STILL_NO through
// STILL_VISITING to its final value at the end.
void ISceneNode::OnAnimate(u32 timeMs)
{
    if (!isVisible() || GetOption(EOF_PAUSE))
    {
        // Nothing is done here until the visibility or the option changes,
        // which clears the mark.
        if (Still == STILL_NO && !FieldsShared && getStillAnimation() != ESA_NEVER)
            Still = STILL_YES;
        return;
    }
    // The mark covers the subtree as well, so returning here leaves the children unvisited too.
    if (Still == STILL_YES)
        return;
    Still = STILL_VISITING;

    for (core::list<ISceneNodeAnimator*>::Iterator it = Animators.begin(); it != Animators.end(); ++it)
        (*it)->animateNode(this, timeMs);

    // Also raises ESNF_ABSOLUTE_CHANGED, which the children test in their own updates further
    // down.
    updateAbsolutePosition(false);

    // One child that still needs visits keeps this node unmarked, because a marked node would cut
    // that child off.
    bool childrenStill = true;
    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
    {
        ISceneNode* child = *it;
        child->OnAnimate(timeMs);
        // More is asked of a child than of the node itself: a child whose answer is not ESA_WHOLE
        // goes on receiving OnAnimate calls, even when it is marked.
        childrenStill = childrenStill && child->Still == STILL_YES && child->getStillAnimation() == ESA_WHOLE;
    }

    // Cleared only now, so the children saw that their parent moved.
    Flags &= ~(u32)ESNF_ABSOLUTE_CHANGED;

    // Anything that changed the node during the visit has cleared the mark.
    if (Still == STILL_VISITING)
        Still = childrenStill && getStillAnimation() != ESA_NEVER && steadyAfterVisit() ? STILL_YES : STILL_NO;
}

// Tells whether another visit would find the same inputs and so give the same matrices.
bool ISceneNode::steadyAfterVisit() const
{
    // A shared field can be written through its reference without any call that clears the mark.
    // Animators and the ESNAF bits ask for work at each visit.
    if (FieldsShared || !Animators.empty() || (Flags & (ESNAF_SCALE | ESNAF_ROTATION | ESNAF_POSITION)))
        return false;
    // A reader could set an identity flag that the next visit compares; the
    // relative one is reset by the visit itself while the changed bits are set.
    if (identityFlagCanChange(AbsoluteTransformation))
        return false;
    if (!(Flags & RELATIVE_BITS) && identityFlagCanChange(RelativeTransformation))
        return false;
    // The parent's flag decides in updateAbsolutePosition between a copy and a multiplication, so
    // a possible change there counts as well.
    return !Parent || !identityFlagCanChange(Parent->AbsoluteTransformation);
}

// Ancestors are unmarked too, since a marked one would keep OnAnimate from reaching this node. The
// walk can stop at the first unmarked node, because a visit marks a node only when its children
// are marked. During a visit the ancestors are at STILL_VISITING, so they are reset as well and
// end the visit unmarked.
void ISceneNode::clearStill() const
{
    for (const ISceneNode* node = this; node && node->Still != STILL_NO; node = node->Parent)
        node->Still = STILL_NO;
}

// Direct children are enough: when a child's next update gives it a new matrix, that update
// unmarks its own children in turn.
void ISceneNode::unmarkChildren()
{
    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->Still = STILL_NO;
}

void ISceneNode::OnUpdateTime(u32 timeMs)
{
    // The same conditions as in OnAnimate, but the Still mark is not consulted, so the walk also
    // goes through marked subtrees.
    if (!isVisible() || GetOption(EOF_PAUSE))
        return;

    for (core::list<ISceneNodeAnimator*>::Iterator it = Animators.begin(); it != Animators.end(); ++it)
        (*it)->updateTime(timeMs);

    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->OnUpdateTime(timeMs);
}

// ---------------------------------------------------------------- transform

void ISceneNode::setName(const c8* name)
{
    // A null name is stored as an empty one.
    Name = name ? name : "";
}

// A setter that writes the same bits into a field whose changed bit is
// already set leaves everything as it was: the mark stays.
void ISceneNode::setPosition(const core::vector3df& position)
{
    // Setting the same position twice keeps the mark the second time. With the bit clear, as after
    // setRelativeTransformation, even an equal value has to clear the mark, because raising the
    // bit makes the next visit rebuild the matrix from the fields.
    if (!(Flags & ESNF_POSITION_CHANGED) || !sameBits(RelativeTranslation, position))
        clearStill();
    RelativeTranslation = position;
    Flags |= ESNF_POSITION_CHANGED;
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
    if (!(Flags & ESNF_ROTATION_CHANGED) || !sameBits(RelativeRotation, rotation))
        clearStill();
    RelativeRotation = rotation;
    Flags |= ESNF_ROTATION_CHANGED;
}

void ISceneNode::setScale(const core::vector3df& scale)
{
    if (!(Flags & ESNF_SCALE_CHANGED) || !sameBits(RelativeScale, scale))
        clearStill();
    RelativeScale = scale;
    Flags |= ESNF_SCALE_CHANGED;
}

// Used before a reference to a field is handed out. The caller may write through it at any later
// time, so steadyAfterVisit refuses the mark from then on, not just for the next visit.
void ISceneNode::shareFields()
{
    FieldsShared = true;
    clearStill();
}

core::vector3df& ISceneNode::getScaleRef()
{
    shareFields();
    return RelativeScale;
}

core::quaternion& ISceneNode::getRotationRef()
{
    shareFields();
    return RelativeRotation;
}

// A write through the reference raises no changed bit itself. It is picked up because a build of
// the relative matrix leaves those bits set, so the fields are compared again at the next update.
core::vector3df& ISceneNode::getPositionRef()
{
    shareFields();
    return RelativeTranslation;
}

u32& ISceneNode::getVisibility()
{
    shareFields();
    return Visible;
}

void ISceneNode::setVisible(bool isVisible)
{
    // Brought to 0 or 1 first, so that the comparison with the stored value is not misled by how
    // the caller spelled true.
    const u32 visible = isVisible ? 1 : 0;
    if (visible != Visible)
        clearStill();
    Visible = visible;
}

core::vector3df ISceneNode::getAbsolutePosition() const
{
    const core::matrix4& m = getAbsoluteTransformation();
    // Elements 12 to 14 hold the translation, the same places that getRelativeTransformation
    // writes.
    return core::vector3df(m[12], m[13], m[14]);
}

// Builds the matrix on demand and keeps it in a member that const readers may update. With no
// relevant bit set, the stored matrix is returned as it is, which is how one given to
// setRelativeTransformation survives.
const core::matrix4& ISceneNode::getRelativeTransformation() const
{
    if ((Flags & RELATIVE_BITS) == 0)
        return RelativeTransformation;

    core::matrix4& m = RelativeTransformation;
    // Reading through a const reference keeps the comparison of the translation below away from
    // the writable element access, which may reset the identity flag.
    const core::matrix4& built = m;
    // A position change alone skips this block. That happens when setPosition follows
    // setRelativeTransformation: the given rotation and scale part is kept for this build, and the
    // bits set at the end make the next one start from the fields.
    if (Flags & REBUILD_BITS)
    {
        // The matrix is made from the fields alone: made from the same bits
        // again, it would come out the same.
        if (RelativeBuilt && sameBits(BuiltRotation, RelativeRotation) && sameBits(BuiltScale, RelativeScale) &&
            sameBits(BuiltTranslation, RelativeTranslation))
        {
            // Reset as a full build would do it, because updateAbsolutePosition chooses its
            // arithmetic by this flag.
            m.setDefinitelyIdentityMatrix(false);
            Flags |= CHANGED_BITS;
            return m;
        }
        RelativeRotation.getMatrix(m);
        // A scale within a millionth of 1 on all three axes counts as none, and the rotation
        // matrix is left exactly as the quaternion gave it.
        const f32 eps = 0.000001f;
        if (std::fabs(RelativeScale.X - 1.0f) > eps || std::fabs(RelativeScale.Y - 1.0f) > eps ||
            std::fabs(RelativeScale.Z - 1.0f) > eps)
        {
            // Each row takes its own factor, so the scale acts before the rotation. With a scale
            // of (2, 1, 1), elements 0, 1 and 2 are doubled while rows 1 and 2 keep their values.
            const f32 s[3] = {RelativeScale.X, RelativeScale.Y, RelativeScale.Z};
            for (u32 row = 0; row < 3; ++row)
                for (u32 col = 0; col < 3; ++col)
                    m[4 * row + col] *= s[row];
        }
        // The field values are kept, not the matrix, so the next call can tell by comparing bits
        // whether a rebuild would change anything.
        BuiltRotation = RelativeRotation;
        BuiltScale = RelativeScale;
        RelativeBuilt = true;
        // The new stamp no longer equals AbsoluteFromRelative, which is how updateAbsolutePosition
        // learns that its product is out of date.
        RelativeStamp = nextStamp();
    }
    else if (std::memcmp(&built[12], &RelativeTranslation, 3 * sizeof(f32)) != 0)
    {
        // Only the translation is written: it changes the matrix.
        RelativeStamp = nextStamp();
    }
    m[12] = RelativeTranslation.X;
    m[13] = RelativeTranslation.Y;
    m[14] = RelativeTranslation.Z;
    BuiltTranslation = RelativeTranslation;
    m.setDefinitelyIdentityMatrix(false);

    // Set, not cleared: from now on the matrix is rebuilt at every update
    // (callers rely on it).
    Flags |= CHANGED_BITS;
    return m;
}

void ISceneNode::setRelativeTransformation(const core::matrix4& m)
{
    // The setters keep the fields in step with the matrix, but they also raise the changed bits.
    // Those are cleared further down, after the setters; left set, they would make the next read
    // replace the given matrix with one built from the fields, losing whatever position, rotation
    // and scale cannot express.
    setPosition(core::vector3df(m[12], m[13], m[14]));
    setRotation(core::quaternion(m));
    setScale(m.getScale());
    RelativeTransformation = m;
    // The stored matrix no longer comes from the Built values, so a later rebuild must not take it
    // for a match.
    RelativeBuilt = false;
    RelativeStamp = nextStamp();
    Flags &= ~CHANGED_BITS;
    clearStill();
}

void ISceneNode::setAbsoluteTransformation(core::matrix4& m)
{
    AbsoluteTransformation = m;
    AbsoluteStamp = nextStamp();
    // With 0 here absoluteIsCurrent fails, so the next update that has a reason to run replaces
    // this matrix with one computed from the relative matrix.
    AbsoluteFromRelative = 0;
    // Tells the children's updates that their parent moved.
    Flags |= ESNF_ABSOLUTE_CHANGED;
    clearStill();
    unmarkChildren();
}

// For use after the matrices were written directly. The new stamps and the cleared fields keep the
// later checks from matching contents that were not computed from the recorded inputs.
void ISceneNode::forgetBuiltTransforms()
{
    RelativeBuilt = false;
    RelativeStamp = nextStamp();
    AbsoluteStamp = nextStamp();
    AbsoluteFromRelative = 0;
    clearStill();
    unmarkChildren();
}

// Stamps are unique across nodes, so equal stamps mean the same matrix contents. A node without a
// parent passes 0 and false for the parent's values. The last comparison notices a flag that was
// set on the result after it was computed.
bool ISceneNode::absoluteIsCurrent(u64 parentStamp, bool parentIdentity, bool relativeIdentity) const
{
    // The identity flags choose the arithmetic, so they count too; a reader
    // that found the matrix to be the identity may have set its flag.
    return AbsoluteFromRelative != 0 && AbsoluteFromRelative == RelativeStamp && AbsoluteParent == Parent &&
           AbsoluteFromParent == parentStamp && AbsoluteParentIdentity == parentIdentity &&
           AbsoluteRelativeIdentity == relativeIdentity &&
           AbsoluteIdentity == AbsoluteTransformation.getDefinitelyIdentityMatrix();
}

// Say the relative matrix had stamp 5 and the node is then moved. getRelativeTransformation gives
// it stamp 8 while AbsoluteFromRelative is still 5, so the absolute matrix is computed again and
// gets stamp 9. A child finds that its AbsoluteFromParent is not 9 and computes its own again.
// Without a move the stamps agree and the matrix is kept.
void ISceneNode::updateAbsolutePosition(bool recursive)
{
    // The parent's bit lasts until the end of the parent's visit, so children updated within that
    // visit see it.
    const bool parentMoved = Parent && (Parent->Flags & ESNF_ABSOLUTE_CHANGED);
    if (parentMoved || (Flags & ABSOLUTE_BITS))
    {
        // Outside its own visit a still node gets the changed bit that a
        // visit clears; during the visit this is the visit's own work.
        if (Still == STILL_YES)
            clearStill();
        // Kept so that the end of the block can tell a real change of the matrix from a run that
        // only refreshed the flags.
        const u64 stampBefore = AbsoluteStamp;
        // The matrix work is skipped when its inputs are those of the last
        // time; the flags say what they always said.
        if (Parent)
        {
            const core::matrix4& p = Parent->getAbsoluteTransformation();
            // Fetched before the check, because this call may give RelativeStamp a new value that
            // the check has to see.
            const core::matrix4& r = getRelativeTransformation();
            const bool pIdentity = p.getDefinitelyIdentityMatrix();
            const bool rIdentity = r.getDefinitelyIdentityMatrix();
            if (!absoluteIsCurrent(Parent->AbsoluteStamp, pIdentity, rIdentity))
            {
                // When one factor is the identity, the product is the other factor and a copy is
                // enough. Otherwise the parent's matrix goes on the left, so the node's own
                // transformation is applied first.
                if (pIdentity)
                    AbsoluteTransformation = r;
                else if (rIdentity)
                    AbsoluteTransformation = p;
                else
                    core::multiplyAffine(AbsoluteTransformation, p, r);
                AbsoluteFromParent = Parent->AbsoluteStamp;
                AbsoluteParentIdentity = pIdentity;
                AbsoluteRelativeIdentity = rIdentity;
                AbsoluteStamp = nextStamp();
            }
        }
        else
        {
            const core::matrix4& r = getRelativeTransformation();
            const bool rIdentity = r.getDefinitelyIdentityMatrix();
            // No stamp is ever 0, so a result computed under a parent is not taken for that of a
            // root.
            if (!absoluteIsCurrent(0, false, rIdentity))
            {
                AbsoluteTransformation = r;
                AbsoluteFromParent = 0;
                AbsoluteParentIdentity = false;
                AbsoluteRelativeIdentity = rIdentity;
                AbsoluteStamp = nextStamp();
            }
        }
        AbsoluteFromRelative = RelativeStamp;
        AbsoluteParent = Parent;
        // Read after the matrix is final, since a copy may bring the source's flag with it.
        AbsoluteIdentity = AbsoluteTransformation.getDefinitelyIdentityMatrix();
        // Raised even when the matrix was kept, so the children run their own checks and the next
        // box query compares the local box again.
        Flags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE;
        Flags &= ~(u32)ESNF_PARENT_CHANGED;
        // The changed bits stay set after a build, so this block runs at each visit of an unmarked
        // node. Unmarking the children only for a new stamp is what lets an unmoving subtree come
        // to rest.
        if (AbsoluteStamp != stampBefore)
            unmarkChildren();
    }

    // The bit set above is still there, so each child sees that its parent moved.
    if (recursive)
    {
        for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->updateAbsolutePosition(true);
    }
}

const core::aabbox3d<f32>& ISceneNode::getTransformedBoundingBox() const
{
    // Until an update raises the bit again, the stored box is returned without a look at the local
    // one.
    if (Flags & ESNF_BOX_STALE)
    {
        // The same local box through the same matrix gives the same box.
        const core::aabbox3d<f32>& local = getBoundingBox();
        // The local box is compared as well as the stamp, because getBoundingBox may return
        // something else while the node stays in place.
        if (BoxFromAbsolute == 0 || BoxFromAbsolute != AbsoluteStamp || !sameBits(BoxFrom, local))
        {
            BoxFrom = local;
            TransformedBoundingBox = local;
            getAbsoluteTransformation().transformBoxEx(TransformedBoundingBox);
            BoxFromAbsolute = AbsoluteStamp;
        }
        Flags &= ~(u32)ESNF_BOX_STALE;
        // The next visit would set the bit again.
        clearStill();
    }
    return TransformedBoundingBox;
}

// ---------------------------------------------------------------- tree

void ISceneNode::addChild(ISceneNode* child)
{
    // A node cannot be its own child. An ancestor must not be passed either: it would close a loop
    // that the recursive walks could not leave.
    if (!child || child == this)
        return;
    clearStill();
    // Taken before remove, because the old parent may hold the last reference. This one then
    // becomes the new parent's.
    child->grab();
    child->remove();
    Children.push_back(child);
    // The remembered entry lets removeChild erase the child without searching the list.
    child->ParentEntry = Children.getLast();
    // remove has already set the child's Parent to 0, so the remove inside setParent does nothing
    // and the new list entry stays.
    child->setParent(this);
}

// Sets up the child's side only; the entry in the parent's list and the parent's reference are the
// work of addChild. The grab and the drop around the body keep the node alive if its old parent
// held the last reference.
void ISceneNode::setParent(ISceneNode* newParent)
{
    grab();
    remove();
    Parent = newParent;
    Flags |= ESNF_PARENT_CHANGED;
    // Called once Parent is set, so the walk unmarks the new ancestors.
    clearStill();
    // Leaving an old parent reset the manager to 0, so a move between two parents of the same
    // scene also passes through here.
    if (newParent && newParent->SceneManager != SceneManager)
        setSceneManager(newParent->SceneManager);
    drop();
}

void ISceneNode::setSceneManager(ISceneManager* manager)
{
    SceneManager = manager;
    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->setSceneManager(manager);
    // Runs after the children were handled, so the whole subtree has the new manager by the time
    // this node's hook is called.
    onChangedSceneManager();
}

bool ISceneNode::removeChild(ISceneNode* child)
{
    // A child knows its entry in its parent's list; a node that is not a
    // child of this one is not in it.
    if (!child || child->Parent != this)
        return false;
    // Has to come before Parent is reset, because the walk to the ancestors follows that pointer.
    child->clearStill();
    child->Parent = 0;
    child->SceneManager = 0;
    Children.erase(child->ParentEntry);
    // Comes last, since it may delete the child.
    child->drop();
    return true;
}

void ISceneNode::removeAll()
{
    clearStill();
    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
    {
        ISceneNode* child = *it;
        // A direct reset is enough, as this node was unmarked above.
        child->Still = STILL_NO;
        // The link is cut before the drop, so a child that outlives it keeps no pointer to this
        // node.
        child->Parent = 0;
        child->SceneManager = 0;
        child->drop();
    }
    Children.clear();
}

// May delete this node when the parent holds the last reference. A caller that goes on using it
// grabs it first, as setParent does.
void ISceneNode::remove()
{
    if (Parent)
        Parent->removeChild(this);
}

// ---------------------------------------------------------------- animators

void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    clearStill();
    // The same animator may be added twice. Each entry then holds its own reference and is run
    // separately.
    Animators.push_back(animator);
    animator->grab();
    // Called once the animator is listed and held, so a callback finds the node complete.
    animator->onBind(this);
}

// Takes out a single entry, so an animator listed twice needs two calls. Nothing happens when it
// is not in the list.
void ISceneNode::removeFirstAnimatorEntry(core::list<ISceneNodeAnimator*>& list, ISceneNodeAnimator* animator)
{
    for (core::list<ISceneNodeAnimator*>::Iterator it = list.begin(); it != list.end(); ++it)
    {
        if (*it == animator)
        {
            // Erased before the callback, so the animator no longer finds itself listed. The
            // erased iterator cannot be advanced, which is why the method returns straight after
            // the drop.
            list.erase(it);
            animator->onUnbind(this);
            animator->drop();
            return;
        }
    }
}

void ISceneNode::removeAnimatorEntries(core::list<ISceneNodeAnimator*>& list)
{
    // Detached first, so an animator that calls back into the node while it
    // is unbound sees a consistent list.
    core::list<ISceneNodeAnimator*> entries;
    // The list's references move over with the pointers: nothing is grabbed here, and the drop
    // below gives each one back.
    for (core::list<ISceneNodeAnimator*>::Iterator it = list.begin(); it != list.end(); ++it)
        entries.push_back(*it);
    // An animator that is added during the callbacks lands in the emptied list and stays there.
    list.clear();
    for (core::list<ISceneNodeAnimator*>::Iterator it = entries.begin(); it != entries.end(); ++it)
    {
        (*it)->onUnbind(this);
        (*it)->drop();
    }
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator)
{
    clearStill();
    removeFirstAnimatorEntry(Animators, animator);
}

void ISceneNode::removeAnimators()
{
    clearStill();
    removeAnimatorEntries(Animators);
}

// These animators are held but not run by OnAnimate or OnUpdateTime, so the Still mark is left
// alone. A repeated add is ignored, which keeps it to one reference for each animator.
void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    for (core::list<ISceneNodeAnimator*>::Iterator it = BindedAnimators.begin(); it != BindedAnimators.end(); ++it)
        if (*it == animator)
            return;
    animator->grab();
    BindedAnimators.push_back(animator);
}

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator)
{
    removeFirstAnimatorEntry(BindedAnimators, animator);
}

void ISceneNode::removeBindedAnimators()
{
    removeAnimatorEntries(BindedAnimators);
}

// ---------------------------------------------------------------- settings

void ISceneNode::setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flag, bool animated)
{
    // The ESNAF bits make each visit update the matrices and keep steadyAfterVisit from granting
    // the mark.
    clearStill();
    if (animated)
        Flags |= flag;
    else
        Flags &= ~(u32)flag;
}

// Leaves the Still mark as it is, because a visit does not read this bit.
void ISceneNode::setIsDebugObject(bool debugObject)
{
    if (debugObject)
        Flags |= ESNF_DEBUG_OBJECT;
    else
        Flags &= ~(u32)ESNF_DEBUG_OBJECT;
}

// Replaces the whole word, the changed and stale bits included. Flags passed without the changed
// bits make the stored relative matrix count as current.
void ISceneNode::SetNodeFlags(int flags)
{
    clearStill();
    Flags = (u32)flags;
}

void ISceneNode::SetOption(E_OPTION_FLAG option, bool value)
{
    // OnAnimate reads EOF_PAUSE, so a real change has to bring the node back into the visits.
    if (GetOption(option) != value)
        clearStill();
    if (value)
        Options |= option;
    else
        Options &= ~(u32)option;
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
    if (selector == TriangleSelector)
        return;
    // The new selector is grabbed before the old one is dropped, in case the old one held the last
    // reference to it.
    if (selector)
        selector->grab();
    if (TriangleSelector)
        TriangleSelector->drop();
    TriangleSelector = selector;
}

// ---------------------------------------------------------------- materials

video::SMaterial& ISceneNode::getMaterial(u32 num)
{
    // The base has no materials and is never asked for one; an answer that
    // can be written harmlessly beats an invalid reference.
    (void)num;
    // One object serves all callers, so a value written through one reference is visible through
    // the next.
    static video::SMaterial unused;
    return unused;
}

void ISceneNode::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newValue)
{
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setFlag(flag, newValue);
}

void ISceneNode::setMaterialTexture(u32 textureLayer, video::ITexture* texture)
{
    // Layers 0 to 3 are accepted. The index is unsigned, so a negative argument arrives as a large
    // number and is refused too.
    if (textureLayer > 3)
        return;
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).TextureLayer[textureLayer].Texture = texture;
}

void ISceneNode::setMaterialType(video::E_MATERIAL_TYPE newType)
{
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).MaterialType = newType;
}

// ---------------------------------------------------------------- look-ups

bool ISceneNode::identifiersMatch(const c8* a, const c8* b)
{
    // A null matches nothing, not even another null.
    if (!a || !b)
        return false;
    const size_t length = std::strlen(a);
    if (length != std::strlen(b))
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        c8 x = a[i];
        c8 y = b[i];
        // Only the letters A to Z are folded, so "Box" matches "bOX". Other bytes have to be
        // equal.
        if (x >= 'A' && x <= 'Z')
            x = (c8)(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = (c8)(y + ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

namespace
{
// Depth-first, pre-order search of the subtree for the first node whose
// identifier, read by the given member, matches the text.
const ISceneNode* findByIdentifier(const ISceneNode* node, const c8* text,
                                   const c8* (ISceneNode::*identifier)() const)
{
    // The node is tested before its children. A null identifier does not match, and the search
    // goes on below it.
    if (ISceneNode::identifiersMatch((node->*identifier)(), text))
        return node;
    const core::list<ISceneNode*>& children = node->getChildren();
    for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
    {
        const ISceneNode* found = findByIdentifier(*it, text, identifier);
        if (found)
            return found;
    }
    return 0;
}
} // namespace

const ISceneNode* ISceneNode::getSceneNodeFromType(ESCENE_NODE_TYPE type) const
{
    // ESNT_ANY matches at once, so the answer is then the node the search started from.
    if (type == ESNT_ANY || getType() == type)
        return this;
    for (core::list<ISceneNode*>::ConstIterator it = Children.begin(); it != Children.end(); ++it)
    {
        const ISceneNode* found = (*it)->getSceneNodeFromType(type);
        if (found)
            return found;
    }
    return 0;
}

ISceneNode* ISceneNode::getSceneNodeFromType(ESCENE_NODE_TYPE type)
{
    // The cast is sound because the search started from a non-const node and walks lists of
    // non-const pointers.
    return const_cast<ISceneNode*>(static_cast<const ISceneNode*>(this)->getSceneNodeFromType(type));
}

// Appends the matches in pre-order and leaves what is already in the array.
void ISceneNode::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes)
{
    if (type == ESNT_ANY || getType() == type)
        outNodes.push_back(this);
    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->getSceneNodesFromType(type, outNodes);
}

const ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeID) const
{
    // A null text gives 0 without a walk through the tree.
    return scopeID ? findByIdentifier(this, scopeID, &ISceneNode::getScopeID) : 0;
}

ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* scopeID)
{
    return const_cast<ISceneNode*>(static_cast<const ISceneNode*>(this)->getSceneNodeFromScopeID(scopeID));
}

const ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid) const
{
    return uid ? findByIdentifier(this, uid, &ISceneNode::getUID) : 0;
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid)
{
    return const_cast<ISceneNode*>(static_cast<const ISceneNode*>(this)->getSceneNodeFromUID(uid));
}

const ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name) const
{
    return name ? findByIdentifier(this, name, &ISceneNode::getName) : 0;
}

ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name)
{
    return const_cast<ISceneNode*>(static_cast<const ISceneNode*>(this)->getSceneNodeFromName(name));
}

// ---------------------------------------------------------------- attributes

namespace
{
// Flags of an exchange that also carries the sorting settings.
const s32 SORTING_SETTINGS_FLAGS = io::EARWF_USE_RELATIVE_PATHS;

bool exchangesSortingSettings(const io::SAttributeReadWriteOptions* options)
{
    // Compared for equality, not tested as a bit: another flag set beside this one turns the
    // sorting settings off.
    return options && options->Flags == SORTING_SETTINGS_FLAGS;
}
} // namespace

// deserializeAttributes looks these values up by the same names, so a name has to be changed in
// both places.
void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addString("Name", Name.c_str());
    out->addInt("Id", ID);
    out->addVector3d("Position", getPosition());
    out->addQuaternion("Rotation", getRotation());
    out->addVector3d("Scale", getScale());
    out->addBool("Visible", Visible != 0);
    out->addEnum("AutomaticCulling", AutomaticCullingState, AutomaticCullingNames);
    out->addInt("DebugDataVisible", DebugDataVisible);
    out->addBool("IsDebugObject", isDebugObject());
    if (exchangesSortingSettings(options))
    {
        out->addFloat("Camera Offset", CameraOffset);
        out->addInt("Rendering Layer", RenderingLayer);
    }
}

void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    Name = in->getAttributeAsString("Name");
    ID = in->getAttributeAsInt("Id");
    setPosition(in->getAttributeAsVector3d("Position"));

    const c8* rotationType = in->getAttributeTypeString("Rotation");
    // A rotation may also come as a vector, although serializeAttributes writes a quaternion. An
    // unknown or absent type is read as a quaternion.
    if (rotationType && std::strcmp(rotationType, "vector3d") == 0)
    {
        // Euler angles in degrees.
        const core::vector3df euler = in->getAttributeAsVector3d("Rotation") * 0.017453294f;
        // The factor above is pi / 180, so 90 degrees arrive here as about 1.5708 radians.
        core::quaternion q;
        q.set(euler.X, euler.Y, euler.Z);
        setRotation(q);
    }
    else
    {
        setRotation(in->getAttributeAsQuaternion("Rotation"));
    }

    setScale(in->getAttributeAsVector3d("Scale"));
    const u32 visible = in->getAttributeAsBool("Visible") ? 1 : 0;
    // Visible is written directly here, so the mark is cleared by the same rule as in setVisible.
    if (visible != Visible)
        clearStill();
    Visible = visible;
    AutomaticCullingState = (E_CULLING_TYPE)in->getAttributeAsEnumeration("AutomaticCulling", AutomaticCullingNames);
    DebugDataVisible = in->getAttributeAsInt("DebugDataVisible");
    setIsDebugObject(in->getAttributeAsBool("IsDebugObject"));
    if (exchangesSortingSettings(options))
    {
        CameraOffset = in->getAttributeAsFloat("Camera Offset");
        // Written as an integer by serializeAttributes, but read through the float getter and
        // converted.
        RenderingLayer = core::truncToS32(in->getAttributeAsFloat("Rendering Layer"));
    }
    // The setters above only raised bits; this applies position, rotation and scale in one go.
    updateAbsolutePosition(false);
}

// ---------------------------------------------------------------- other

void ISceneNode::LogTree(s32 depth)
{
    // 80 columns and a terminator that no depth can overwrite.
    const s32 width = 80;
    c8 line[width + 1];
    std::memset(line, ' ', width);
    line[width] = 0;
    if (depth < 0)
        depth = 0;
    // The depth is the indentation, and the text is cut to what is left of the line. At depth 75
    // the size is 5, which leaves room for four characters and the terminator. From depth 80 on, a
    // line of blanks is printed.
    if (depth < width)
        std::snprintf(line + depth, (size_t)(width - depth), "%s %s %s", getUID(), getName(), getScopeID());
    os::Printer::print(line);

    for (core::list<ISceneNode*>::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->LogTree(depth + 1);
}

// Children and animators are cloned, while the triangle selector is shared by taking another
// reference.
void ISceneNode::cloneMembers(ISceneNode* toCopyFrom)
{
    Name = toCopyFrom->Name;
    AbsoluteTransformation = toCopyFrom->AbsoluteTransformation;
    RelativeTransformation = toCopyFrom->RelativeTransformation;
    ID = toCopyFrom->ID;
    RelativeTranslation = toCopyFrom->RelativeTranslation;
    RelativeRotation = toCopyFrom->RelativeRotation;
    RelativeScale = toCopyFrom->RelativeScale;
    // The matrices were overwritten above, so this node's old stamps must not vouch for them.
    forgetBuiltTransforms();
    setTriangleSelector(toCopyFrom->TriangleSelector);
    AutomaticCullingState = toCopyFrom->AutomaticCullingState;
    DebugDataVisible = toCopyFrom->DebugDataVisible;
    Flags = toCopyFrom->Flags;
    Visible = toCopyFrom->Visible;
    clearStill();
    // The cloned children are attached while there is no manager. The last step then sets it for
    // the whole copy in one pass.
    SceneManager = 0;

    for (core::list<ISceneNode*>::Iterator it = toCopyFrom->Children.begin(); it != toCopyFrom->Children.end(); ++it)
    {
        ISceneNode* child = (*it)->clone();
        if (child)
        {
            addChild(child);
            // addChild took its own reference, so the one that came with the clone is given back.
            // A child whose clone is null is left out.
            child->drop();
        }
    }

    for (core::list<ISceneNodeAnimator*>::Iterator it = toCopyFrom->Animators.begin();
         it != toCopyFrom->Animators.end(); ++it)
    {
        ISceneNodeAnimator* animator = (*it)->createClone();
        if (animator)
        {
            // Animators follow the children, so onBind already sees the copied subtree.
            addAnimator(animator);
            animator->drop();
        }
    }

    // A copy that already hangs under a node belongs to that node's scene.
    if (Parent && Parent->SceneManager)
        setSceneManager(Parent->SceneManager);
}

} // namespace scene
} // namespace irr
