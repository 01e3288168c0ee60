#include "CLightSceneNode.h"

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
        LightData.Direction.set(m[8], m[9], m[10]);
        LightData.Direction.normalize();
    }

    if (LightData.Type == video::ELT_POINT || LightData.Type == video::ELT_SPOT)
    {
        // Radius squared times 0.5, as the engine has always sized it.
        const f32 r = LightData.Radius * LightData.Radius * 0.5f;
        Box.MinEdge.set(-r, -r, -r);
        Box.MaxEdge.set(r, r, r);
        setAutomaticCulling(EAC_BOX);
        LightData.Position = getAbsolutePosition();
    }
    else if (LightData.Type == video::ELT_DIRECTIONAL)
    {
        Box.reset(0.0f, 0.0f, 0.0f);
        setAutomaticCulling(EAC_OFF);
    }
}

void CLightSceneNode::OnRegisterSceneNode()
{
    doLightRecalc();
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, ESNRP_LIGHT);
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
    node->LightData = LightData;
    node->Box = Box;
    return node;
}

} // namespace scene
} // namespace irr
