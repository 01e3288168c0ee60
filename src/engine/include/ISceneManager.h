#ifndef VELMORA_I_SCENE_MANAGER_H
#define VELMORA_I_SCENE_MANAGER_H

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "irrTypes.h"

namespace irr
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class ICameraSceneNode;
class ISceneNode;

//! The passes a node can register for; drawn in this order by the scene
//! manager. ESNRP_AUTOMATIC chooses the solid or the transparent pass by the
//! node's materials; ESNRP_NONE is the current pass outside drawing.
enum E_SCENE_NODE_RENDER_PASS
{
    ESNRP_CAMERA = 0,
    ESNRP_LIGHT = 1,
    ESNRP_SKY_BOX = 2,
    ESNRP_AUTOMATIC = 3,
    ESNRP_SOLID = 4,
    ESNRP_SHADOW = 5,
    ESNRP_TRANSPARENT = 6,
    ESNRP_NONE = 7
};

//! The scene graph's manager and the root of the node tree.
class ISceneManager : public virtual IReferenceCounted
{
public:
    //! The driver, no reference added; may be null.
    virtual video::IVideoDriver* getVideoDriver() = 0;

    //! The manager itself as the root node of the tree.
    virtual ISceneNode* getRootSceneNode() = 0;

    //! The active camera or null.
    virtual ICameraSceneNode* getActiveCamera() = 0;
    //! Holds a reference to the new camera and releases the old one.
    virtual void setActiveCamera(ICameraSceneNode* camera) = 0;

    //! Queues the node into a render pass of the current frame; 1 when it was
    //! taken, 0 when it was refused.
    virtual u32 registerNodeForRendering(ISceneNode* node, E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC) = 0;

    //! Offers an input event to the active camera; its answer is returned.
    virtual bool postEventFromUser(const SEvent& event) = 0;

    //! The pass being drawn; ESNRP_NONE outside drawing.
    virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
};

} // namespace scene
} // namespace irr

#endif
