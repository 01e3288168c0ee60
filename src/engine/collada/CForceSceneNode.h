#ifndef VELMORA_COLLADA_C_FORCE_SCENE_NODE_H
#define VELMORA_COLLADA_C_FORCE_SCENE_NODE_H

#include "IObject.h"
#include "ISceneNode.h"

namespace irr
{
namespace collada
{

class CParticleSystemSceneNode;

namespace particle_system
{

//! The node of a force record of a scene file. It draws nothing; its class
//! tells the particle systems which force it is.
class CForceSceneNode : public scene::ISceneNode, public IObject
{
public:
    CForceSceneNode(const CColladaDatabase& database, SForce* force);

    void render() override {}
    //! One box, (-1, -1, -1) to (1, 1, 1), shared by every force node.
    const core::aabbox3d<f32>& getBoundingBox() const override;
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_FORCE; }
    //! Does nothing.
    virtual void bind(CParticleSystemSceneNode* system) { (void)system; }

    SForce* getForce() const { return Force; }

protected:
    SForce* Force;
};

class CGravityForceSceneNode : public CForceSceneNode
{
public:
    using CForceSceneNode::CForceSceneNode;
    void bind(CParticleSystemSceneNode*) override {}
};

class CWindForceSceneNode : public CForceSceneNode
{
public:
    using CForceSceneNode::CForceSceneNode;
    void bind(CParticleSystemSceneNode*) override {}
};

class CDeflectorForceSceneNode : public CForceSceneNode
{
public:
    using CForceSceneNode::CForceSceneNode;
    void bind(CParticleSystemSceneNode*) override {}
};

} // namespace particle_system
} // namespace collada
} // namespace irr

#endif
