#include "Scene3d.h"

#include "IrrlichtDevice.h"

Scene3d::Scene3d(irr::IrrlichtDevice* device)
    : m_pDevice(device), m_pSceneManager(device ? device->getSceneManager() : nullptr),
      m_pDriver(device ? device->getVideoDriver() : nullptr)
{
}

Scene3d::~Scene3d() {}
