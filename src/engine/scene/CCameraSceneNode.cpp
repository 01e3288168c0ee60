/*
 * Turns a camera's lens values, target and up vector into the projection matrix, view matrix and
 * frustum held in ViewArea. The setters for near, far, aspect and field of view rebuild the
 * projection at once, whereas a new target, up vector or position takes effect at the next
 * OnRegisterSceneNode(), which builds the view matrix and then the frustum. render() relies on
 * that step and passes the stored matrices on. The driver is looked up through the scene manager
 * on each use, so a camera outside a scene still computes its matrices.
 */
#include "CCameraSceneNode.h"

#include "IAttributes.h"
#include "ISceneManager.h"
#include "ISceneNodeAnimator.h"
#include "IVideoDriver.h"

#include <cmath>

namespace irr
{
namespace scene
{

namespace
{
const f32 DEFAULT_ASPECT = 4.0f / 3.0f;

bool allFinite(const core::matrix4& m)
{
    for (u32 i = 0; i < 16; ++i)
        if (!std::isfinite(m[i]))
            return false;
    return true;
}
} // namespace

CCameraSceneNode::CCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat)
    : ICameraSceneNode(id, position), Target(lookat), UpVector(0.0f, 1.0f, 0.0f), Fovy(core::PI / 2.5f),
      Aspect(DEFAULT_ASPECT), ZNear(1.0f), ZFar(3000.0f), InputReceiverEnabled(true)
{
    CCameraSceneNode::recalculateProjectionMatrix();
}

CCameraSceneNode::~CCameraSceneNode() {}

video::IVideoDriver* CCameraSceneNode::getDriver() const
{
    return SceneManager ? SceneManager->getVideoDriver() : 0;
}

void CCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
    // The matrix is stored as it comes, while near, far, aspect and field of view keep their
    // values. The next call that rebuilds the projection therefore replaces it.
    IsOrthogonal = isOrthogonal;
    ViewArea.getTransform(video::ETS_PROJECTION) = projection;
}

const core::matrix4& CCameraSceneNode::getProjectionMatrix() const
{
    return ViewArea.getTransform(video::ETS_PROJECTION);
}

const core::matrix4& CCameraSceneNode::getViewMatrix() const
{
    return ViewArea.getTransform(video::ETS_VIEW);
}

bool CCameraSceneNode::OnEvent(const SEvent& event)
{
    if (!InputReceiverEnabled)
        return false;
    for (core::list<ISceneNodeAnimator*>::Iterator it = Animators.begin(); it != Animators.end(); ++it)
        if ((*it)->isEventReceiverEnabled() && (*it)->OnEvent(event))
            return true;
    return false;
}

void CCameraSceneNode::setNearValue(f32 zn)
{
    ZNear = zn;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(f32 zf)
{
    ZFar = zf;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(f32 aspect)
{
    Aspect = aspect;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(f32 fovy)
{
    Fovy = fovy;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::setMAG(f32 mag)
{
    Fovy = mag;
    recalculateProjectionMatrix();
}

void CCameraSceneNode::recalculateProjectionMatrix()
{
    // Equal near and far values have no projection; the previous one stays
    // rather than a matrix of infinities.
    if (ZNear == ZFar)
        return;

    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    if (isOrthogonal())
    {
        // Fovy is half the height here: with Fovy 10 and aspect 2, x = 20 and y = 10 map to 1.
        // Depth runs from 0 at ZNear to 1 at ZFar.
        m[0] = 2.0f / (2.0f * Fovy * Aspect);
        m[5] = 2.0f / (2.0f * Fovy);
        m[10] = 1.0f / (ZFar - ZNear);
        m[14] = ZNear / (ZNear - ZFar);
        m[15] = 1.0f;
    }
    else
    {
        // Fovy is the full vertical angle in radians. The default of 72 degrees gives h of about
        // 1.38, and with an aspect of 4/3 m[0] is about 1.03.
        const f64 h = 1.0 / std::tan((f64)Fovy / 2.0);
        m[0] = (f32)(h / Aspect);
        m[5] = (f32)h;
        m[10] = ZFar / (ZFar - ZNear);
        // Puts the view depth into w. At ZNear the depth comes out as 0, at ZFar as ZFar, which
        // the division by w turns into 1.
        m[11] = 1.0f;
        m[14] = -ZNear * ZFar / (ZFar - ZNear);
    }
    // An aspect ratio or field of view of 0 divides by zero; the result is dropped and the
    // previous projection stays in use.
    if (!allFinite(m))
        return;

    // Done on m before it is stored, so that the frustum is derived from the same matrix that
    // render() hands to the driver.
    video::IVideoDriver* driver = getDriver();
    if (driver)
        driver->Orientation3DProjectionTransform(m.pointer(), driver->getOrientation3D());

    ViewArea.getTransform(video::ETS_PROJECTION) = m;
    ViewArea.setTransformState(video::ETS_PROJECTION);
}

void CCameraSceneNode::OnRegisterSceneNode()
{
    const core::vector3df pos = getAbsolutePosition();
    core::vector3df forward = Target - pos;
    forward.normalize();

    core::vector3df up = UpVector;
    up.normalize();
    // Looking along the up direction leaves no sideways axis; tilt the up
    // vector so the view matrix stays regular.
    if (core::equals(std::fabs(forward.dotProduct(up)), 1.0f))
        up.X += 0.5f;

    // For a camera looking straight down, forward (0,-1,0) with up tilted to (0.5,1,0) gives side
    // (0,0,1) and vertical (1,0,0). vertical needs no normalizing, as side and forward are
    // perpendicular unit vectors.
    core::vector3df side = forward.crossProduct(up);
    side.normalize();
    const core::vector3df vertical = side.crossProduct(forward);

    core::matrix4& view = ViewArea.getTransform(video::ETS_VIEW);
    view[0] = side.X;
    view[4] = side.Y;
    view[8] = side.Z;
    view[1] = vertical.X;
    view[5] = vertical.Y;
    view[9] = vertical.Z;
    view[2] = forward.X;
    view[6] = forward.Y;
    view[10] = forward.Z;
    view[3] = view[7] = view[11] = 0.0f;
    // These three entries shift the world so that the camera's position becomes the origin of view
    // space.
    view[12] = -side.dotProduct(pos);
    view[13] = -vertical.dotProduct(pos);
    view[14] = -forward.dotProduct(pos);
    view[15] = 1.0f;
    view.setDefinitelyIdentityMatrix(false);

    video::IVideoDriver* driver = getDriver();
    if (driver)
        driver->Orientation3DViewTransform(view.pointer(), driver->getOrientation3D());

    ViewArea.setTransformState(video::ETS_VIEW);
    recalculateViewArea();

    // A camera outside any scene has nobody to register with.
    if (SceneManager && SceneManager->getActiveCamera() == this)
        SceneManager->registerNodeForRendering(this, ESNRP_CAMERA);

    ISceneNode::OnRegisterSceneNode();
}

void CCameraSceneNode::render()
{
    video::IVideoDriver* driver = getDriver();
    if (!driver)
        return;
    // A target set after the last registration is not yet in these matrices. The tracking camera
    // changes Target right before this call, so the change shows after the next registration.
    driver->setTransform(video::ETS_PROJECTION, ViewArea.getTransform(video::ETS_PROJECTION));
    driver->setTransform(video::ETS_VIEW, ViewArea.getTransform(video::ETS_VIEW));
}

f32 CCameraSceneNode::renderTargetAspect() const
{
    video::IVideoDriver* driver = getDriver();
    if (!driver)
        return DEFAULT_ASPECT;
    const core::dimension2d<s32> size = driver->getCurrentRenderTargetSize();
    // A target without height keeps the default aspect.
    if (size.Height == 0)
        return DEFAULT_ASPECT;
    // Converted before dividing, as 800 / 600 in integers would be 1 instead of 1.33.
    return (f32)size.Width / (f32)size.Height;
}

void CCameraSceneNode::onChangedSceneManager()
{
    Aspect = renderTargetAspect();
    recalculateProjectionMatrix();
    recalculateViewArea();
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addVector3d("Target", Target);
    out->addVector3d("UpVector", UpVector);
    out->addFloat("Fovy", Fovy);
    out->addFloat("Aspect", Aspect);
    out->addFloat("ZNear", ZNear);
    out->addFloat("ZFar", ZFar);
}

void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    // The fields are set directly and the projection is rebuilt once at the end, so no matrix
    // mixes old and loaded values.
    Target = in->getAttributeAsVector3d("Target");
    UpVector = in->getAttributeAsVector3d("UpVector");
    Fovy = in->getAttributeAsFloat("Fovy");
    Aspect = renderTargetAspect();
    ZNear = in->getAttributeAsFloat("ZNear");
    ZFar = in->getAttributeAsFloat("ZFar");
    recalculateProjectionMatrix();
    recalculateViewArea();
}

void CCameraSceneNode::recalculateViewArea()
{
    ViewArea.cameraPosition = getAbsolutePosition();
    ViewArea.recalculatePlanes();
    ViewArea.recalculateBoundingBox();
}

} // namespace scene
} // namespace irr
