/*
 * Declares the interface through which a particle effect is assembled and tuned. A caller makes an
 * emitter or affector with one of the factories, adjusts it if need be, and then attaches it with
 * setEmitter or addAffector, since making it has no effect on the node. A node has one emitter but
 * a list of affectors. Both sides hold references: a new emitter counts 1, setEmitter makes it 2,
 * and the caller's own drop leaves 1 for the node.
 */
#ifndef VELMORA_I_PARTICLE_SYSTEM_SCENE_NODE_H
#define VELMORA_I_PARTICLE_SYSTEM_SCENE_NODE_H

#include "IParticleAffector.h"
#include "IParticleEmitter.h"
#include "ISceneNode.h"
#include "dimension2d.h"

namespace irr
{
namespace scene
{

// Forward declarations are enough here because only pointers are passed; a caller handing in a
// derived type needs its full definition for the conversion.
class IMesh;
class IAnimatedMeshSceneNode;

//! How the particles' squares are laid.
enum E_PARTICLE_BILLBOARD_TYPE
{
    //! Facing the camera.
    EPBT_CAMERA_FACING = 0,
    //! In the plane perpendicular to the camera's up vector.
    EPBT_HORIZONTAL = 1
};

//! A scene node that emits, moves, ages and draws particles: an emitter makes
//! them, affectors change them, and each is drawn as a textured square.
class IParticleSystemSceneNode : public ISceneNode
{
public:
    // Unlike IMeshSceneNode this has no default arguments, so an implementation must pass the id
    // and the whole transform.
    IParticleSystemSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                             const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale)
    {
    }

    // Default arguments of a virtual method come from the static type of the pointer, so an
    // override that repeats them must keep the same values, here and in the factories below.
    virtual void setParticleSize(const core::dimension2d<f32>& size = core::dimension2d<f32>(5.0f, 5.0f)) = 0;
    virtual void setParticlesAreGlobal(bool global = true) = 0;
    // Grab the result before keeping it across a later setEmitter, which may give up the last
    // reference.
    virtual IParticleEmitter* getEmitter() = 0;
    //! Holds a reference to the emitter; null removes it.
    virtual void setEmitter(IParticleEmitter* emitter) = 0;
    //! Holds a reference to the affector; affectors run in the order added.
    virtual void addAffector(IParticleAffector* affector) = 0;
    // There is no call to take out a single affector: clear the list and add the others again in
    // their old order.
    virtual void removeAllAffectors() = 0;

    // Factories: each returns a new object with one reference for the caller,
    // not attached to the node.
    virtual IParticleEmitter* createAnimatedMeshSceneNodeEmitter(
        IAnimatedMeshSceneNode* node, bool useNormalDirection = true,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
        f32 normalDirectionModifier = 100.0f, s32 mbNumber = -1, bool everyMeshVertex = false,
        u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
        const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
    // The default box spans 20 by 2 by 20 units, from height 28 to 30.
    virtual IParticleEmitter* createBoxEmitter(
        const core::aabbox3df& box = core::aabbox3df(-10, 28, -10, 10, 30, 10),
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
        u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
        const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
    // outlineOnly is false by default here, whereas IParticleCylinderEmitter::setOutlineOnly
    // called without an argument turns it on.
    virtual IParticleEmitter* createCylinderEmitter(
        const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
        bool outlineOnly = false, const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
        u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
        const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
    // Takes the same parameters as the animated mesh factory apart from the source, so a change to
    // one list usually belongs in both.
    virtual IParticleEmitter* createMeshEmitter(
        IMesh* mesh, bool useNormalDirection = true,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
        f32 normalDirectionModifier = 100.0f, s32 mbNumber = -1, bool everyMeshVertex = false,
        u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
        const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
    // With the default rates and lifetimes, 5 per second living 2 seconds keeps about 10 particles
    // alive, and 10 per second living 4 seconds about 40.
    virtual IParticleEmitter* createPointEmitter(
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
    virtual IParticleEmitter* createRingEmitter(
        const core::vector3df& center, f32 radius, f32 ringThickness,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
    virtual IParticleEmitter* createSphereEmitter(
        const core::vector3df& center, f32 radius,
        const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
        u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
        const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
        u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
    virtual IParticleAffector* createAttractionAffector(const core::vector3df& point, f32 speed = 1.0f,
                                                        bool attract = true, bool affectX = true,
                                                        bool affectY = true, bool affectZ = true) = 0;
    // Against the default lifetimes of 2000 to 4000, a fade of 1000 takes up between half and a
    // quarter of a particle's life.
    virtual IParticleAffector* createFadeOutParticleAffector(
        const video::SColor& targetColor = video::SColor(0, 0, 0, 0), u32 timeNeededToFadeOut = 1000) = 0;
    // The default gravity is the exact opposite of the emitters' default direction, so particles
    // that start upward are bent toward falling.
    virtual IParticleAffector* createGravityAffector(
        const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f), u32 timeForceLost = 1000) = 0;
    // Speed comes before the pivot and both are vectors, so swapped arguments still compile.
    virtual IParticleAffector* createRotationAffector(
        const core::vector3df& speed = core::vector3df(5.0f, 5.0f, 5.0f),
        const core::vector3df& pivotPoint = core::vector3df(0.0f, 0.0f, 0.0f)) = 0;
    // Times are whole numbers here but f32 in the setters of IParticleSizeAffector; a fraction
    // passed here is cut off, so 0.5 becomes 0.
    virtual IParticleAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                  u32 fadeForTime) = 0;
    virtual IParticleAffector* createSpinAffector(u32 spinTime, f32 variation) = 0;

    virtual u32 getNumberOfParticles() const = 0;
    // Like the size and the global flag, the billboard type and transparency have no getter here,
    // so a caller that needs them later must remember them.
    virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
    virtual void setTransparency(f32 transparency) = 0;
};

} // namespace scene
} // namespace irr

#endif
