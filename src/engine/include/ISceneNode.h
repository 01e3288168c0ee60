#ifndef VELMORA_I_SCENE_NODE_H
#define VELMORA_I_SCENE_NODE_H

#include "ECullingTypes.h"
#include "EDebugSceneTypes.h"
#include "EMaterialFlags.h"
#include "EMaterialTypes.h"
#include "ESceneNodeTypes.h"
#include "IAttributeExchangingObject.h"
#include "aabbox3d.h"
#include "irrArray.h"
#include "irrList.h"
#include "irrString.h"
#include "matrix4.h"
#include "quaternion.h"
#include "vector3d.h"

namespace irr
{
namespace video
{
class SMaterial;
class ITexture;
} // namespace video

namespace scene
{

class ISceneManager;
class ISceneNodeAnimator;
class ITriangleSelector;

//! Parts of the relative transform that an animator writes directly, without
//! the setters; while set, the node rebuilds its matrices on every update.
enum ESCENE_NODE_ANIMATION_FLAG
{
    ESNAF_SCALE = 0x01,
    ESNAF_ROTATION = 0x02,
    ESNAF_POSITION = 0x04
};

//! State bits kept in the same flags word as the animation bits.
enum E_SCENE_NODE_FLAG
{
    ESNF_SCALE_CHANGED = 0x08,
    ESNF_ROTATION_CHANGED = 0x10,
    ESNF_POSITION_CHANGED = 0x20,
    ESNF_ABSOLUTE_CHANGED = 0x40,
    ESNF_PARENT_CHANGED = 0x80,
    ESNF_DEBUG_OBJECT = 0x100,
    ESNF_BOX_STALE = 0x200
};

//! How far the still-subtree shortcut of ISceneNode::OnAnimate may trust a
//! class (see getStillAnimation).
enum E_STILL_ANIMATION
{
    //! Never marked still: the class may do time-dependent work or change
    //! the node behind the setters.
    ESA_NEVER = 0,
    //! The base part of OnAnimate may be skipped while the subtree is still,
    //! but the class's own OnAnimate has work of its own and always runs.
    ESA_BASE = 1,
    //! OnAnimate does nothing beyond the base part: a still parent may skip
    //! the node altogether.
    ESA_WHOLE = 2
};

//! Bits of a node's option word.
enum E_OPTION_FLAG
{
    EOF_PAUSE = 0x01
};

//! Base of every object in the scene graph: its place in the tree, its
//! relative transform (position, rotation quaternion, scale), the cached
//! relative and absolute matrices, two animator lists and the settings the
//! scene manager reads when it culls and sorts.
class ISceneNode : public virtual io::IAttributeExchangingObject
{
public:
    ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1,
               const core::vector3df& position = core::vector3df(0, 0, 0),
               const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
               const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

    //! A node with no parent and no scene manager; it takes a manager when it
    //! is added under a node of a scene.
    ISceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
               const core::quaternion& rotation = core::quaternion(0, 0, 0, 1),
               const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

    //! Name, id, transform, visibility, culling and debug settings; with the
    //! relative-paths flag (2) also the camera offset and rendering layer.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    //! Reads the same back ("Rotation" may also be Euler angles in degrees)
    //! and updates the absolute matrix.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    ~ISceneNode() override;

    //! Passes registration on to the children while the node is visible.
    virtual void OnRegisterSceneNode();
    //! Drives the animators, updates the absolute matrix, then the children.
    //! A subtree that a complete pass left still (nothing in it animates or
    //! depends on the time, and nothing has changed it since) is not visited
    //! again: a visit would leave every field as it is.
    virtual void OnAnimate(u32 timeMs);
    //! What the class lets the still-subtree shortcut skip; each class answers
    //! for itself only (a subclass is ESA_NEVER until it says otherwise).
    virtual E_STILL_ANIMATION getStillAnimation() const { return ESA_NEVER; }
    //! Whether the last pass found the subtree still and nothing changed it since.
    bool isStillSubtree() const { return Still == STILL_YES; }
    //! Advances the animators' clocks, then the children's; no transform.
    virtual void OnUpdateTime(u32 timeMs);
    virtual void render() = 0;

    virtual const c8* getName() const { return Name.c_str(); }
    //! A null text makes the name empty.
    virtual void setName(const c8* name);
    virtual void setName(const core::stringc& name) { Name = name; }

    virtual const core::aabbox3d<f32>& getBoundingBox() const = 0;
    //! The local box transformed by the absolute matrix, cached until the
    //! absolute matrix is recomputed.
    virtual const core::aabbox3d<f32>& getTransformedBoundingBox() const;

    virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }
    virtual void setAbsoluteTransformation(core::matrix4& m);
    virtual const core::matrix4& getRelativeTransformation() const;
    virtual void setRelativeTransformation(const core::matrix4& m);

    virtual bool isVisible() const { return Visible != 0; }
    //! The field itself, for a writer that keeps it: the node is never
    //! treated as still from then on.
    virtual u32& getVisibility();
    //! A change makes the node and its ancestors animate again.
    virtual void setVisible(bool isVisible);

    virtual bool isAnimated(ESCENE_NODE_ANIMATION_FLAG flag) const { return (Flags & flag) != 0; }
    virtual void setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flag, bool animated);

    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }
    //! The unique and scope identifiers; the scene-database nodes supply them.
    virtual const c8* getUID() const { return ""; }
    virtual const c8* getScopeID() const { return ""; }

    virtual void addChild(ISceneNode* child);
    virtual bool removeChild(ISceneNode* child);
    virtual void removeAll();
    virtual void remove();

    virtual void addAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimators();
    virtual void addBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimators();

    //! Asked only for indices below getMaterialCount().
    virtual video::SMaterial& getMaterial(u32 num);
    virtual u32 getMaterialCount() const { return 0; }
    virtual void notifyMaterialChanged() {}

    virtual const core::vector3df& getScale() const { return RelativeScale; }
    //! The fields themselves, for animators that write them every frame;
    //! such a writer sets the node's animation flag, which makes the node
    //! rebuild its matrix at each update. Once a field is handed out, the
    //! node is never treated as still.
    core::vector3df& getScaleRef();
    core::quaternion& getRotationRef();
    core::vector3df& getPositionRef();
    virtual void setScale(const core::vector3df& scale);
    virtual const core::quaternion& getRotation() const { return RelativeRotation; }
    virtual void setRotation(const core::quaternion& rotation);
    virtual const core::vector3df& getPosition() const { return RelativeTranslation; }
    virtual void setPosition(const core::vector3df& position);
    void setPosition(f32 x, f32 y, f32 z) { setPosition(core::vector3df(x, y, z)); }
    //! The translation of the absolute matrix.
    virtual core::vector3df getAbsolutePosition() const;

    virtual void setDebugDataVisible(s32 state) { DebugDataVisible = state; }

    virtual const c8* getUserProperty(const c8* name) const
    {
        (void)name;
        return 0;
    }
    virtual const c8* getUserPropertyStr() const { return 0; }

    virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
    virtual void setTriangleSelector(ITriangleSelector* selector);

    //! Recomputes the absolute matrix when the parent's changed in this pass
    //! or the node's own bits ask for it; recursive also updates the children.
    virtual void updateAbsolutePosition(bool recursive);

    virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }

    //! A copy holding one reference for the caller, or null.
    virtual ISceneNode* clone() { return 0; }

    virtual void setGameData(void* data) { GameData = data; }
    virtual void* getGameData() const { return GameData; }
    virtual void setCameraOffset(f32 offset) { CameraOffset = offset; }
    virtual f32 getCameraOffset() const { return CameraOffset; }
    virtual void setRenderingLayer(s32 layer) { RenderingLayer = layer; }
    virtual s32 getRenderingLayer() const { return RenderingLayer; }

    virtual void onMaterialChanged() {}
    virtual void resetTransform(bool recursive) { (void)recursive; }
    //! Unbinds and releases every animator of both lists.
    void onDelete() override;
    virtual void notifyVisibilityChanged(bool visible) { (void)visible; }
    virtual void onChangedSceneManager() {}

    // Tree.
    ISceneNode* getParent() const { return Parent; }
    const core::list<ISceneNode*>& getChildren() const { return Children; }
    ISceneManager* getSceneManager() const { return SceneManager; }
    //! The node and its subtree take the manager; each node hears of the
    //! change after its children.
    void setSceneManager(ISceneManager* manager);

    const core::list<ISceneNodeAnimator*>& getAnimators() const { return Animators; }
    const core::list<ISceneNodeAnimator*>& getBindedAnimators() const { return BindedAnimators; }

    // Look-ups in the subtree, this node first, depth first.
    ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type);
    const ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type) const;
    void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes);
    ISceneNode* getSceneNodeFromScopeID(const c8* scopeID);
    const ISceneNode* getSceneNodeFromScopeID(const c8* scopeID) const;
    ISceneNode* getSceneNodeFromUID(const c8* uid);
    const ISceneNode* getSceneNodeFromUID(const c8* uid) const;
    ISceneNode* getSceneNodeFromName(const c8* name);
    const ISceneNode* getSceneNodeFromName(const c8* name) const;

    //! The identifier comparison of the look-ups: same length, equal after
    //! folding ASCII A-Z only. A null text matches nothing.
    static bool identifiersMatch(const c8* a, const c8* b);

    // Settings.
    void setAutomaticCulling(E_CULLING_TYPE state) { AutomaticCullingState = state; }
    E_CULLING_TYPE getAutomaticCulling() const { return AutomaticCullingState; }
    s32 isDebugDataVisible() const { return DebugDataVisible; }
    void setIsDebugObject(bool debugObject);
    bool isDebugObject() const { return (Flags & ESNF_DEBUG_OBJECT) != 0; }
    void SetOption(E_OPTION_FLAG option, bool value);
    bool GetOption(E_OPTION_FLAG option) const { return (Options & option) != 0; }
    void SetNodeFlags(int flags);
    u32 getNodeFlags() const { return Flags; }

    // Materials of whatever getMaterialCount and getMaterial give.
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newValue);
    void setMaterialTexture(u32 textureLayer, video::ITexture* texture);
    void setMaterialType(video::E_MATERIAL_TYPE newType);

    //! Prints the identifiers of the subtree, one line per node, indented.
    void LogTree(s32 depth);

protected:
    //! Copies another node's members and clones its children and animators.
    void cloneMembers(ISceneNode* toCopyFrom);

    core::stringc Name;
    core::matrix4 AbsoluteTransformation;
    mutable core::matrix4 RelativeTransformation;
    core::vector3df RelativeTranslation;
    core::quaternion RelativeRotation;
    core::vector3df RelativeScale;
    mutable core::aabbox3d<f32> TransformedBoundingBox;
    ISceneNode* Parent;
    core::list<ISceneNode*> Children;
    core::list<ISceneNodeAnimator*> Animators;
    core::list<ISceneNodeAnimator*> BindedAnimators;
    s32 ID;
    ISceneManager* SceneManager;
    ITriangleSelector* TriangleSelector;
    E_CULLING_TYPE AutomaticCullingState;
    u32 Options;
    mutable u32 Flags;
    u32 Visible;

private:
    // Beside the fields a visit reads first. The still mark: not still,
    // being visited (a change during the visit turns it to not still), or
    // still.
    mutable u8 Still;
    //! A field was handed out by reference (written behind the setters).
    bool FieldsShared;

protected:
    s32 DebugDataVisible;
    void* GameData;
    f32 CameraOffset;
    s32 RenderingLayer;

private:
    // Values of the still mark.
    enum
    {
        STILL_NO = 0,
        STILL_VISITING = 1,
        STILL_YES = 2
    };
    //! Something that a visit would react to changed: this node and every
    //! marked ancestor are no longer still (a node that is not still has no
    //! still ancestor that depends on it, so the climb stops there).
    void clearStill() const;
    //! The children's absolute matrices must be recomputed on their visit.
    void unmarkChildren();
    //! A field goes out by reference: the node is never still from then on.
    void shareFields();
    //! Whether a visit that just ended would, repeated, change nothing in
    //! this node, whatever reads it meanwhile.
    bool steadyAfterVisit() const;

    //! Only addChild calls it; it does not add the node to the new parent's
    //! children.
    void setParent(ISceneNode* newParent);
    //! Whether the absolute matrix would come out as it stands: the same
    //! relative matrix, the same parent with the same absolute matrix.
    bool absoluteIsCurrent(u64 parentStamp, bool parentIdentity, bool relativeIdentity) const;
    //! Forgets what the matrices were built from (after they were copied or
    //! set whole).
    void forgetBuiltTransforms();

    //! This node's entry in its parent's children (valid while Parent is set).
    core::list<ISceneNode*>::Iterator ParentEntry;

    // What the cached matrices were made from, so that the matrix work is
    // skipped when nothing it reads has changed. Stamps are unique across
    // all nodes and change whenever their matrix does; 0 is none.
    mutable core::vector3df BuiltTranslation;
    mutable core::quaternion BuiltRotation;
    mutable core::vector3df BuiltScale;
    mutable bool RelativeBuilt;
    mutable u64 RelativeStamp;
    u64 AbsoluteStamp;
    u64 AbsoluteFromRelative;
    u64 AbsoluteFromParent;
    const ISceneNode* AbsoluteParent;
    bool AbsoluteParentIdentity;
    bool AbsoluteRelativeIdentity;
    bool AbsoluteIdentity;
    mutable core::aabbox3d<f32> BoxFrom;
    mutable u64 BoxFromAbsolute;
    void removeAnimatorEntries(core::list<ISceneNodeAnimator*>& list);
    void removeFirstAnimatorEntry(core::list<ISceneNodeAnimator*>& list, ISceneNodeAnimator* animator);
};

} // namespace scene
} // namespace irr

#endif
