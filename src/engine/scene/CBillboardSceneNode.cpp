/*
 * Turns the active camera's view direction and up vector into a rectangle around the node and
 * draws it as two triangles. The constructor writes the indices and texture coordinates once;
 * render() computes corner positions and normals anew from Size and the camera, and draws nothing
 * without a driver or an active camera. Colours are kept only in the four vertices, where the
 * getter and the attribute methods find them. Construction and loading both go through setSize(),
 * which updates Size and the culling box together.
 */
#include "CBillboardSceneNode.h"

#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "irrMemHint.h"

namespace irr
{
namespace scene
{

CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3df& position,
                                         const core::dimension2d<f32>& size, video::SColor colorTop,
                                         video::SColor colorBottom)
    : IBillboardSceneNode(id, position)
{
    // Triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2.
    indices[0] = 0;
    indices[1] = 1;
    indices[2] = 2;
    indices[3] = 0;
    indices[4] = 2;
    indices[5] = 3;

    // Corners 0 and 3 are the bottom edge, 1 and 2 the top edge.
    const f32 tcoords[4][2] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
    for (u32 i = 0; i < 4; ++i)
    {
        vertices[i].Position.set(0.0f, 0.0f, 0.0f);
        vertices[i].Normal.set(0.0f, 0.0f, 0.0f);
        vertices[i].TCoords.set(tcoords[i][0], tcoords[i][1]);
    }
    setColor(colorTop, colorBottom);
    CBillboardSceneNode::setSize(size);
}

CBillboardSceneNode::~CBillboardSceneNode() {}

void CBillboardSceneNode::setSize(const core::dimension2d<f32>& size)
{
    // A zero width would make horizontal a null vector in render(), and vertical, being derived
    // from it, would vanish too. Only exact zeros are replaced; negative values are stored.
    Size = size;
    if (Size.Width == 0.0f)
        Size.Width = 1.0f;
    if (Size.Height == 0.0f)
        Size.Height = 1.0f;

    // The box is a cube around the node: a size of 4 by 2 gives a = 1 and edges from -1 to 1.
    const f32 a = (size.Width + size.Height) / 6.0f;
    BBox.MinEdge.set(-a, -a, -a);
    BBox.MaxEdge.set(a, a, a);
}

void CBillboardSceneNode::setColor(const video::SColor& overallColor)
{
    for (u32 i = 0; i < 4; ++i)
        vertices[i].Color = overallColor;
}

void CBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
    vertices[0].Color = bottomColor;
    vertices[1].Color = topColor;
    vertices[2].Color = topColor;
    vertices[3].Color = bottomColor;
}

void CBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
    topColor = vertices[1].Color;
    bottomColor = vertices[0].Color;
}

video::SMaterial& CBillboardSceneNode::getMaterial(u32 i)
{
    (void)i;
    return Material;
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CBillboardSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
    if (!driver || !camera)
        return;

    const core::vector3df pos = getAbsolutePosition();
    const core::vector3df campos = camera->getAbsolutePosition();
    const core::vector3df target = camera->getTarget();
    const core::vector3df up = camera->getUpVector();

    // The camera's viewing direction is used, not the line from camera to node, so billboards
    // without a rotation of their own lie parallel to each other.
    core::vector3df view = target - campos;
    view.normalize();

    core::vector3df horizontal = view.crossProduct(up);
    // Happens when the camera looks along its up vector. With up (0,1,0) the replacement is
    // (1,0,0).
    if (horizontal.getLength() == 0.0f)
        horizontal.set(up.Y, up.X, up.Z);
    horizontal.normalize();
    horizontal *= 0.5f * Size.Width;

    // vertical points against up: for view (0,0,1), up (0,1,0) and size 4 by 2, horizontal is
    // (-2,0,0) and vertical (0,-1,0). Corner 0 then lies at offset (-2,-1,0), on the bottom edge,
    // and corner 1 at (-2,1,0).
    core::vector3df vertical = view.crossProduct(horizontal);
    vertical.normalize();
    vertical *= 0.5f * Size.Height;

    const core::vector3df offsets[4] = {horizontal + vertical, horizontal - vertical, -horizontal - vertical,
                                        -horizontal + vertical};

    // Turned by the node's own rotation only, as its relative matrix turns
    // vectors; a parent's rotation and any scale leave the quad alone.
    const core::matrix4 rotation = RelativeRotation.getMatrix();
    for (u32 i = 0; i < 4; ++i)
    {
        core::vector3df turned;
        rotation.rotateVect(turned, offsets[i]);
        vertices[i].Position = pos + turned;
        vertices[i].Normal = -view;
    }

    if (DebugDataVisible & EDS_BBOX)
    {
        // The box is given in the node's own space, so it needs the node's transformation.
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
        video::SMaterial m;
        m.Lighting = false;
        driver->setMaterial(m);
        driver->draw3DBox(BBox, video::SColor(0, 208, 195, 152));
    }

    // The corners already are world positions; the node's transformation would move them a second
    // time.
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(Material);
    driver->drawIndexedTriangleList(vertices, 4, indices, 2);
}

ISceneNode* CBillboardSceneNode::clone()
{
    CBillboardSceneNode* node = new (MEMHINT_NONE)
        CBillboardSceneNode(ID, RelativeTranslation, Size, video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
    if (!node)
        return 0;
    node->cloneMembers(this);
    node->Material = Material;
    return node;
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addFloat("Width", Size.Width);
    out->addFloat("Height", Size.Height);
    out->addColor("Shade_Top", vertices[1].Color);
    out->addColor("Shade_Down", vertices[0].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    core::dimension2d<f32> size(in->getAttributeAsFloat("Width"), in->getAttributeAsFloat("Height"));
    vertices[1].Color = in->getAttributeAsColor("Shade_Top");
    vertices[0].Color = in->getAttributeAsColor("Shade_Down");
    // Goes through setSize() so that zero components are replaced and the box is rebuilt.
    setSize(size);
}

} // namespace scene
} // namespace irr
