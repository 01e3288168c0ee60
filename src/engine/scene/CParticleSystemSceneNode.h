/*
 * Declares a scene node that simulates particles and exposes them through one mesh buffer. An
 * update runs in doParticleSystem and works on a window of the Particles array that starts at
 * FirstParticle. Counting, access, making room and emitting share that window, so code that
 * changes one of the two members must keep the other in step. The emitter and the affectors can be
 * set from outside and are kept as plain pointers. The scene manager drives the node from its
 * update and drawAll calls, and the mesh buffer's box doubles as the node's bounding box.
 */
#ifndef VELMORA_C_PARTICLE_SYSTEM_SCENE_NODE_H
#define VELMORA_C_PARTICLE_SYSTEM_SCENE_NODE_H

#include "CMeshBuffer.h"
#include "IParticleSystemSceneNode.h"
#include "irrArray.h"
#include "irrList.h"

namespace irr
{
namespace scene
{

//! The particle system node: one emitter, a list of affectors, and the
//! particles drawn as squares of one mesh buffer with one material.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
    //! rotation: Euler angles in radians. With createDefaultEmitter the node
    //! starts with a box emitter.
    CParticleSystemSceneNode(bool createDefaultEmitter, s32 id,
                             const core::vector3df& position = core::vector3df(0, 0, 0),
                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
                             const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
    ~CParticleSystemSceneNode() override;

    // The 5 by 5 default applies to calls made through this class. Default arguments follow the
    // static type, so a call through the interface takes whatever default the interface declares.
    void setParticleSize(const core::dimension2d<f32>& size = core::dimension2d<f32>(5.0f, 5.0f)) override;
    void setParticlesAreGlobal(bool global = true) override;
    // Hands out the stored pointer as it is and adds no reference, so a caller that wants to keep
    // the emitter has to grab it.
    IParticleEmitter* getEmitter() override { return Emitter; }
    void setEmitter(IParticleEmitter* emitter) override;
    void addAffector(IParticleAffector* affector) override;
    void removeAllAffectors() override;

    // The overrides from here to createSpinAffector declare no default arguments. A call through
    // this class must therefore pass each argument, even where the interface offers defaults.
    IParticleEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
                                                         const core::vector3df& direction,
                                                         f32 normalDirectionModifier, s32 mbNumber,
                                                         bool everyMeshVertex, u32 minParticlesPerSecond,
                                                         u32 maxParticlesPerSecond,
                                                         const video::SColor& minStartColor,
                                                         const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                         u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                       u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                       const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                       u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
                                            const core::vector3df& normal, f32 length, bool outlineOnly,
                                            const core::vector3df& direction, u32 minParticlesPerSecond,
                                            u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                            const video::SColor& maxStartColor, u32 lifeTimeMin,
                                            u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                                        f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                                        u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                        const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                        u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
    IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                         u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                         const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                         s32 maxAngleDegrees) override;
    IParticleEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                        const core::vector3df& direction, u32 minParticlesPerSecond,
                                        u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                        const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                        s32 maxAngleDegrees) override;
    IParticleEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
                                          const core::vector3df& direction, u32 minParticlesPerSecond,
                                          u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                          const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                          s32 maxAngleDegrees) override;
    IParticleAffector* createAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
                                                bool affectX, bool affectY, bool affectZ) override;
    IParticleAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                     u32 timeNeededToFadeOut) override;
    IParticleAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) override;
    IParticleAffector* createRotationAffector(const core::vector3df& speed,
                                              const core::vector3df& pivotPoint) override;
    IParticleAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                          u32 fadeForTime) override;
    IParticleAffector* createSpinAffector(u32 spinTime, f32 variation) override;

    // The array also still holds the dead particles in front of the window: with 100 entries and
    // FirstParticle at 30, 70 are alive. The subtraction is unsigned, so FirstParticle must not
    // exceed the array size or the count wraps to a huge number.
    u32 getNumberOfParticles() const override { return Particles.size() - FirstParticle; }
    // Just stores the type; nothing is rebuilt at this point.
    void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) override { BillboardType = type; }
    // The value is stored as given, with no clamping to a range.
    void setTransparency(f32 transparency) override { Transparency = transparency; }
    f32 getTransparency() const { return Transparency; }

    // Reached from the scene manager's drawAll, after the camera position for the frame has been
    // fixed.
    void OnRegisterSceneNode() override;
    // The time comes from CSceneManager::update, which cuts the scene time down to a whole number
    // before passing it on.
    void OnAnimate(u32 timeMs) override;
    // Called back by drawAll once the node stands in one of the pass lists; the manager's
    // getSceneNodeRenderPass tells which pass is running.
    void render() override;
    // The reference points into the mesh buffer, so it shows later changes of that box and is
    // valid for as long as the buffer lives.
    const core::aabbox3d<f32>& getBoundingBox() const override { return Buffer->getBoundingBox(); }
    video::SMaterial& getMaterial(u32 i) override;
    // With a count of one, a loop over the materials, such as the transparency test in
    // registerNodeForRendering, asks getMaterial for index 0 and stops.
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }
    ISceneNode* clone() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = 0) override;

    //! One update at engine time now: emit, affect, move, age, bound.
    void doParticleSystem(u32 now);

    //! The buffer the particles are drawn from.
    const SMeshBuffer& getBuffer() const { return *Buffer; }

private:
    void reallocateBuffers();
    //! The living particles, oldest first.
    SParticle* liveParticles() { return Particles.pointer() + FirstParticle; }
    //! Makes room behind the living particles for count more: slides them to
    //! the front of the block, or grows it (to twice what is needed) when
    //! sliding would free less than half of it.
    void makeRoom(u32 count);
    //! Appends the emitter's new particles, placed by the node's transform.
    void emitNew(u32 now, u32 dt);
    IParticleEmitter* makeDefaultBoxEmitter();

    // The list destroys its links but not the affectors behind them, so references have to be
    // released before entries are thrown away.
    core::list<IParticleAffector*> AffectorList;
    IParticleEmitter* Emitter;
    //! The living particles are Particles[FirstParticle] onwards, in order of
    //! birth (drawing relies on it); the oldest die first, so the start moves
    //! on rather than the survivors.
    core::array<SParticle> Particles;
    // Index of the oldest living particle. If the first 30 of 100 die, it moves from 0 to 30 and
    // no survivor is copied; the 30 slots in front are the space makeRoom can win back by sliding.
    u32 FirstParticle;
    core::dimension2d<f32> ParticleSize;
    u32 LastEmitTime;
    // Must be valid for as long as the node is in use: getBuffer and getBoundingBox dereference it
    // without a null test.
    SMeshBuffer* Buffer;
    E_PARTICLE_BILLBOARD_TYPE BillboardType;
    bool ParticlesAreGlobal;
    f32 Transparency;
};

} // namespace scene
} // namespace irr

#endif
