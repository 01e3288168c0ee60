/*
 * Runs and draws a particle system. OnAnimate passes the timer's time to doParticleSystem, which
 * emits, applies the affectors in list order, drops expired particles, moves the rest and rebuilds
 * the bounding box; render then turns the live particles into quads. Particles sit in one array
 * whose live part starts at FirstParticle, so expiry at the front needs no copying. Emitter and
 * affectors are reference counted, and the node holds a reference to its emitter and one for each
 * affector entry. The attribute methods depend on the order of entries.
 */
#include "CParticleSystemSceneNode.h"

#include "CParticleAttractionAffector.h"
#include "CParticleBoxEmitter.h"
#include "CParticleCylinderEmitter.h"
#include "CParticleFadeOutAffector.h"
#include "CParticleGravityAffector.h"
#include "CParticlePointEmitter.h"
#include "CParticleRotationAffector.h"
#include "CParticleSizeAffector.h"
#include "CParticleSphereEmitter.h"
#include "CParticleSpinAffector.h"
#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"
#include "irrMemHint.h"
#include "os.h"

#include <cmath>
#include <cstring>
#include <type_traits>

namespace irr
{
namespace scene
{

namespace
{
// The default emitter's and the deserialised point emitter's settings.
const core::vector3df DefaultDirection(0.0f, 0.03f, 0.0f);
const u32 DefaultMinRate = 5;
const u32 DefaultMaxRate = 10;
const video::SColor DefaultMinColor(0xFF000000);
const video::SColor DefaultMaxColor(0xFFFFFFFF);
const u32 DefaultMinLife = 2000;
const u32 DefaultMaxLife = 4000;

SParticleEmitterParams emitterParams(const core::vector3df& direction, u32 minRate, u32 maxRate,
                                     const video::SColor& minColor, const video::SColor& maxColor, u32 lifeMin,
                                     u32 lifeMax, s32 maxAngle)
{
    return SParticleEmitterParams(direction, minRate, maxRate, minColor, maxColor, lifeMin, lifeMax, maxAngle);
}

// Reads the settings back through the interface, so clone can build a second emitter without
// knowing the concrete class.
SParticleEmitterParams paramsOf(const IParticleEmitter& e)
{
    return emitterParams(e.getDirection(), e.getMinParticlesPerSecond(), e.getMaxParticlesPerSecond(),
                         e.getMinStartColor(), e.getMaxStartColor(), e.getMinLifeTime(), e.getMaxLifeTime(),
                         e.getMaxAngleDegrees());
}

//! v x (size / side); a side of 0 gives a square of no extent rather than NaN.
core::vector3df scaled(const core::vector3df& v, f32 size, f32 side)
{
    // The vector passed in is half a side long, so the result is half of size: a half side of 2.5
    // with side 5 and size 10 becomes 5.
    return side == 0.0f ? core::vector3df(0.0f, 0.0f, 0.0f) : v * (size / side);
}

//! The affector kind named by the enumeration at index.
s32 affectorTypeAt(io::IAttributes* in, s32 index)
{
    // The name table ends with a null entry, which stops the loop. An absent, empty or unknown
    // name falls through to the attribute's integer value.
    const c8* literal = in->getAttributeAsEnumeration(index);
    for (s32 i = 0; literal && *literal && ParticleAffectorTypeNames[i]; ++i)
        if (std::strcmp(literal, ParticleAffectorTypeNames[i]) == 0)
            return i;
    return in->getAttributeAsInt(index);
}

// Weight t goes to the channel and the rest to the fade colour: 200 against 0 at t 0.25 gives 50.
// The caller keeps t between 0 and 1, so the result fits a byte.
u8 blendChannel(u32 channel, u32 fade, f32 t)
{
    return (u8)(u32)(t * (f32)channel + (1.0f - t) * (f32)fade);
}
} // namespace

// LastEmitTime starts at 0, which doParticleSystem takes to mean that no update has run yet.
CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id,
                                                   const core::vector3df& position,
                                                   const core::vector3df& rotation, const core::vector3df& scale)
    : IParticleSystemSceneNode(id, position, core::quaternion(rotation), scale), Emitter(0),
      FirstParticle(0), ParticleSize(5.0f, 5.0f), LastEmitTime(0), Buffer(new (MEMHINT_NONE) SMeshBuffer()),
      BillboardType(EPBT_CAMERA_FACING), ParticlesAreGlobal(true), Transparency(1.0f)
{
    Particles.set_granularity(64);
    Buffer->Vertices.set_granularity(256);
    Buffer->Indices.set_granularity(256);
    if (createDefaultEmitter)
    {
        IParticleEmitter* e = makeDefaultBoxEmitter();
        setEmitter(e);
        // setEmitter took its own reference, so the one from creation is given up here; without
        // this the emitter would outlive the node.
        if (e)
            e->drop();
    }
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
    if (Emitter)
        Emitter->drop();
    if (Buffer)
        Buffer->drop();
    removeAllAffectors();
}

IParticleEmitter* CParticleSystemSceneNode::makeDefaultBoxEmitter()
{
    return createBoxEmitter(core::aabbox3df(-10, 0, -10, 5, 30, 10), DefaultDirection, DefaultMinRate,
                            DefaultMaxRate, DefaultMinColor, DefaultMaxColor, DefaultMinLife, DefaultMaxLife, 0);
}

void CParticleSystemSceneNode::setParticleSize(const core::dimension2d<f32>& size)
{
    ParticleSize = size;
}

void CParticleSystemSceneNode::setParticlesAreGlobal(bool global)
{
    ParticlesAreGlobal = global;
}

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
    // Grabbing the new emitter before dropping the old one keeps the object alive when both are
    // the same. Null removes the emitter, and particles already in flight live on.
    if (emitter)
        emitter->grab();
    if (Emitter)
        Emitter->drop();
    Emitter = emitter;
}

void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
    if (!affector)
        return;
    // The list keeps its own reference, so the caller still has to drop the one it holds. An
    // affector added twice runs twice per update and is dropped twice on removal.
    affector->grab();
    AffectorList.push_back(affector);
}

void CParticleSystemSceneNode::removeAllAffectors()
{
    // References are dropped before the list is cleared, since afterwards the pointers are gone.
    for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
        (*it)->drop();
    AffectorList.clear();
}

// ---- factories ----

IParticleEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode*, bool, const core::vector3df&, f32, s32, bool, u32, u32, const video::SColor&,
    const video::SColor&, u32, u32, s32)
{
    return 0; // a stock kind the game never uses
}

// Like the other factories that build an object, this returns a reference the caller owns: pass it
// to the node, then drop it.
IParticleEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
                                                             const core::vector3df& direction, u32 minRate,
                                                             u32 maxRate, const video::SColor& minColor,
                                                             const video::SColor& maxColor, u32 lifeMin,
                                                             u32 lifeMax, s32 maxAngle)
{
    return new (MEMHINT_NONE) CParticleBoxEmitter(
        box, emitterParams(direction, minRate, maxRate, minColor, maxColor, lifeMin, lifeMax, maxAngle));
}

IParticleEmitter* CParticleSystemSceneNode::createCylinderEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
    const core::vector3df& direction, u32 minRate, u32 maxRate, const video::SColor& minColor,
    const video::SColor& maxColor, u32 lifeMin, u32 lifeMax, s32 maxAngle)
{
    return new (MEMHINT_NONE) CParticleCylinderEmitter(
        center, radius, normal, length, outlineOnly,
        emitterParams(direction, minRate, maxRate, minColor, maxColor, lifeMin, lifeMax, maxAngle));
}

IParticleEmitter* CParticleSystemSceneNode::createMeshEmitter(IMesh*, bool, const core::vector3df&, f32, s32,
                                                              bool, u32, u32, const video::SColor&,
                                                              const video::SColor&, u32, u32, s32)
{
    return 0; // a stock kind the game never uses
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction, u32 minRate,
                                                               u32 maxRate, const video::SColor& minColor,
                                                               const video::SColor& maxColor, u32 lifeMin,
                                                               u32 lifeMax, s32 maxAngle)
{
    return new (MEMHINT_NONE) CParticlePointEmitter(
        emitterParams(direction, minRate, maxRate, minColor, maxColor, lifeMin, lifeMax, maxAngle));
}

IParticleEmitter* CParticleSystemSceneNode::createRingEmitter(const core::vector3df&, f32, f32,
                                                              const core::vector3df&, u32, u32,
                                                              const video::SColor&, const video::SColor&, u32,
                                                              u32, s32)
{
    return 0; // a stock kind the game never uses
}

IParticleEmitter* CParticleSystemSceneNode::createSphereEmitter(const core::vector3df& center, f32 radius,
                                                                const core::vector3df& direction, u32 minRate,
                                                                u32 maxRate, const video::SColor& minColor,
                                                                const video::SColor& maxColor, u32 lifeMin,
                                                                u32 lifeMax, s32 maxAngle)
{
    return new (MEMHINT_NONE) CParticleSphereEmitter(
        center, radius, emitterParams(direction, minRate, maxRate, minColor, maxColor, lifeMin, lifeMax, maxAngle));
}

IParticleAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point, f32 speed,
                                                                      bool attract, bool affectX, bool affectY,
                                                                      bool affectZ)
{
    return new (MEMHINT_NONE) CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

IParticleAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                           u32 timeNeededToFadeOut)
{
    return new (MEMHINT_NONE) CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
                                                                   u32 timeForceLost)
{
    return new (MEMHINT_NONE) CParticleGravityAffector(gravity, timeForceLost);
}

IParticleAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
                                                                    const core::vector3df& pivotPoint)
{
    return new (MEMHINT_NONE) CParticleRotationAffector(speed, pivotPoint);
}

IParticleAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growForTime,
                                                                u32 fadeForTime)
{
    return new (MEMHINT_NONE) CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

// A spin time of 0 is turned into 1000 by the affector's constructor.
IParticleAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
    return new (MEMHINT_NONE) CParticleSpinAffector(spinTime, variation);
}

// ---- scene-node duties ----

video::SMaterial& CParticleSystemSceneNode::getMaterial(u32)
{
    // The system has a single material, so the index is ignored.
    return Buffer->Material;
}

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
    // With no live particles the node stays out of the render queue, and the base call that
    // registers the children is skipped as well.
    if (!isVisible() || getNumberOfParticles() == 0 || !SceneManager)
        return;
    SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
    // The base call updates the node's absolute transformation, which emission and the bounding
    // box read, so it has to come before the particle update.
    ISceneNode::OnAnimate(timeMs);
    // Particles follow the engine timer rather than timeMs, and a stopped timer freezes them in
    // place.
    if (!os::Timer::isStopped())
        doParticleSystem(os::Timer::getTime());
}

// The copy starts without particles. It shares the affector objects with this node, so a setting
// changed on one shows in both systems, but gets an emitter of its own.
ISceneNode* CParticleSystemSceneNode::clone()
{
    CParticleSystemSceneNode* node =
        new (MEMHINT_NONE) CParticleSystemSceneNode(false, ID, RelativeTranslation, core::vector3df(), RelativeScale);
    if (!node)
        return 0;
    node->cloneMembers(this);
    node->Buffer->Material = Buffer->Material;
    for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
        node->addAffector(*it);
    node->ParticleSize = ParticleSize;
    // Taking over the time makes the copy's first update emit for the time since this node's last
    // update, instead of just starting its clock.
    node->LastEmitTime = LastEmitTime;
    node->ParticlesAreGlobal = ParticlesAreGlobal;

    if (Emitter)
    {
        // The shared settings go to any kind of emitter; the switch adds what belongs to the
        // shape. A kind not listed, or a failed cast, leaves e null and the copy without an
        // emitter.
        const SParticleEmitterParams p = paramsOf(*Emitter);
        IParticleEmitter* e = 0;
        switch (Emitter->getType())
        {
        case EPET_POINT:
            e = new (MEMHINT_NONE) CParticlePointEmitter(p);
            break;
        case EPET_BOX:
            if (IParticleBoxEmitter* box = dynamic_cast<IParticleBoxEmitter*>(Emitter))
                e = new (MEMHINT_NONE) CParticleBoxEmitter(box->getBox(), p);
            break;
        case EPET_SPHERE:
            if (IParticleSphereEmitter* s = dynamic_cast<IParticleSphereEmitter*>(Emitter))
                e = new (MEMHINT_NONE) CParticleSphereEmitter(s->getCenter(), s->getRadius(), p);
            break;
        case EPET_CYLINDER:
            if (IParticleCylinderEmitter* c = dynamic_cast<IParticleCylinderEmitter*>(Emitter))
                e = new (MEMHINT_NONE) CParticleCylinderEmitter(c->getCenter(), c->getRadius(), c->getNormal(),
                                                                c->getLength(), c->getOutlineOnly(), p);
            break;
        default:
            break;
        }
        node->setEmitter(e);
        if (e)
            e->drop();
    }
    return node;
}

// ---- the update ----

void CParticleSystemSceneNode::emitNew(u32 now, u32 dt)
{
    // A hidden node emits nothing, but its living particles still age and move in
    // doParticleSystem.
    if (!Emitter || !isVisible() || Emitter->getMaxParticlesPerSecond() == 0)
        return;
    SParticle* array = 0;
    const s32 made = Emitter->emitt(now, dt, array);
    if (made <= 0 || !array)
        return;
    const u32 live = getNumberOfParticles();
    // The test before the subtraction keeps the unsigned result from wrapping. With room for 30
    // and 50 made, the first 30 enter and the other 20 are discarded.
    const u32 room = PARTICLE_SYSTEM_MAX_PARTICLES > live ? PARTICLE_SYSTEM_MAX_PARTICLES - live : 0;
    const u32 n = (u32)made < room ? (u32)made : room;
    // Space for the whole batch is made once, so the appends below need not grow the array one by
    // one.
    makeRoom(n);
    const core::matrix4& m = AbsoluteTransformation;
    for (u32 i = 0; i < n; ++i)
    {
        Particles.push_back(array[i]);
        // Fetched after the append, because an append may move the array's storage.
        SParticle& p = Particles[Particles.size() - 1];
        // The start velocity turns with the node in both modes. The position is moved to world
        // space only for global particles; a local one stays relative to the node.
        m.rotateVect(p.startVector);
        if (ParticlesAreGlobal)
            m.transformVect(p.pos);
    }
}

static_assert(std::is_trivially_copyable<SParticle>::value, "particles are moved as bytes");

// Makes sure count more particles fit, first by reusing the dead space at the front and then, if
// that leaves too little slack, by growing. The storage may move, so pointers into Particles taken
// earlier are invalid afterwards.
void CParticleSystemSceneNode::makeRoom(u32 count)
{
    const u32 used = Particles.size();
    // The sum is taken in 64 bits so that it cannot wrap and pass the test by mistake.
    if ((u64)used + count <= Particles.allocated_size())
        return;
    const u32 live = used - FirstParticle;
    if (FirstParticle)
    {
        SParticle* p = Particles.pointer();
        // Source and target may overlap, which memmove allows and memcpy does not.
        std::memmove(p, p + FirstParticle, (size_t)live * sizeof(SParticle));
        Particles.set_used(live);
        FirstParticle = 0;
    }
    const u64 needed = (u64)live + count;
    // Asking for twice the need keeps these moves rare. In a block of 64 that is full, with 50
    // dead in front and 10 to add, 14 live give a need of 24 and the block stays; with 40 dead the
    // need is 34, and it grows to 68.
    if (needed * 2 > Particles.allocated_size())
        Particles.reallocate((u32)(needed * 2));
}

void CParticleSystemSceneNode::doParticleSystem(u32 now)
{
    // The first call just starts the clock, since there is no earlier time to measure a step from.
    // A time of 0 is indistinguishable from not started, so the next call starts it again.
    if (LastEmitTime == 0)
    {
        LastEmitTime = now;
        return;
    }
    // Unsigned subtraction gives the right step even when the millisecond counter wraps between
    // two updates.
    const u32 dt = now - LastEmitTime;
    LastEmitTime = now;

    // Emission comes before the affectors and uses the same now, so a particle stamped with this
    // time gets its size and spin variation drawn in this update.
    emitNew(now, dt);
    if (getNumberOfParticles() == 0)
        return;

    // Runs before the removal below, so affectors also see particles that have just expired, and
    // before the move, so a changed velocity counts in this step.
    for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
        (*it)->affect(now, liveParticles(), getNumberOfParticles());

    core::aabbox3df box;
    // The box starts as a point at the node's position, in the same space as the particles, so
    // that position is inside whatever the particles do.
    box.reset(ParticlesAreGlobal ? getAbsolutePosition() : core::vector3df(0.0f, 0.0f, 0.0f));

    // Remove the dead and move the living in one pass, keeping their order:
    // the dead at the front only move the start on; survivors are moved
    // only past a dead particle between living ones.
    const f32 step = (f32)dt;
    SParticle* particles = Particles.pointer();
    const u32 end = Particles.size();
    u32 first = FirstParticle;
    // A particle whose end time equals now is still alive; it goes at the first later update.
    while (first < end && now > particles[first].endTime)
        ++first;
    // At now 100 with end times 90, 120, 95 and 130, first becomes 1, the particle at 1 stays, the
    // one at 3 moves to 2 and kept ends at 3. The live range is then 1 to 2.
    u32 kept = first;
    for (u32 i = first; i < end; ++i)
    {
        if (now > particles[i].endTime)
            continue;
        if (kept != i)
            particles[kept] = particles[i];
        SParticle& p = particles[kept++];
        // Velocities are in units per millisecond: 0.03 over a step of 50 ms moves a particle by
        // 1.5 units.
        p.pos += p.vector * step;
        box.addInternalPoint(p.pos);
    }
    // With no survivors the range goes back to the start of the array, which makes the whole block
    // usable again.
    if (first == kept)
        first = kept = 0;
    Particles.set_used(kept);
    FirstParticle = first;

    // Points were added by centre, so the box grows by half the longer side: 2.5 for the default
    // size of 5 by 5.
    const f32 m = (ParticleSize.Width > ParticleSize.Height ? ParticleSize.Width : ParticleSize.Height) * 0.5f;
    box.MaxEdge += core::vector3df(m, m, m);
    box.MinEdge -= core::vector3df(m, m, m);

    // The stored box is relative to the node, as the debug drawing in render expects, while global
    // particles were gathered in world space.
    if (ParticlesAreGlobal)
    {
        // A transform that cannot be inverted leaves the box in world space.
        core::matrix4 inverse(core::matrix4::EM4CONST_NOTHING);
        if (AbsoluteTransformation.getInverse(inverse))
            inverse.transformBoxEx(box);
    }
    Buffer->BoundingBox = box;
}

// ---- drawing ----

void CParticleSystemSceneNode::reallocateBuffers()
{
    // Each particle takes four corners and two triangles of three indices. The arrays grow but do
    // not shrink here, so after a peak they hold more quads than render draws.
    const u32 count = getNumberOfParticles();
    const u32 vertices = count * 4;
    const u32 indices = count * 6;
    core::array<video::S3DVertex>& v = Buffer->Vertices;
    core::array<u16>& ix = Buffer->Indices;
    if (v.size() >= vertices && ix.size() >= indices)
        return;

    // While a system fills, the blocks grow geometrically rather than to
    // each frame's exact size.
    if (v.allocated_size() < vertices)
        v.reallocate(vertices > v.allocated_size() * 2 ? vertices : v.allocated_size() * 2);
    if (ix.allocated_size() < indices)
        ix.reallocate(indices > ix.allocated_size() * 2 ? indices : ix.allocated_size() * 2);

    if (v.size() < vertices)
    {
        // Only the added quads are filled in. Texture coordinates and indices are the same for a
        // given quad in every frame, and render rewrites just position, normal and colour.
        u32 i = v.size();
        v.set_used(vertices);
        for (; i < vertices; i += 4)
        {
            v[i + 0].TCoords.set(0.0f, 1.0f);
            v[i + 1].TCoords.set(0.0f, 0.0f);
            v[i + 2].TCoords.set(1.0f, 0.0f);
            v[i + 3].TCoords.set(1.0f, 1.0f);
        }
    }
    if (ix.size() < indices)
    {
        u32 i = ix.size();
        ix.set_used(indices);
        for (; i < indices; i += 6)
        {
            // Six indices per quad map to four vertices: at i 12 the first vertex is 8, giving the
            // triangles 8, 10, 9 and 8, 11, 10. Sixteen bits reach 16384 quads, so a particle
            // limit above that would make indices wrap.
            const u16 first = (u16)(i / 6 * 4);
            ix[i + 0] = first;
            ix[i + 1] = (u16)(first + 2);
            ix[i + 2] = (u16)(first + 1);
            ix[i + 3] = first;
            ix[i + 4] = (u16)(first + 3);
            ix[i + 5] = (u16)(first + 2);
        }
    }
}

void CParticleSystemSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    if (!driver || !camera)
        return;

    // The affectors in the list decide how quads are built: a size or spin affector makes the loop
    // below read CurrentSize or SpinAngle. With several fade-out affectors the last one's target
    // colour is used, and with none it is transparent black.
    bool sizeMode = false;
    bool spinMode = false;
    video::SColor fadeColor(0);
    for (core::list<IParticleAffector*>::Iterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
    {
        const E_PARTICLE_AFFECTOR_TYPE type = (*it)->getType();
        if (type == EPAT_SIZE)
            sizeMode = true;
        else if (type == EPAT_SPIN)
            spinMode = true;
        else if (type == EPAT_FADE_OUT)
        {
            if (const IParticleFadeOutAffector* fade = dynamic_cast<const IParticleFadeOutAffector*>(*it))
                fadeColor = fade->getTargetColor();
        }
    }

    const f32 w = ParticleSize.Width;
    const f32 h = ParticleSize.Height;
    // The two edge vectors are half a side long and shared by all quads in the frame; per-particle
    // size and spin work on copies.
    core::vector3df horizontal;
    core::vector3df vertical;
    core::vector3df normal;
    if (BillboardType == EPBT_HORIZONTAL)
    {
        core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
        view.normalize();
        const core::vector3df up = camera->getUpVector();
        // Both edges are perpendicular to the camera's up vector, so the quads lie flat in
        // relation to it and their normal is up itself. The cross products change length, hence
        // the normalising before each scale.
        horizontal = view.crossProduct(up);
        horizontal.normalize();
        horizontal *= w * 0.5f;
        vertical = horizontal.crossProduct(up);
        vertical.normalize();
        vertical *= h * 0.5f;
        normal = up;
    }
    else
    {
        // The rotation part of the view matrix holds the camera's axes in world space: right in 0,
        // 4, 8, up in 1, 5, 9 and the viewing direction in 2, 6, 10.
        const core::matrix4& m = camera->getViewFrustum()->getTransform(video::ETS_VIEW);
        horizontal.set(m[0], m[4], m[8]);
        horizontal *= w * 0.5f;
        vertical.set(m[1], m[5], m[9]);
        // Negated so that the vertical edge points down the screen, which matches the corner order
        // and texture coordinates.
        vertical *= -h * 0.5f;
        normal.set(m[2], m[6], m[10]);
    }

    // Must come before the loop, which writes straight into the vertex array and relies on four
    // entries for each live particle.
    reallocateBuffers();

    const u32 count = getNumberOfParticles();
    SParticle* particles = liveParticles();
    // Limits the weight at the low end; the test in the loop handles the high end, where 1 or more
    // leaves colours unchanged.
    const f32 t = Transparency < 0.0f ? 0.0f : Transparency;
    for (u32 i = 0; i < count; ++i)
    {
        SParticle& p = particles[i];
        if (Transparency < 1.0f)
        {
            const video::SColor c = p.color;
            p.color = video::SColor(blendChannel(c.getAlpha(), fadeColor.getAlpha(), t),
                                    blendChannel(c.getRed(), fadeColor.getRed(), t),
                                    blendChannel(c.getGreen(), fadeColor.getGreen(), t),
                                    blendChannel(c.getBlue(), fadeColor.getBlue(), t));
        }

        core::vector3df a = horizontal;
        core::vector3df b = vertical;
        if (sizeMode)
        {
            // CurrentSize replaces both width and height, so a sized particle is square even when
            // ParticleSize is not.
            a = scaled(horizontal, p.CurrentSize, w);
            b = scaled(vertical, p.CurrentSize, h);
        }
        if (spinMode)
        {
            // A quaternion for a turn about an axis is built from half the angle. Both edges turn
            // about the quad's normal, so the quad stays in its plane.
            const f32 half = p.SpinAngle * 0.5f;
            const f32 s = std::sin(half);
            const core::quaternion q(normal.X * s, normal.Y * s, normal.Z * s, std::cos(half));
            const core::matrix4 turn = q.getMatrix();
            turn.rotateVect(a);
            turn.rotateVect(b);
        }

        // Particle i of the live range owns vertices 4i to 4i + 3, the layout the prebuilt indices
        // assume.
        video::S3DVertex* v = &Buffer->Vertices[i * 4];
        // For camera-facing quads the corners run bottom left, top left, top right, bottom right,
        // in step with the texture coordinates set in reallocateBuffers.
        v[0].Position = p.pos - a + b;
        v[1].Position = p.pos - a - b;
        v[2].Position = p.pos + a - b;
        v[3].Position = p.pos + a + b;
        for (u32 k = 0; k < 4; ++k)
        {
            v[k].Normal = normal;
            v[k].Color = p.color;
        }
    }

    // Global particles are already in world space and need the identity matrix. Local ones are
    // shifted by the node's position alone, without its rotation or scale.
    core::matrix4 world;
    if (!ParticlesAreGlobal)
        world.setTranslation(getAbsolutePosition());
    driver->setTransform(video::ETS_WORLD, world);
    driver->setMaterial(Buffer->Material);
    // The counts come from the live particles and not from the array sizes, which may still
    // include quads from a fuller frame.
    driver->drawVertexPrimitiveList(Buffer->Vertices.const_pointer(), count * 4, Buffer->Indices.const_pointer(),
                                    count * 2, video::EVT_STANDARD, EPT_TRIANGLES, Buffer->getIndexType());

    if (DebugDataVisible & EDS_BBOX)
    {
        // The box is kept in node space, so it needs the full transformation, unlike the
        // particles.
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        video::SMaterial debug;
        debug.Lighting = false;
        driver->setMaterial(debug);
        driver->draw3DBox(Buffer->BoundingBox, video::SColor(0x00FFFFFF));
    }
}

// ---- attributes ----

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addBool("GlobalParticles", ParticlesAreGlobal);
    out->addFloat("ParticleWidth", ParticleSize.Width);
    out->addFloat("ParticleHeight", ParticleSize.Height);
    // EPET_COUNT stands for no emitter. This entry comes directly before the emitter's own
    // attributes, because reading finds them by position.
    out->addEnum("Emitter", Emitter ? (s32)Emitter->getType() : (s32)EPET_COUNT, ParticleEmitterTypeNames);
    if (Emitter)
        Emitter->serializeAttributes(out, options);
    for (core::list<IParticleAffector*>::ConstIterator it = AffectorList.begin(); it != AffectorList.end(); ++it)
    {
        // Each affector's kind precedes its attributes, which tells the reader what to create
        // before it reads them.
        out->addEnum("Affector", (s32)(*it)->getType(), ParticleAffectorTypeNames);
        (*it)->serializeAttributes(out, options);
    }
    // The closing entry of kind EPAT_NONE has no attributes, and on reading it creates no
    // affector.
    if (options && (options->Flags & io::EARWF_USE_RELATIVE_PATHS))
        out->addEnum("Affector", (s32)EPAT_NONE, ParticleAffectorTypeNames);
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    ISceneNode::deserializeAttributes(in, options);
    ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
    ParticleSize.Width = in->getAttributeAsFloat("ParticleWidth");
    ParticleSize.Height = in->getAttributeAsFloat("ParticleHeight");

    // Without this entry the current emitter and affectors stay as they are; only the values read
    // above change.
    if (!in->existsAttribute("Emitter"))
        return;

    // The old emitter goes before any new one is made.
    setEmitter(0);
    const s32 kind = in->getAttributeAsEnumeration("Emitter", ParticleEmitterTypeNames);
    IParticleEmitter* e = 0;
    // The defaults passed here are starting values, which the emitter's own reader then replaces
    // from the attributes.
    if (kind == EPET_POINT)
        e = createPointEmitter(DefaultDirection, DefaultMinRate, DefaultMaxRate, DefaultMinColor, DefaultMaxColor,
                               DefaultMinLife, DefaultMaxLife, 0);
    else if (kind == EPET_BOX)
        e = makeDefaultBoxEmitter();
    setEmitter(e);
    if (e)
        e->drop();

    // The emitter's attributes follow the "Emitter" entry, the affectors
    // follow them; each reader returns the position after what it read.
    s32 index = in->findAttribute("Emitter") + 1;
    if (Emitter)
        index = Emitter->deserializeAttributes(index, in, options);

    // Cleared before reading, so that loaded affectors replace the present ones instead of joining
    // them.
    removeAllAffectors();
    for (;;)
    {
        // The list has no stored length; it ends at the first entry with another name or at the
        // end of the attributes.
        const c8* name = in->getAttributeName(index);
        if (!name || std::strcmp(name, "Affector") != 0)
            break;
        IParticleAffector* a = 0;
        switch (affectorTypeAt(in, index))
        {
        case EPAT_FADE_OUT:
            a = createFadeOutParticleAffector(video::SColor(0), 1000);
            break;
        case EPAT_GRAVITY:
            a = createGravityAffector(core::vector3df(0.0f, -0.03f, 0.0f), 1000);
            break;
        case EPAT_SIZE:
            a = createSizeAffector(1.0f, 0.0f, 1000, 0);
            break;
        case EPAT_SPIN:
            a = createSpinAffector(1000, 0.0f);
            break;
        default:
            break;
        }
        // Steps over the kind entry, so the affector's reader starts at its first attribute. For a
        // gravity affector at 20, reading starts at 21, takes two entries and leaves index at 23
        // for the next round.
        ++index;
        if (a)
        {
            index = a->deserializeAttributes(index, in, options);
            addAffector(a);
            // The list now holds its own reference, so the one from creation is released.
            a->drop();
        }
    }
}

} // namespace scene
} // namespace irr
