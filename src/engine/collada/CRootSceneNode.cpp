/*
 * The root of a built scene does two jobs here: it keeps lists of the scene's shared elements, and
 * it is the node through which the whole tree is animated and registered. OnAnimate records the
 * time in every mode, and OnRegisterSceneNode reads it back when mode 0 puts animation off until
 * the scene box has passed the culling test. Teardown has a fixed order: camera targets, then
 * children, then the lists with their references.
 */
#include "CRootSceneNode.h"

#include "CColladaCameraSceneNode.h"
#include "CColladaImage.h"
#include "CColladaMorphingMesh.h"
#include "CMaterial.h"
#include "CResFile.h"
#include "IAttributes.h"
#include "ISceneManager.h"

#include <typeinfo>

namespace irr
{
namespace collada
{

IRootSceneNode::~IRootSceneNode()
{
    // Unlinking comes first because releaseCaches empties the camera list that unlinkElements
    // walks.
    unlinkElements();
    releaseCaches();
}

void IRootSceneNode::unlinkElements()
{
    for (core::list<CCameraSceneNode*>::Iterator it = Cameras.begin(); it != Cameras.end(); ++it)
        (*it)->setTargetNode(0);
}

void IRootSceneNode::releaseCaches()
{
    for (core::list<CMaterial*>::Iterator it = Materials.begin(); it != Materials.end(); ++it)
        (*it)->drop();
    for (core::list<CImage*>::Iterator it = Images.begin(); it != Images.end(); ++it)
        (*it)->drop();
    for (core::list<CColladaMorphingMesh*>::Iterator it = Morphs.begin(); it != Morphs.end(); ++it)
        (*it)->drop();
    for (core::list<CCameraSceneNode*>::Iterator it = Cameras.begin(); it != Cameras.end(); ++it)
        (*it)->drop();
    // Particle systems, skins and lights are cleared without a drop, since these lists hold plain
    // pointers. Emptying the lists also lets the base destructor repeat both steps after
    // ~CRootSceneNode without dropping anything twice.
    ParticleSystems.clear();
    Skins.clear();
    Morphs.clear();
    Cameras.clear();
    Materials.clear();
    Images.clear();
    Lights.clear();
}

CRootSceneNode::CRootSceneNode(const CColladaDatabase& database)
    : IRootSceneNode(database), CSceneNode(database, 0), AnimationMode(1), LastAnimationTime(0),
      SceneBox(-1, -1, -1, 1, 1, 1)
{
    setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

CRootSceneNode::~CRootSceneNode()
{
    // The node part's handle first, then the node part with its children,
    // then the caches and the root part's handle (member order below).
    CSceneNode::Database = CColladaDatabase(static_cast<CResFile*>(0), 0);
    unlinkElements();
    removeAll();
    releaseCaches();
}

void CRootSceneNode::OnAnimate(u32 timeMs)
{
    if (AnimationMode == 1)
        ISceneNode::OnAnimate(timeMs);
    else
        updateAbsolutePosition(false);
    // Recorded in the other modes too, because mode 0 animates later, during registration, with
    // this value.
    LastAnimationTime = timeMs;
}

scene::E_STILL_ANIMATION CRootSceneNode::getStillAnimation() const
{
    // The exact type is compared, so a subclass, which may animate differently, does not inherit
    // the answer.
    return typeid(*this) == typeid(CRootSceneNode) ? scene::ESA_BASE : scene::ESA_NEVER;
}

void CRootSceneNode::OnRegisterSceneNode()
{
    if (AnimationMode != 0)
    {
        ISceneNode::OnRegisterSceneNode();
        return;
    }
    // The scene box in world space: for each world axis, from the
    // translation, the smaller and larger product of each box axis's bounds
    // with the matrix element mapping that axis onto it.
    const core::matrix4& m = AbsoluteTransformation;
    core::aabbox3d<f32> world;
    const f32 mins[3] = {SceneBox.MinEdge.X, SceneBox.MinEdge.Y, SceneBox.MinEdge.Z};
    const f32 maxs[3] = {SceneBox.MaxEdge.X, SceneBox.MaxEdge.Y, SceneBox.MaxEdge.Z};
    f32 lo[3], hi[3];
    for (int i = 0; i < 3; ++i)
    {
        // With translation 10, a single matrix element of -2 and bounds -1 to 1, the products are
        // 2 and -2, giving 8 to 12. Picking the smaller and larger product keeps the box ordered
        // under negative scale or rotation.
        lo[i] = hi[i] = m[12 + i];
        for (int j = 0; j < 3; ++j)
        {
            const f32 a = m[4 * j + i] * mins[j];
            const f32 b = m[4 * j + i] * maxs[j];
            lo[i] += a < b ? a : b;
            hi[i] += a < b ? b : a;
        }
    }
    world.MinEdge.set(lo[0], lo[1], lo[2]);
    world.MaxEdge.set(hi[0], hi[1], hi[2]);
    if (SceneManager && SceneManager->isCulled(world, scene::EAC_FRUSTUM_BOX))
        return;
    ISceneNode::OnAnimate(LastAnimationTime);
    ISceneNode::OnRegisterSceneNode();
}

const c8* CRootSceneNode::getUID() const
{
    // Both bases carry a Database; the root part's is the one that stays set while the destructor
    // removes the children.
    CResFile* file = IRootSceneNode::Database.getResFile();
    return file ? file->getName().c_str() : 0;
}

void CRootSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    CSceneNode::serializeAttributes(out, options);
    out->addString("Source", getUID());
}

void CRootSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // "Source" is written but not read back, so loading attributes does not change which file the
    // root belongs to.
    CSceneNode::deserializeAttributes(in, options);
}

} // namespace collada
} // namespace irr
