// Hardware-buffer links of the base driver: which mesh buffers get one, the
// map that keeps them, their ageing once per frame, and drawMeshBuffer. The
// derived driver makes, fills and draws the links.
#include "CNullDriver.h"
#include "IMeshBuffer.h"

namespace irr
{
namespace video
{

namespace
{
typedef core::map<const scene::IMeshBuffer*, CNullDriver::SHWBufferLink*> LinkMap;
} // namespace

CNullDriver::SHWBufferLink::SHWBufferLink(const scene::IMeshBuffer* meshBuffer)
    : MeshBuffer(meshBuffer), ChangedID_Vertex(0), ChangedID_Index(0), LastUsed(0),
      Mapped_Vertex(scene::EHM_NEVER), Mapped_Index(scene::EHM_NEVER)
{
    if (MeshBuffer)
        MeshBuffer->grab();
}

CNullDriver::SHWBufferLink::~SHWBufferLink()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return false;
    if (mb->getHardwareMappingHint_Index() == scene::EHM_NEVER &&
        mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER)
        return false;
    return mb->getVertexCount() >= 500;
}

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer* mb)
{
    if (!mb || !isHardwareBufferRecommend(mb))
        return 0;
    LinkMap::Node* node = HWBufferMap.find(mb);
    if (node)
        return node->getValue();
    return createHardwareBuffer(mb);
}

CNullDriver::SHWBufferLink* CNullDriver::createHardwareBuffer(const scene::IMeshBuffer*)
{
    return 0;
}

bool CNullDriver::updateHardwareBuffer(SHWBufferLink*)
{
    return false;
}

void CNullDriver::drawHardwareBuffer(SHWBufferLink*)
{
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink* hwBuffer)
{
    if (!hwBuffer)
        return;
    HWBufferMap.remove(hwBuffer->MeshBuffer);
    delete hwBuffer;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer* mb)
{
    LinkMap::Node* node = HWBufferMap.find(mb);
    if (node)
        deleteHardwareBuffer(node->getValue());
}

void CNullDriver::removeAllHardwareBuffers()
{
    while (!HWBufferMap.isEmpty())
        deleteHardwareBuffer(HWBufferMap.getRoot()->getValue());
}

void CNullDriver::updateAllHardwareBuffers()
{
    // Every link is counted once per pass, and every link that is now idle
    // for more than 20000 frames goes in the same pass. Deleting during the
    // walk would reshape the tree under it, so the deletions follow the walk.
    core::array<SHWBufferLink*> expired;
    for (LinkMap::Iterator it = HWBufferMap.getIterator(); !it.atEnd(); ++it)
    {
        SHWBufferLink* link = it->getValue();
        if (++link->LastUsed > 20000)
            expired.push_back(link);
    }
    for (u32 i = 0; i < expired.size(); ++i)
        deleteHardwareBuffer(expired[i]);
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return;
    SHWBufferLink* link = getBufferLink(mb);
    if (link)
        drawHardwareBuffer(link);
    else
        drawVertexPrimitiveList(mb->getVertices(), mb->getVertexCount(), mb->getIndices(),
                                mb->getIndexCount() / 3, mb->getVertexType(), scene::EPT_TRIANGLES,
                                mb->getIndexType());
}

} // namespace video
} // namespace irr
