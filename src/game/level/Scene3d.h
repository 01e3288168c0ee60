#ifndef VELMORA_SCENE3D_H
#define VELMORA_SCENE3D_H

// The game's view of the 3D scene on the engine device.

#include "vector3d.h"

class CDotLineSceneNode;

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class ISceneManager;
class ISceneNode;
}
namespace video
{
class IVideoDriver;
}
} // namespace irr

class Scene3d
{
public:
    //! Keeps the device's scene manager and video driver (none without a device).
    explicit Scene3d(irr::IrrlichtDevice* device);
    ~Scene3d();

    //! A dotted line with the texture "spot.tga" under m_pLevelRoot, owned
    //! by the scene graph; null when there is no level root.
    CDotLineSceneNode* AddDotLine(irr::core::vector3df start, irr::core::vector3df end, int count);

    irr::IrrlichtDevice* m_pDevice;
    //! Read by the sprite painters.
    irr::scene::ISceneManager* m_pSceneManager;
    irr::video::IVideoDriver* m_pDriver;
    //! Top of the level's scene: level and menu scenes and the actors.
    irr::scene::ISceneNode* m_pLevelRoot;

private:
    Scene3d(const Scene3d&) = delete;
    Scene3d& operator=(const Scene3d&) = delete;
};

#endif
