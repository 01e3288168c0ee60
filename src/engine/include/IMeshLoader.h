#ifndef VELMORA_I_MESH_LOADER_H
#define VELMORA_I_MESH_LOADER_H

#include "IReferenceCounted.h"

namespace irr
{
namespace io
{
class IReadFile;
} // namespace io

namespace scene
{

class IAnimatedMesh;

//! Makes meshes from files of one format.
class IMeshLoader : public virtual IReferenceCounted
{
public:
    virtual ~IMeshLoader() {}

    //! True when the loader takes files of this (lower-case) name.
    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;

    //! A new mesh (count 1, the caller's) read from the file, or null.
    virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

} // namespace scene
} // namespace irr

#endif
