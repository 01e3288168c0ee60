// The scene manager's own small mesh cache.

#include "CMeshCache.h"
#include "SAnimatedMesh.h"
#include "irrMemHint.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::scene;

namespace
{

TEST(MeshCache, HoldsOneReferencePerEntryUntilRemovedOrCleared)
{
    CMeshCache* cache = new (MEMHINT_NONE) CMeshCache();
    SAnimatedMesh* a = new (MEMHINT_NONE) SAnimatedMesh();
    SAnimatedMesh* b = new (MEMHINT_NONE) SAnimatedMesh();
    cache->addMesh("a", a);
    cache->addMesh("b", b);
    // A null name is refused and takes no reference, so the count stays at 2 and the mesh is still
    // held once by the cache and once by the test.
    cache->addMesh(0, a);
    EXPECT_EQ(2u, cache->getMeshCount());
    EXPECT_EQ(2, a->getReferenceCount());
    EXPECT_EQ(a, cache->getMeshByFilename("a"));
    // Names are compared with regard to case.
    EXPECT_EQ(nullptr, cache->getMeshByFilename("A"));
    EXPECT_FALSE(cache->isMeshLoaded(0));

    cache->removeMesh(a);
    EXPECT_EQ(1, a->getReferenceCount());
    EXPECT_FALSE(cache->isMeshLoaded("a"));
    cache->clear();
    EXPECT_EQ(0u, cache->getMeshCount());
    // clear released the cache's reference; the test's own one remains to be dropped.
    EXPECT_EQ(1, b->getReferenceCount());
    a->drop();
    b->drop();
    cache->drop();
}

} // namespace
