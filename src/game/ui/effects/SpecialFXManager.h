#ifndef VELMORA_SPECIAL_FX_MANAGER_H
#define VELMORA_SPECIAL_FX_MANAGER_H

// The pools of visual effects of a scene. Stand-in: the pools are empty, so
// every slot look-up gives null and the per-frame operations do nothing.

class CLevel;

namespace irr
{
namespace scene
{
class IParticleSystemSceneNode;
class IBillboardSceneNode;
class ISceneNode;
} // namespace scene
} // namespace irr

//! Timer values of a slot.
const int SFX_TIMER_IDLE = -1;
const int SFX_TIMER_START = -2;

struct SFX_PARTICLE
{
    irr::scene::IParticleSystemSceneNode* node;
    int timer;
};

struct SFX_BILLBOARD
{
    irr::scene::IBillboardSceneNode* node;
    int timer;
};

struct SFX_SPRITE3D
{
    irr::scene::ISceneNode* node;
    bool keepVisible;
};

class SpecialFXManager
{
public:
    explicit SpecialFXManager(CLevel* level);
    ~SpecialFXManager();

    //! Builds the pools' nodes for the current scene.
    void Create();
    void Update(unsigned int dt);
    void Render();
    //! Hides and resets every effect.
    void Clear();

    //! Pool slot i; null past the pool's end (every slot, while the pools are empty).
    SFX_PARTICLE* getParticle(int i);
    SFX_BILLBOARD* getBillboard(int i);
    SFX_SPRITE3D* getSprite3d(int i);

    CLevel* m_pLevel;

private:
    SpecialFXManager(const SpecialFXManager&) = delete;
    SpecialFXManager& operator=(const SpecialFXManager&) = delete;
};

#endif
