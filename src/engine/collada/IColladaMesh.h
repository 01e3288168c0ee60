#ifndef VELMORA_I_COLLADA_MESH_H
#define VELMORA_I_COLLADA_MESH_H

#include "IMesh.h"
#include "IObject.h"
#include "irrArray.h"

namespace irr
{
namespace scene
{

enum E_COLLADA_MESH_TYPE
{
    ECMT_STATIC = 0,
    ECMT_MORPHING = 1,
    ECMT_SKINNED = 2,
    ECMT_MODULAR_SKINNED = 3
};

//! The base of every scene-database mesh. It keeps one material binding per
//! mesh buffer: the file material the scene construction bound to it.
class IColladaMesh : public IMesh, public collada::IObject
{
public:
    enum E_PREPARE_BUFFER_STEP
    {
        //! The node was just accepted into a render pass.
        EPBS_REGISTER = 0,
        //! The node is drawing, its world transformation set.
        EPBS_RENDER = 1
    };

    explicit IColladaMesh(const collada::CColladaDatabase& database) : collada::IObject(database) {}

    virtual E_COLLADA_MESH_TYPE getType() const = 0;
    virtual void OnAnimate(u32 timeMs) { (void)timeMs; }
    virtual void onPrepareBuffersForRendering(E_PREPARE_BUFFER_STEP step) { (void)step; }

    //! A morphing mesh's weights, which animators write: entry 0 the base's,
    //! entry j + 1 morph target j's. Null for the other meshes.
    virtual f32* getMorphWeights() { return 0; }
    //! Number of morph targets (weights 1 .. count); 0 for the other meshes.
    virtual s32 getMorphTargetCount() const { return 0; }

    //! One entry per mesh buffer (null until bound).
    core::array<const collada::SMaterial*>& getMaterialBindings() { return MaterialBindings; }
    const core::array<const collada::SMaterial*>& getMaterialBindings() const { return MaterialBindings; }

protected:
    core::array<const collada::SMaterial*> MaterialBindings;
};

} // namespace scene
} // namespace irr

#endif
