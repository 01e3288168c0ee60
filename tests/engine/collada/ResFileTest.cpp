#include <gtest/gtest.h>

#include "BdaeWriter.h"
#include "BlobLoading.h"
#include "SColladaRecords.h"

using namespace irr;
using formats::BdaeWriter;
namespace bdae = formats::bdae;

TEST(ResFile, Smoke)
{
    BdaeWriter w;
    w.root();
    std::vector<uint8_t> file = w.bytes();
    blobtest::InPlace a(file);
    EXPECT_EQ(a.init(), 0);
    blobtest::Read b(file);
    EXPECT_EQ(b.result, 0);
    EXPECT_STREQ(b.blob.getRoot<collada::SCollada>()->version.c_str(), "0,0,0,233");
    EXPECT_STREQ(a.blob.getRoot<collada::SCollada>()->version.c_str(), "0,0,0,233");
}
