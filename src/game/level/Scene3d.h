#ifndef VELMORA_SCENE3D_H
#define VELMORA_SCENE3D_H

// The game's view of the 3D scene on the engine device.

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class ISceneManager;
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

    irr::IrrlichtDevice* m_pDevice;
    //! Read by the sprite painters.
    irr::scene::ISceneManager* m_pSceneManager;
    irr::video::IVideoDriver* m_pDriver;

private:
    Scene3d(const Scene3d&) = delete;
    Scene3d& operator=(const Scene3d&) = delete;
};

#endif
