#ifndef VELMORA_I_ANIMATED_MESH_H
#define VELMORA_I_ANIMATED_MESH_H

#include "IMesh.h"

namespace irr
{
namespace scene
{

//! Kinds of animated mesh; the engine itself produces only EAMT_UNKNOWN.
enum E_ANIMATED_MESH_TYPE
{
    EAMT_UNKNOWN = 0
};

//! A mesh per frame.
class IAnimatedMesh : public IMesh
{
public:
    virtual ~IAnimatedMesh() {}

    virtual u32 getFrameCount() const = 0;
    virtual IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1,
                           s32 endFrameLoop = -1) = 0;
    virtual E_ANIMATED_MESH_TYPE getMeshType() const { return EAMT_UNKNOWN; }

    core::stringc getUserProperty() const override { return UserProperty; }

    core::stringc UserProperty;
};

} // namespace scene
} // namespace irr

#endif
