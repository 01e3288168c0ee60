#ifndef VELMORA_I_MESH_CACHE_H
#define VELMORA_I_MESH_CACHE_H

#include "IReferenceCounted.h"

namespace irr
{
namespace scene
{

class IAnimatedMesh;

//! Loaded meshes by the file name they were loaded under. The cache holds
//! one reference to each mesh.
class IMeshCache : public virtual IReferenceCounted
{
public:
    virtual ~IMeshCache() {}

    //! Adds a mesh under a name (grabbed). A null name or mesh is ignored.
    virtual void addMesh(const c8* filename, IAnimatedMesh* mesh) = 0;

    //! Removes every entry holding the mesh and drops it.
    virtual void removeMesh(const IAnimatedMesh* mesh) = 0;

    virtual u32 getMeshCount() const = 0;

    //! The mesh added under the name (same characters), or null.
    virtual IAnimatedMesh* getMeshByFilename(const c8* filename) = 0;

    virtual bool isMeshLoaded(const c8* filename) = 0;

    //! Drops every mesh and empties the cache.
    virtual void clear() = 0;
};

} // namespace scene
} // namespace irr

#endif
