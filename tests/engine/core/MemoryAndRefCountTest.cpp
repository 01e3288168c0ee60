#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "IReferenceCounted.h"
#include "irrHintedArray.h"
#include "irrMemHint.h"

namespace
{
int g_constructed = 0;

struct Counted
{
    Counted() { ++g_constructed; }
    char payload[16];
};

struct Huge
{
    Huge() { ++g_constructed; }
    char payload[1];
};

// Hinted objects go back through the ordinary delete, hinted buffers through
// deleteHinted: the sanitizer build, which reports memory given back in
// another family than it came from, stops here when the hooks and the frees
// do not match.
TEST(MemHint, HintedMemoryGoesBackThroughOrdinaryDelete)
{
    for (int hint : {0, 1, 7, -3, 0x7FFFFFFF})
    {
        Counted* c = new (static_cast<irr::MemHint>(hint)) Counted;
        ASSERT_NE(c, nullptr);
        delete c;
        int* block = new (irr::MEMHINT_NONE) int[100];
        ASSERT_NE(block, nullptr);
        block[99] = 1;
        irr::deleteHinted(block);
    }
}

TEST(MemHint, ExhaustedHeapYieldsNullWithoutConstructing)
{
    g_constructed = 0;
    // The hinted operator is noexcept, so a null result skips the constructor.
    void* p = operator new(SIZE_MAX / 2, irr::MEMHINT_NONE);
    EXPECT_EQ(p, nullptr);
    Huge* h = new (irr::MEMHINT_NONE) Huge[SIZE_MAX / 4];
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(g_constructed, 0);
}

TEST(MemHint, CFormsForwardToHooks)
{
    void* p = irr_malloc(64);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(irr_free(p), 0);
    EXPECT_EQ(irr_free(nullptr), 0);
}

struct Tracked : irr::IReferenceCounted
{
    explicit Tracked(std::vector<std::string>* log) : Log(log) {}
    ~Tracked() override { Log->push_back("destroyed"); }
    void onDelete() override { Log->push_back("onDelete"); }
    std::vector<std::string>* Log;
};

TEST(ReferenceCounted, CountStartsAtOneAndLastDropDeletesAfterOnDelete)
{
    std::vector<std::string> log;
    Tracked* t = new Tracked(&log);
    EXPECT_EQ(t->getReferenceCount(), 1);
    EXPECT_EQ(t->getDebugName(), nullptr);
    t->grab();
    EXPECT_EQ(t->getReferenceCount(), 2);
    EXPECT_FALSE(t->drop());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t->drop());
    EXPECT_EQ(log, (std::vector<std::string>{"onDelete", "destroyed"}));
}
} // namespace
