/*
 * Keeps a light's data in step with the node that carries it and hands that data to the video
 * driver. OnRegisterSceneNode recomputes position, direction, box and culling from the absolute
 * transformation, then queues the node for the light pass, in which render submits the light.
 * Values changed through setLightData or deserializeAttributes therefore reach the derived ones
 * only at the next registration or a direct call of doLightRecalc.
 */
#include "CLightSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"

namespace irr
{
namespace scene
{

CLightSceneNode::CLightSceneNode(s32 id, const core::vector3df& position, video::SColorf color, f32 radius)
    : ILightSceneNode(id, position), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
    LightData.DiffuseColor = color;
    // Squeezes each channel from 0..1 into 0.3..1, so even a black light keeps some highlight: a
    // diffuse channel of 0.5 gives 0.3 + 0.35 = 0.65.
    LightData.SpecularColor = video::SColorf(0.3f + 0.7f * color.r, 0.3f + 0.7f * color.g, 0.3f + 0.7f * color.b,
                                             0.3f + 0.7f * color.a);
    LightData.Radius = radius;
    doLightRecalc();
}

CLightSceneNode::~CLightSceneNode() {}

void CLightSceneNode::doLightRecalc()
{
    LightData.Transformation = getAbsoluteTransformation();

    if (LightData.Type == video::ELT_SPOT || LightData.Type == video::ELT_DIRECTIONAL)
    {
        const core::matrix4& m = LightData.Transformation;
        // Elements 8 to 10 are the third row of the matrix, the node's local Z axis in world
        // space. Scale on the node changes the length of that row, hence the normalize.
        LightData.Direction.set(m[8], m[9], m[10]);
        LightData.Direction.normalize();
    }

    // A spot light passes through both blocks, as it needs a direction as well as a position and a
    // box.
    if (LightData.Type == video::ELT_POINT || LightData.Type == video::ELT_SPOT)
    {
        // Radius squared times 0.5, as the engine has always sized it.
        const f32 r = LightData.Radius * LightData.Radius * 0.5f;
        // The box is in the node's own space, centred on the light. A radius of 4 gives r = 8, so
        // it runs from -8 to 8 on each axis.
        Box.MinEdge.set(-r, -r, -r);
        Box.MaxEdge.set(r, r, r);
        // Set again on each recalculation, so a culling mode chosen from outside lasts only until
        // the next registration.
        setAutomaticCulling(EAC_BOX);
        LightData.Position = getAbsolutePosition();
    }
    else if (LightData.Type == video::ELT_DIRECTIONAL)
    {
        // A directional light has no place or extent in the scene. Its box is a single point, so
        // culling has to be off or the light would vanish whenever that point left the view.
        Box.reset(0.0f, 0.0f, 0.0f);
        setAutomaticCulling(EAC_OFF);
    }
}

void CLightSceneNode::OnRegisterSceneNode()
{
    // Runs before the visibility test, so getLightData gives current values for a hidden light
    // too.
    doLightRecalc();
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, ESNRP_LIGHT);
    // Called even when this node was not queued, because the base version passes the registration
    // on to the children.
    ISceneNode::OnRegisterSceneNode();
}

void CLightSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    if (!driver)
        return;

    if (DebugDataVisible & EDS_BBOX)
    {
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        video::SMaterial m;
        m.Lighting = false;
        driver->setMaterial(m);

        const video::SColor color = LightData.DiffuseColor.toSColor();
        switch (LightData.Type)
        {
        case video::ELT_POINT:
        case video::ELT_SPOT:
            driver->draw3DBox(Box, color);
            break;
        case video::ELT_DIRECTIONAL:
            driver->draw3DLine(core::vector3df(0.0f, 0.0f, 0.0f), LightData.Direction * LightData.Radius, color);
            break;
        default:
            break;
        }
    }

    // Outside the debug branch: the box or line is an extra, and the light is submitted either
    // way.
    driver->addDynamicLight(LightData);
}

ISceneNode* CLightSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
    (void)newParent;
    (void)newManager;
    CLightSceneNode* node =
        new (MEMHINT_NONE) CLightSceneNode(ID, RelativeTranslation, LightData.DiffuseColor, LightData.Radius);
    if (!node)
        return 0;
    node->cloneMembers(this);
    // The constructor took only the colour and radius and derived the rest. This overwrites its
    // results with the full data, including type, cones, attenuation and the specular colour,
    // which may have been changed since construction.
    node->LightData = LightData;
    node->Box = Box;
    return node;
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addColorf("AmbientColor", LightData.AmbientColor);
    out->addColorf("DiffuseColor", LightData.DiffuseColor);
    out->addColorf("SpecularColor", LightData.SpecularColor);
    out->addVector3d("Attenuation", LightData.Attenuation);
    out->addFloat("Radius", LightData.Radius);
    out->addFloat("OuterCone", LightData.OuterCone);
    out->addFloat("InnerCone", LightData.InnerCone);
    out->addFloat("Falloff", LightData.Falloff);
    out->addBool("CastShadows", LightData.CastShadows);
    // The type goes out through the table of names, and deserializeAttributes must use the same
    // table to turn it back into a value.
    out->addEnum("LightType", LightData.Type, video::LightTypeNames);
}

void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    LightData.AmbientColor = in->getAttributeAsColorf("AmbientColor");
    LightData.DiffuseColor = in->getAttributeAsColorf("DiffuseColor");
    LightData.SpecularColor = in->getAttributeAsColorf("SpecularColor");
    // Older stores may lack these; the light then keeps its own.
    if (in->existsAttribute("Attenuation"))
        LightData.Attenuation = in->getAttributeAsVector3d("Attenuation");
    if (in->existsAttribute("OuterCone"))
        LightData.OuterCone = in->getAttributeAsFloat("OuterCone");
    if (in->existsAttribute("InnerCone"))
        LightData.InnerCone = in->getAttributeAsFloat("InnerCone");
    if (in->existsAttribute("Falloff"))
        LightData.Falloff = in->getAttributeAsFloat("Falloff");
    LightData.Radius = in->getAttributeAsFloat("Radius");
    LightData.CastShadows = in->getAttributeAsBool("CastShadows");
    LightData.Type = (video::E_LIGHT_TYPE)in->getAttributeAsEnumeration("LightType", video::LightTypeNames);
    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace irr
