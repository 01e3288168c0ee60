/*
 * Checks that the newest CResFileManager registers itself in s_Inst, clears it on destruction only
 * if still registered there, and calls onDelete once, on the final drop.
 */
#include "CResFileManager.h"

#include "irrMemHint.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace irr::collada;

namespace
{
struct CountingManager : CResFileManager
{
    explicit CountingManager(int* deletes) : CResFileManager(0), Deletes(deletes) {}
    void onDelete() override { ++*Deletes; }
    int* Deletes;
};
} // namespace

TEST(ResFileManager, LastBuiltIsInForceUntilDestroyed)
{
    EXPECT_EQ(CResFileManager::s_Inst, nullptr);
    // A made-up address that is stored and compared but must not be dereferenced.
    IrrlichtDevice* device = reinterpret_cast<IrrlichtDevice*>(0x1234);
    // Built on the heap because the last drop destroys the object.
    CResFileManager* first = new (MEMHINT_NONE) CResFileManager(device);
    EXPECT_EQ(CResFileManager::s_Inst, first);
    EXPECT_EQ(first->getDevice(), device);
    EXPECT_EQ(first->getReferenceCount(), 1);

    // A second manager takes over s_Inst while the first is still alive.
    CResFileManager* second = new (MEMHINT_NONE) CResFileManager(0);
    EXPECT_EQ(CResFileManager::s_Inst, second);

    // Destroying one that is not in force leaves the global alone.
    EXPECT_TRUE(first->drop());
    EXPECT_EQ(CResFileManager::s_Inst, second);
    EXPECT_TRUE(second->drop());
    EXPECT_EQ(CResFileManager::s_Inst, nullptr);
}

TEST(ResFileManager, TheLastDropRunsOnDeleteOnce)
{
    int deletes = 0;
    CResFileManager* manager = new (MEMHINT_NONE) CountingManager(&deletes);
    manager->grab();
    EXPECT_EQ(manager->getReferenceCount(), 2);
    // drop answers false while a reference remains, and onDelete has not run.
    EXPECT_FALSE(manager->drop());
    EXPECT_EQ(deletes, 0);
    EXPECT_TRUE(manager->drop());
    EXPECT_EQ(deletes, 1);
}
