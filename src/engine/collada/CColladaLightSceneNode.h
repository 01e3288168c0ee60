#ifndef VELMORA_COLLADA_LIGHT_SCENE_NODE_H
#define VELMORA_COLLADA_LIGHT_SCENE_NODE_H

#include "CLightSceneNode.h"
#include "SColladaRecords.h"

namespace irr
{
namespace collada
{

//! The node of a light of a scene file: the engine light filled once from
//! the light record.
class CLightSceneNode : public scene::CLightSceneNode
{
public:
    explicit CLightSceneNode(SLight& light);

    //! The light record's id.
    const c8* getUID() const override;
    //! The record's id field.
    const res::String& getLightID() const { return Light->id; }
    SLight* getRecord() const { return Light; }

private:
    SLight* Light;
};

} // namespace collada
} // namespace irr

#endif
