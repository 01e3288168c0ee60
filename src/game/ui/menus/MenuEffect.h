#ifndef VELMORA_MENU_EFFECT_H
#define VELMORA_MENU_EFFECT_H

// The full-screen transition, a textured grid of 50 x 50 vertices drawn in 3D
// over everything else. The wave shows the title logo fading in under
// ripples that contract and die out; the rotate swirls and fades one
// captured frame of the screen away.

#include "S3DVertex.h"
#include "SMaterial.h"
#include "irrTypes.h"

namespace irr
{
namespace video
{
class ITexture;
}
} // namespace irr

enum
{
    MENU_EFFECT_WAVE = 0,
    MENU_EFFECT_ROTATE = 1
};

class MenuEffect
{
public:
    enum
    {
        GRID_SIZE = 50,
        VERTEX_COUNT = GRID_SIZE * GRID_SIZE,
        QUAD_COUNT = (GRID_SIZE - 1) * (GRID_SIZE - 1),
        TRIANGLE_COUNT = QUAD_COUNT * 2
    };

    MenuEffect();
    ~MenuEffect();

    //! The material switches, the index list, the two times and a reset.
    void Init3d();
    //! Selects the picture and length of the type; stops the effect.
    void SetType(int type);
    void SetTransformTime(int ms);
    //! Lays the grid out again and stops the effect.
    void Reset();
    void Update(long dt);
    void UpdateWaveVertics(long dt);
    void UpdateRotateVertics(long dt);
    void Render();

    irr::video::ITexture* m_pLogoTexture;
    irr::video::ITexture* m_pCaptureTexture;
    irr::u16 m_indices[QUAD_COUNT * 6];
    irr::video::SMaterial m_material;
    irr::video::S3DVertex m_vertices[VERTEX_COUNT];
    float m_distance[VERTEX_COUNT];
    float m_waveFront;
    float m_waveAmplitude;
    int m_fadeTime;
    int m_transformTime;
    int m_alpha;
    int m_time;
    int m_type;
    bool m_isRunning;

private:
    MenuEffect(const MenuEffect&) = delete;
    MenuEffect& operator=(const MenuEffect&) = delete;

    void SetMaterialSwitches();
    void BuildIndices();
};

#endif
