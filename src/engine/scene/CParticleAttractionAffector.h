/*
 * Holds the settings of a pull or push on particles, together with the clock that times it. The
 * setters only store values; the next call of affect picks them up.
 */
#ifndef VELMORA_C_PARTICLE_ATTRACTION_AFFECTOR_H
#define VELMORA_C_PARTICLE_ATTRACTION_AFFECTOR_H

#include "IParticleAttractionAffector.h"
#include "ParticleClock.h"

namespace irr
{
namespace scene
{

//! Moves particles toward a point (away from it when attract is off) at a
//! speed in units per second, on the chosen axes only.
class CParticleAttractionAffector : public IParticleAttractionAffector
{
public:
    // Values are taken unchecked. A negative speed turns a pull into a push, as clearing attract
    // does, and the two together pull again.
    CParticleAttractionAffector(const core::vector3df& point, f32 speed, bool attract, bool affectX,
                                bool affectY, bool affectZ)
        : Point(point), Speed(speed), Attract(attract), AffectX(affectX), AffectY(affectY), AffectZ(affectZ)
    {
    }

    // Writes the positions directly and leaves the particles' motion vectors alone, so the effect
    // ends as soon as the calls do. It does nothing while the affector is disabled.
    void affect(u32 now, SParticle* particlearray, u32 count) override;
    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ATTRACT; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = 0) const override;
    // Returns the cursor's index, also when reading stopped early.
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
                              io::SAttributeReadWriteOptions* options = 0) override;
    using IParticleAttractionAffector::deserializeAttributes;

    void setPoint(const core::vector3df& point) override { Point = point; }
    void setSpeed(f32 speed) override { Speed = speed; }
    void setAttract(bool attract) override { Attract = attract; }
    void setAffectX(bool affect) override { AffectX = affect; }
    void setAffectY(bool affect) override { AffectY = affect; }
    void setAffectZ(bool affect) override { AffectZ = affect; }
    const core::vector3df& getPoint() const override { return Point; }
    f32 getSpeed() const override { return Speed; }
    bool getAttract() const override { return Attract; }
    bool getAffectX() const override { return AffectX; }
    bool getAffectY() const override { return AffectY; }
    bool getAffectZ() const override { return AffectZ; }

private:
    // In the same space as the particle positions, since affect subtracts one from the other.
    core::vector3df Point;
    f32 Speed;
    bool Attract;
    // The axis switches apply after the step has been scaled, and a blocked axis does not lengthen
    // the others. With a step of 1 and the point at offset (3, 4, 0), X alone moves 0.6.
    bool AffectX;
    bool AffectY;
    bool AffectZ;
    // Advanced only by affect, and only while the affector is enabled.
    ParticleClock Clock;
};

} // namespace scene
} // namespace irr

#endif
