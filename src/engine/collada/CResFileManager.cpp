#include "CResFileManager.h"

namespace irr
{
namespace collada
{

CResFileManager* CResFileManager::s_Inst = 0;

CResFileManager::CResFileManager(IrrlichtDevice* device) : ReferenceCounter(1), Device(device)
{
    s_Inst = this;
}

CResFileManager::~CResFileManager()
{
    // A destroyed cache must not stay reachable through the global.
    if (s_Inst == this)
        s_Inst = 0;
}

bool CResFileManager::drop()
{
    if (--ReferenceCounter != 0)
        return false;
    onDelete();
    delete this;
    return true;
}

} // namespace collada
} // namespace irr
