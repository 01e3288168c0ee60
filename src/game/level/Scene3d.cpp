#include "Scene3d.h"

#include "CDotLineSceneNode.h"
#include "IrrlichtDevice.h"

Scene3d::Scene3d(irr::IrrlichtDevice* device)
    : m_pDevice(device), m_pSceneManager(device ? device->getSceneManager() : nullptr),
      m_pDriver(device ? device->getVideoDriver() : nullptr), m_pLevelRoot(nullptr)
{
}

Scene3d::~Scene3d() {}

CDotLineSceneNode* Scene3d::AddDotLine(irr::core::vector3df start, irr::core::vector3df end, int count)
{
    if (!m_pLevelRoot)
        return nullptr;
    CDotLineSceneNode* line = new CDotLineSceneNode("spot.tga", start, end, count);
    m_pLevelRoot->addChild(line);
    line->drop();
    return line;
}
