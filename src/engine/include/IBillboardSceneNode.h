#ifndef VELMORA_I_BILLBOARD_SCENE_NODE_H
#define VELMORA_I_BILLBOARD_SCENE_NODE_H

#include "ISceneNode.h"
#include "SColor.h"
#include "dimension2d.h"

namespace irr
{
namespace scene
{

//! A rectangle of a given size with a top and a bottom colour.
class IBillboard
{
public:
    virtual ~IBillboard() {}

    virtual void setSize(const core::dimension2d<f32>& size) = 0;
    virtual const core::dimension2d<f32>& getSize() const = 0;
    //! All four corners take the colour.
    virtual void setColor(const video::SColor& overallColor) = 0;
    virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor) = 0;
    virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const = 0;
};

//! A billboard in the scene graph: it faces the active camera.
class IBillboardSceneNode : public IBillboard, public ISceneNode
{
public:
    IBillboardSceneNode(s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0))
        : ISceneNode(id, position)
    {
    }
};

} // namespace scene
} // namespace irr

#endif
