/*
 * Translates a light record once into the engine's light data, so later changes to the record's
 * colour or intensity do not reach the light. The record must outlive the node, which keeps a
 * plain pointer to it.
 */
#include "CColladaLightSceneNode.h"

namespace irr
{
namespace collada
{

CLightSceneNode::CLightSceneNode(SLight& light)
    : scene::CLightSceneNode(-1, core::vector3df(0, 0, 0), video::SColorf(1, 1, 1, 1), 1.0f), Light(&light)
{
    video::SLight data;
    // Intensity 255 leaves the colour unchanged; 127.5 halves each channel, alpha included.
    const f32 scale = light.intensity / 255.0f;
    const video::SColorf color(light.color.r * scale, light.color.g * scale, light.color.b * scale,
                               light.color.a * scale);
    // Set before the switch, so all kinds but ambient, which clears it, keep this specular colour.
    data.SpecularColor = color;
    const SLightParameters* p = light.parameters.get();
    switch (light.kind)
    {
    case 0:
        data.Type = video::ELT_AMBIENT;
        data.AmbientColor = color;
        data.DiffuseColor = video::SColorf(0, 0, 0, 0);
        data.SpecularColor = video::SColorf(0, 0, 0, 0);
        break;
    case 1:
    case 2:
        data.Type = light.kind == 1 ? video::ELT_POINT : video::ELT_SPOT;
        data.DiffuseColor = color;
        // Without a parameter block the defaults stay.
        if (p)
        {
            data.Attenuation.set(p->constantAttenuation, p->linearAttenuation, p->quadraticAttenuation);
            if (light.kind == 2)
            {
                data.OuterCone = p->coneAngle;
                data.Falloff = p->falloffExponent;
            }
        }
        break;
    case 3:
        data.Type = video::ELT_DIRECTIONAL;
        data.DiffuseColor = color;
        break;
    default:
        break;
    }
    setLightData(data);
    doLightRecalc();
}

const c8* CLightSceneNode::getUID() const
{
    // The id may have no string; callers still get a valid, empty one.
    const c8* id = Light->id.c_str();
    return id ? id : "";
}

} // namespace collada
} // namespace irr
