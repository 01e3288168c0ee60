// Hardware-buffer links of the base driver. The base makes no links, so
// there is nothing to keep, age or delete; every mesh buffer is drawn from
// client memory. The link bookkeeping comes with the mesh buffers and
// replaces this file.
#include "CNullDriver.h"

namespace irr
{
namespace video
{

CNullDriver::SHWBufferLink* CNullDriver::getBufferLink(const scene::IMeshBuffer*)
{
    return 0;
}

bool CNullDriver::updateHardwareBuffer(SHWBufferLink*)
{
    return false;
}

CNullDriver::SHWBufferLink* CNullDriver::createHardwareBuffer(const scene::IMeshBuffer*)
{
    return 0;
}

void CNullDriver::drawHardwareBuffer(SHWBufferLink*)
{
}

void CNullDriver::updateAllHardwareBuffers()
{
}

void CNullDriver::deleteHardwareBuffer(SHWBufferLink*)
{
}

bool CNullDriver::isHardwareBufferRecommend(const scene::IMeshBuffer*)
{
    return false;
}

void CNullDriver::removeHardwareBuffer(const scene::IMeshBuffer*)
{
}

void CNullDriver::removeAllHardwareBuffers()
{
}

void CNullDriver::drawMeshBuffer(const scene::IMeshBuffer*)
{
}

} // namespace video
} // namespace irr
