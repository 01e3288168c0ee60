/*
 * Checks when a driver keeps a mesh buffer behind a hardware link, how long that link lives and
 * who holds the buffer meanwhile. The test driver makes links on request and counts them, while
 * its recording base notes draws that come from client memory, so each drawMeshBuffer call shows
 * which of the two ways it took. Reference counts serve as the second witness: a live link holds
 * one reference to its buffer, and the test holds another. Links age only through
 * updateAllHardwareBuffers, so the tests call it once per simulated frame.
 */
#include <gtest/gtest.h>

#include "CMeshBuffer.h"
#include "CRecordingVideoDriver.h"

#include <vector>

using namespace irr;
using namespace irr::video;
using scene::SMeshBuffer;

namespace
{
//! A recording driver whose links always succeed: it makes one and keeps it
//! in the map, and draws mesh buffers through the base's drawMeshBuffer.
class CLinkMakingDriver : public CRecordingVideoDriver
{
public:
    CLinkMakingDriver() : Created(0), HardwareDraws(0) {}

    // The new link must go into HWBufferMap here: hasLink and linkCount read that map, and a link
    // left out of it would not be found at the next draw of the same buffer.
    SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override
    {
        ++Created;
        SHWBufferLink* link = new (MEMHINT_NONE) SHWBufferLink(mb);
        HWBufferMap.insert(mb, link);
        return link;
    }

    // Setting LastUsed to 0 is what keeps a link young. Without it, the ageing test would lose the
    // links it keeps drawing as well as the idle ones.
    void drawHardwareBuffer(SHWBufferLink* link) override
    {
        ++HardwareDraws;
        link->LastUsed = 0;
    }

    void drawMeshBuffer(const scene::IMeshBuffer* mb) override { CNullDriver::drawMeshBuffer(mb); }

    std::vector<SCall> draws() const { return callsOf(ECK_VERTEX_PRIMITIVE_LIST); }
    bool hasLink(const scene::IMeshBuffer* mb) const { return HWBufferMap.find(mb) != 0; }
    u32 linkCount() const { return HWBufferMap.size(); }

    int Created;
    int HardwareDraws;
};

// Returns a buffer with one reference, which the caller must drop. All indices are 0, so they name
// an existing vertex whatever vertexCount is, as long as it is not 0.
SMeshBuffer* bufferOf(u32 vertexCount, scene::E_HARDWARE_MAPPING vertexHint, scene::E_HARDWARE_MAPPING indexHint,
                      u32 indexCount = 3)
{
    SMeshBuffer* mb = new (MEMHINT_NONE) SMeshBuffer();
    mb->Vertices.set_used(vertexCount);
    mb->Indices.set_used(indexCount);
    for (u32 i = 0; i < indexCount; ++i)
        mb->Indices[i] = 0;
    mb->setHardwareMappingHint(vertexHint, scene::EBT_VERTEX);
    mb->setHardwareMappingHint(indexHint, scene::EBT_INDEX);
    return mb;
}

//! The recommendation, asked through the link look-up: a link is made
//! exactly when the driver recommends one.
bool recommended(const scene::IMeshBuffer* mb)
{
    // A fresh driver for each question, so Created can only be 0 or 1 after the single draw.
    CLinkMakingDriver driver;
    driver.drawMeshBuffer(mb);
    return driver.Created == 1;
}
} // namespace

TEST(HardwareBufferLinks, RecommendedFrom500VerticesWithAHint)
{
    struct Case
    {
        u32 vertices;
        scene::E_HARDWARE_MAPPING vertexHint, indexHint;
        bool expected;
    };
    // The cases sit on both sides of the limit: 499 vertices get no link even with two hints,
    // while 500 get one as soon as either the vertex or the index hint is something other than
    // EHM_NEVER.
    const Case cases[] = {
        {499, scene::EHM_STATIC, scene::EHM_STATIC, false}, {500, scene::EHM_NEVER, scene::EHM_NEVER, false},
        {500, scene::EHM_STATIC, scene::EHM_NEVER, true},   {500, scene::EHM_NEVER, scene::EHM_DYNAMIC, true},
        {70000, scene::EHM_STREAM, scene::EHM_NEVER, true},
    };
    for (const Case& c : cases)
    {
        SMeshBuffer* mb = bufferOf(c.vertices, c.vertexHint, c.indexHint);
        EXPECT_EQ(recommended(mb), c.expected) << c.vertices << " " << c.vertexHint << " " << c.indexHint;
        mb->drop();
    }
    EXPECT_FALSE(recommended(nullptr));
}

TEST(HardwareBufferLinks, DrawMeshBufferDrawsFromClientMemoryWithoutALink)
{
    SMeshBuffer* mb = bufferOf(499, scene::EHM_STATIC, scene::EHM_STATIC, 10);
    CLinkMakingDriver driver;
    // A null buffer must be ignored, leaving no recorded draw, so the draw below is number 0 in
    // the list.
    driver.drawMeshBuffer(nullptr);
    EXPECT_TRUE(driver.draws().empty());
    driver.drawMeshBuffer(mb);
    ASSERT_EQ(driver.draws().size(), 1u);
    // Taken by value because draws() returns a temporary vector; a reference to its element would
    // dangle after this line.
    const CRecordingVideoDriver::SCall d = driver.draws()[0];
    EXPECT_EQ(d.Vertices, mb->getVertices());
    EXPECT_EQ(d.VertexCount, 499u);
    EXPECT_EQ(d.Indices, mb->getIndices());
    EXPECT_EQ(d.PrimitiveCount, 3u) << "10 indices are 3 whole triangles";
    EXPECT_EQ(d.VertexType, EVT_STANDARD);
    EXPECT_EQ(d.PrimitiveType, scene::EPT_TRIANGLES);
    EXPECT_EQ(driver.Created, 0);
    mb->drop();
}

TEST(HardwareBufferLinks, ALinkIsMadeOnceHoldsItsBufferAndIsDrawn)
{
    SMeshBuffer* mb = bufferOf(500, scene::EHM_STATIC, scene::EHM_NEVER);
    {
        // The driver has a scope of its own so that it is destroyed while the test still holds mb
        // and can read its count afterwards.
        CLinkMakingDriver driver;
        driver.drawMeshBuffer(mb);
        driver.drawMeshBuffer(mb);
        EXPECT_EQ(driver.Created, 1);
        EXPECT_EQ(driver.HardwareDraws, 2);
        // Both draws went through drawHardwareBuffer, so nothing was drawn from client memory.
        EXPECT_TRUE(driver.draws().empty());
        // One reference is the test's own and one is the link's; the second draw adds none.
        EXPECT_EQ(mb->getReferenceCount(), 2);
    }
    EXPECT_EQ(mb->getReferenceCount(), 1) << "the driver's destruction deletes its links";
    mb->drop();
}

TEST(HardwareBufferLinks, BaseDriverMakesNoLinkAndDrawsInTheSameCall)
{
    SMeshBuffer* mb = bufferOf(600, scene::EHM_STATIC, scene::EHM_STATIC, 6);
    IVideoDriver* driver = createNullDriver(0, core::dimension2d<s32>(64, 64));
    driver->beginScene();
    driver->drawMeshBuffer(mb);
    EXPECT_EQ(driver->getPrimitiveCountDrawn(0), 0u) << "the frame is not closed yet";
    driver->endScene();
    // endScene publishes the count of the frame: 6 indices make 2 triangles.
    EXPECT_EQ(driver->getPrimitiveCountDrawn(0), 2u);
    EXPECT_EQ(mb->getReferenceCount(), 1);
    driver->drop();
    mb->drop();
}

TEST(HardwareBufferLinks, RemovingALinkDropsItsBufferAndIgnoresBuffersWithout)
{
    SMeshBuffer* linked = bufferOf(500, scene::EHM_STATIC, scene::EHM_NEVER);
    SMeshBuffer* plain = bufferOf(10, scene::EHM_NEVER, scene::EHM_NEVER);
    CLinkMakingDriver driver;
    driver.drawMeshBuffer(linked);
    // Removing a buffer that has no link must leave the links of other buffers alone.
    driver.removeHardwareBuffer(plain);
    EXPECT_EQ(driver.linkCount(), 1u);
    driver.removeHardwareBuffer(linked);
    EXPECT_EQ(driver.linkCount(), 0u);
    EXPECT_EQ(linked->getReferenceCount(), 1);

    SMeshBuffer* more[5];
    for (SMeshBuffer*& mb : more)
    {
        mb = bufferOf(500, scene::EHM_STATIC, scene::EHM_NEVER);
        driver.drawMeshBuffer(mb);
    }
    EXPECT_EQ(driver.linkCount(), 5u);
    driver.removeAllHardwareBuffers();
    EXPECT_EQ(driver.linkCount(), 0u);
    for (SMeshBuffer* mb : more)
    {
        EXPECT_EQ(mb->getReferenceCount(), 1);
        mb->drop();
    }
    linked->drop();
    plain->drop();
}

TEST(HardwareBufferLinks, AgeingDeletesLinksIdleForMoreThan20000Frames)
{
    // Seven links in one tree; the even ones keep being drawn.
    const int count = 7;
    SMeshBuffer* mbs[count];
    CLinkMakingDriver driver;
    for (SMeshBuffer*& mb : mbs)
    {
        mb = bufferOf(500, scene::EHM_STATIC, scene::EHM_NEVER);
        driver.drawMeshBuffer(mb);
    }
    for (int frame = 0; frame < 20000; ++frame)
    {
        // The step of 2 draws buffers 0, 2, 4 and 6 in each frame; 1, 3 and 5 are left idle.
        for (int i = 0; i < count; i += 2)
            driver.drawMeshBuffer(mbs[i]);
        driver.updateAllHardwareBuffers();
    }
    EXPECT_EQ(driver.linkCount(), (u32)count) << "20000 idle frames are not yet too many";

    for (int i = 0; i < count; i += 2)
        driver.drawMeshBuffer(mbs[i]);
    // Pass 20001 for the odd links, one more than they may stay idle. The even ones were drawn
    // just before it, so 7 - 3 = 4 links remain.
    driver.updateAllHardwareBuffers();
    EXPECT_EQ(driver.linkCount(), 4u);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(driver.hasLink(mbs[i]), i % 2 == 0) << i;
        EXPECT_EQ(mbs[i]->getReferenceCount(), i % 2 == 0 ? 2 : 1) << i;
    }
    // Still 7, so the repeated draws reused their links instead of making new ones.
    EXPECT_EQ(driver.Created, count);

    // Left alone, every link goes, and the pass ends on an empty map.
    for (int frame = 0; frame <= 20000; ++frame)
        driver.updateAllHardwareBuffers();
    // The even links were one pass old when this loop began, so they go at its pass 20000, and
    // pass 20001 finds the map empty.
    EXPECT_EQ(driver.linkCount(), 0u);
    for (SMeshBuffer* mb : mbs)
        mb->drop();
}
