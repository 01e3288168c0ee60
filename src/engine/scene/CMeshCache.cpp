/*
 * Keeps named meshes alive by holding one reference for each entry: addMesh grabs it, and
 * removeMesh, clear or the destructor drops it. Lookups share find, a linear search.
 */
#include "CMeshCache.h"

#include "IAnimatedMesh.h"

namespace irr
{
namespace scene
{

CMeshCache::~CMeshCache()
{
    clear();
}

void CMeshCache::addMesh(const c8* filename, IAnimatedMesh* mesh)
{
    if (!filename || !mesh)
        return;
    mesh->grab();
    SMeshEntry e;
    e.Name = filename;
    e.Mesh = mesh;
    // Nothing stops a name from being added twice. find returns the earlier entry, which hides the
    // later one until the earlier is removed.
    Meshes.push_back(e);
}

void CMeshCache::removeMesh(const IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    // Walks backwards so that an erase does not shift entries still to be visited. A mesh stored
    // under several names loses all of them, with one drop each.
    for (u32 i = Meshes.size(); i-- > 0;)
    {
        if (Meshes[i].Mesh != mesh)
            continue;
        IAnimatedMesh* held = Meshes[i].Mesh;
        Meshes.erase(i);
        held->drop();
    }
}

u32 CMeshCache::getMeshCount() const
{
    return Meshes.size();
}

s32 CMeshCache::find(const c8* filename) const
{
    if (!filename)
        return -1;
    for (u32 i = 0; i < Meshes.size(); ++i)
        if (Meshes[i].Name == filename)
            return (s32)i;
    return -1;
}

IAnimatedMesh* CMeshCache::getMeshByFilename(const c8* filename)
{
    const s32 i = find(filename);
    return i < 0 ? 0 : Meshes[(u32)i].Mesh;
}

bool CMeshCache::isMeshLoaded(const c8* filename)
{
    return find(filename) >= 0;
}

void CMeshCache::clear()
{
    // Emptied first, so a mesh whose release reaches back into the cache
    // finds it consistent.
    core::array<SMeshEntry> held(Meshes);
    Meshes.clear();
    for (u32 i = 0; i < held.size(); ++i)
        held[i].Mesh->drop();
}

} // namespace scene
} // namespace irr
