/*
 * Declares a mesh cache that keeps its entries in the order they were added and owns a reference
 * through each.
 */
#ifndef VELMORA_C_MESH_CACHE_H
#define VELMORA_C_MESH_CACHE_H

#include "IMeshCache.h"
#include "irrArray.h"
#include "irrString.h"

namespace irr
{
namespace scene
{

//! A small list of named meshes; names compare character by character.
class CMeshCache : public IMeshCache
{
public:
    ~CMeshCache() override;

    void addMesh(const c8* filename, IAnimatedMesh* mesh) override;
    void removeMesh(const IAnimatedMesh* mesh) override;
    u32 getMeshCount() const override;
    IAnimatedMesh* getMeshByFilename(const c8* filename) override;
    bool isMeshLoaded(const c8* filename) override;
    void clear() override;

private:
    struct SMeshEntry
    {
        core::stringc Name;
        // Never null, since addMesh refuses null; clear relies on that when it drops without a
        // test.
        IAnimatedMesh* Mesh;
    };

    // Index of the first entry with this name, or -1 when there is none or the name is null.
    s32 find(const c8* filename) const;

    core::array<SMeshEntry> Meshes;
};

} // namespace scene
} // namespace irr

#endif
