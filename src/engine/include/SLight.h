#ifndef VELMORA_S_LIGHT_H
#define VELMORA_S_LIGHT_H

#include "irrTypes.h"
#include "SColor.h"
#include "vector3d.h"
#include "matrix4.h"

namespace irr
{
namespace video
{

enum E_LIGHT_TYPE
{
    ELT_POINT = 0,
    ELT_SPOT,
    ELT_DIRECTIONAL,
    ELT_AMBIENT
};

//! Names of the light types by value, ended by a null entry.
const c8* const LightTypeNames[] = {"Point", "Spot", "Directional", "Ambient", 0};

//! One dynamic light as the driver receives it.
struct SLight
{
    SLight()
        : AmbientColor(0.0f, 0.0f, 0.0f, 1.0f), DiffuseColor(1.0f, 1.0f, 1.0f, 1.0f),
          SpecularColor(1.0f, 1.0f, 1.0f, 1.0f), Attenuation(1.0f, 0.0f, 0.0f), Radius(100.0f),
          OuterCone(45.0f), InnerCone(0.0f), Falloff(2.0f),
          Transformation(core::IdentityMatrix), Position(0.0f, 0.0f, 0.0f),
          Direction(0.0f, 0.0f, 1.0f), Type(ELT_POINT), CastShadows(true)
    {
    }

    SColorf AmbientColor;
    SColorf DiffuseColor;
    SColorf SpecularColor;
    //! Constant, linear and quadratic attenuation.
    core::vector3df Attenuation;
    f32 Radius;
    //! Spot cut-off angle in degrees.
    f32 OuterCone;
    f32 InnerCone;
    //! Spot exponent.
    f32 Falloff;
    core::matrix4 Transformation;
    core::vector3df Position;
    core::vector3df Direction;
    E_LIGHT_TYPE Type;
    bool CastShadows;
};

} // namespace video
} // namespace irr

#endif
