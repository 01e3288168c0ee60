/*
 * Draws a textured vertex grid through the Irrlicht video driver, either as a rippling logo that
 * fades in or as a captured screen that is swirled out. SetType picks the texture and the length,
 * then Reset lays out the vertices and records each one's distance from the centre. Update moves
 * the clock on and rewrites the same vertex array, which Render hands to the driver under its own
 * three matrices. Both effects compare the recorded distances with a front that moves with the
 * clock. Reset leaves m_isRunning off, so the flag must be set after it for Update and Render to
 * do anything.
 */
#include "MenuEffect.h"

#include <cmath>

#include "CMainGame.h"
#include "GameUtils.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "StringManager.h"

namespace
{
const int k_captureSize = 256;
const int k_fadeTime = 2000;
const int k_waveTime = 3000;
const int k_rotateTime = 1000;
//! The shell's logical screen, which the captured picture spans.
const float k_logicalWidth = 480.0f;
const float k_logicalHeight = 320.0f;
const float k_waveFrontStart = 500.0f;
const float k_rotateFrontEnd = 300.0f;
const float k_turnDegreesPerMs = -0.3f;
const float k_degToRad = 0.017453292f;

irr::video::IVideoDriver* driver()
{
    return getGame()->m_pDriver;
}

const char* logoName()
{
    // Without a string manager the language falls back to LANGUAGE_UK, which takes the default
    // picture, as does every language but the two tested below.
    const StringManager* strings = getGame()->m_pStringManager;
    const int language = strings ? strings->m_nLanguage : LANGUAGE_UK;
    if (language == LANGUAGE_JP)
        return "Velmora_jp.tga";
    if (language == LANGUAGE_DE)
        return "Velmora_de.tga";
    return "Velmora.tga";
}

//! Left-handed perspective, near plane 1, far plane 100, with the given
//! horizontal and vertical scales.
irr::core::matrix4 perspective(float xScale, float yScale)
{
    // EM4CONST_NOTHING leaves the elements unset, so all sixteen are zeroed before the five that
    // count are written.
    irr::core::matrix4 m(irr::core::matrix4::EM4CONST_NOTHING);
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
    m[0] = xScale;
    m[5] = yScale;
    // After the division by w, which m[11] makes equal to z, depth 1 maps to 0 and depth 100 to 1.
    // At Render's view distance of 10 the result is (1000 - 100) / 99 / 10, about 0.91.
    m[10] = 100.0f / 99.0f;
    m[11] = 1.0f;
    m[14] = -100.0f / 99.0f;
    m.setDefinitelyIdentityMatrix(false);
    return m;
}
} // namespace

MenuEffect::MenuEffect()
    : m_pLogoTexture(nullptr), m_pCaptureTexture(nullptr), m_waveFront(0.0f), m_waveAmplitude(0.0f),
      m_fadeTime(k_fadeTime), m_transformTime(k_waveTime), m_alpha(0), m_time(0), m_type(MENU_EFFECT_WAVE),
      m_isRunning(false)
{
    SetMaterialSwitches();
    if (irr::video::IVideoDriver* d = driver())
    {
        m_pLogoTexture = d->getTexture(logoName());
        m_pCaptureTexture = d->addRenderTargetTexture(irr::core::dimension2d<irr::s32>(k_captureSize, k_captureSize),
                                                      nullptr, irr::video::ECF_R5G6B5);
        // Drawing goes back to the screen; the depth buffer is cleared, the colours are not.
        d->setRenderTarget(nullptr, false, true, irr::video::SColor(0));
        // Some drivers hand the caller a reference besides the cache's; the
        // cache's is the one that counts.
        if (m_pCaptureTexture && m_pCaptureTexture->getReferenceCount() > 1)
            m_pCaptureTexture->drop();
    }
    BuildIndices();
    m_fadeTime = k_fadeTime;
    m_transformTime = k_waveTime;
    // Reset reads the logo's size, so it has to come after the texture is fetched.
    Reset();
    m_material.TextureLayer[0].Texture = m_pLogoTexture;
    m_isRunning = false;
}

MenuEffect::~MenuEffect()
{
    if (irr::video::IVideoDriver* d = driver())
    {
        if (m_pLogoTexture)
            d->removeTexture(m_pLogoTexture);
        if (m_pCaptureTexture)
            d->removeTexture(m_pCaptureTexture);
    }
}

void MenuEffect::SetMaterialSwitches()
{
    m_material.MaterialType = irr::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
    m_material.Ambient = irr::video::SColor(0xFFFFFFFF);
    m_material.Diffuse = irr::video::SColor(0xFFFFFFFF);
    m_material.Specular = irr::video::SColor(0xFFFFFFFF);
    m_material.Emissive = irr::video::SColor(0);
    m_material.Shininess = 0.0f;
    m_material.Thickness = 1.0f;
    m_material.GouraudShading = true;
    m_material.TextureLayer[0].BilinearFilter = true;
    m_material.Lighting = false;
    // With no depth test and no depth write the grid lands on top of what is already drawn.
    m_material.ZBuffer = 0;
    m_material.ZWriteEnable = false;
    m_material.BackfaceCulling = false;
    m_material.FrontfaceCulling = false;
    m_material.FogEnable = false;
    m_material.NormalizeNormals = false;
    m_material.Wireframe = false;
    m_material.PointCloud = false;
}

void MenuEffect::BuildIndices()
{
    for (int j = 0; j < GRID_SIZE - 1; ++j)
        for (int i = 0; i < GRID_SIZE - 1; ++i)
        {
            const irr::u16 a = static_cast<irr::u16>(GRID_SIZE * j + i);
            // Two triangles share the diagonal from a to a + 51. For j = 1, i = 0 the quad starts
            // at index 294 and holds 50, 51, 101 and 50, 101, 100.
            irr::u16* q = m_indices + 6 * ((GRID_SIZE - 1) * j + i);
            q[0] = a;
            q[1] = a + 1;
            q[2] = a + GRID_SIZE + 1;
            q[3] = a;
            q[4] = a + GRID_SIZE + 1;
            q[5] = a + GRID_SIZE;
        }
}

void MenuEffect::Init3d()
{
    SetMaterialSwitches();
    BuildIndices();
    // The type and its texture stay as they were while the length becomes the wave's, so SetType
    // belongs after this call.
    m_fadeTime = k_fadeTime;
    m_transformTime = k_waveTime;
    Reset();
}

void MenuEffect::SetType(int type)
{
    m_type = type;
    if (type == MENU_EFFECT_ROTATE)
    {
        m_material.TextureLayer[0].Texture = m_pCaptureTexture;
        m_transformTime = k_rotateTime;
    }
    else
    {
        m_material.TextureLayer[0].Texture = m_pLogoTexture;
        m_transformTime = k_waveTime;
    }
    Reset();
}

void MenuEffect::SetTransformTime(int ms)
{
    // SetType overwrites this length, so a custom one has to be set after it. Both updates divide
    // by the value, so it must be above zero.
    m_transformTime = ms;
}

void MenuEffect::Reset()
{
    // The wave spans the logo as loaded; a logo that did not load is laid
    // out as a picture of 1 x 1.
    float width = 1.0f, height = 1.0f;
    const bool rotate = m_type == MENU_EFFECT_ROTATE;
    if (rotate)
    {
        width = k_logicalWidth;
        height = k_logicalHeight;
    }
    else if (m_pLogoTexture)
    {
        const irr::core::dimension2d<irr::s32>& size = m_pLogoTexture->getOriginalSize();
        width = static_cast<float>(size.Width);
        height = static_cast<float>(size.Height);
    }
    const float last = static_cast<float>(GRID_SIZE - 1);
    for (int j = 0; j < GRID_SIZE; ++j)
        for (int i = 0; i < GRID_SIZE; ++i)
        {
            const int n = GRID_SIZE * j + i;
            irr::video::S3DVertex& v = m_vertices[n];
            // Row and column 25 sit at zero, so the grid is not symmetric: a width of 480 puts the
            // columns 9.6 apart, from -240 to 230.4.
            v.Position.X = (i - 25) * width / GRID_SIZE;
            v.Position.Y = (j - 25) * height / GRID_SIZE;
            v.Position.Z = 0.0f;
            v.Normal = irr::core::vector3df(0.0f, 0.0f, 1.0f);
            v.Color = irr::video::SColor(0xFFFFFFFF);
            v.TCoords.X = i / last;
            // The captured picture is upside down.
            v.TCoords.Y = rotate ? 1.0f - j / last : j / last;
            // Taken once from the flat layout. The wave changes only Z and the swirl turns about
            // the centre, so the value stays right while the effect runs.
            m_distance[n] = v.Position.getLength();
        }
    m_time = 0;
    m_isRunning = false;
}

void MenuEffect::Update(long dt)
{
    if (!m_isRunning)
        return;
    if (m_type == MENU_EFFECT_ROTATE)
        UpdateRotateVertics(dt);
    else
        UpdateWaveVertics(dt);
}

void MenuEffect::UpdateWaveVertics(long dt)
{
    // Added in 64 bits so that a huge frame time cannot wrap the clock.
    long long t = static_cast<long long>(m_time) + dt;
    // Worked out before the clamp below; at 1000 ms of a 2000 ms fade it is 255000 / 2000 = 127.
    m_alpha = t > m_fadeTime ? 255 : static_cast<int>(t * 255 / m_fadeTime);
    if (t > m_transformTime)
        t = m_transformTime;
    // The clock holds at the end of the wave and the effect keeps running: the front is then 0, no
    // distance is below it, and the logo stays on screen, flat.
    m_time = static_cast<int>(t);

    const float progress = static_cast<float>(m_time) / m_transformTime;
    // Halfway through, the front is at 250 and the amplitude is 15.
    m_waveFront = k_waveFrontStart - k_waveFrontStart * progress;
    m_waveAmplitude = 20.0f - 10.0f * progress;

    const float now = static_cast<float>(GetCurrentTimeMiliseconds());
    const irr::u32 color = (static_cast<irr::u32>(m_alpha) << 24) | 0xFFFFFF;
    for (int n = 0; n < VERTEX_COUNT; ++n)
    {
        irr::video::S3DVertex& v = m_vertices[n];
        // Crests lie about 75 units apart (12 times two pi) and move inward as the clock time
        // grows. The phase comes from the system clock and not from m_time, so it does not depend
        // on dt.
        v.Position.Z = m_distance[n] < m_waveFront
                      ? m_waveAmplitude * static_cast<float>(std::sin(static_cast<double>(m_distance[n] / 12.0f + now / 50.0f)))
                      : 0.0f;
        v.Color = irr::video::SColor(color);
    }
}

void MenuEffect::UpdateRotateVertics(long dt)
{
    const long long t = static_cast<long long>(m_time) + dt;
    if (t > m_transformTime)
    {
        // The end: nothing is drawn from now on.
        m_time = m_transformTime;
        return;
    }
    m_time = static_cast<int>(t);
    // At 500 of 1000 ms the alpha is 255 - 127 = 128 and the front is at 150. The far corner of
    // the 480 x 320 grid, 288 units out, is caught at about 961 ms, so the whole picture is
    // turning before the end.
    m_alpha = 255 - 255 * m_time / m_transformTime;
    m_waveFront = k_rotateFrontEnd * m_time / m_transformTime;

    // Vertices inside the disc turn a little more each frame, so those
    // caught first turn furthest.
    const float a = dt * k_turnDegreesPerMs * k_degToRad;
    const float c = std::cos(a), s = std::sin(a);
    const irr::u32 color = (static_cast<irr::u32>(m_alpha) << 24) | 0xFFFFFF;
    for (int n = 0; n < VERTEX_COUNT; ++n)
    {
        irr::video::S3DVertex& v = m_vertices[n];
        if (m_distance[n] < m_waveFront)
        {
            const float x = v.Position.X, y = v.Position.Y;
            v.Position.X = x * c - y * s;
            v.Position.Y = x * s + y * c;
        }
        v.Color = irr::video::SColor(color);
    }
}

void MenuEffect::Render()
{
    if (!m_isRunning)
        return;
    const bool rotate = m_type == MENU_EFFECT_ROTATE;
    // UpdateRotateVertics parks the clock exactly on the length, and this test relies on that;
    // m_isRunning stays set.
    if (rotate && m_time == m_transformTime)
        return;
    irr::video::IVideoDriver* d = driver();
    // Nothing to show without the picture (a logo that did not load).
    if (!d || !m_material.TextureLayer[0].Texture)
        return;

    // The scale is applied in both the world and the view matrix. For the rotate, the left edge
    // becomes (-240 * 0.179 + 0.8) * 0.179 = -7.55, and 4/3 of that over depth 10 is -1.01, just
    // past the screen edge. The right edge comes to 1.00, the small shift making up for the uneven
    // grid.
    const irr::core::vector3df scale = rotate ? irr::core::vector3df(0.179f, 0.179f, 1.0f)
                                              : irr::core::vector3df(0.18f, 0.18f, 0.18f);
    irr::core::matrix4 world;
    world.setScale(scale);
    world.setTranslation(rotate ? irr::core::vector3df(0.8f, 0.3f, 0.0f) : irr::core::vector3df(0.0f, -8.0f, 0.0f));
    d->setTransform(irr::video::ETS_WORLD, world);

    irr::core::matrix4 view;
    view.setScale(scale);
    view.setTranslation(irr::core::vector3df(0.0f, 0.0f, 10.0f));
    d->setTransform(irr::video::ETS_VIEW, view);

    irr::core::matrix4 projection;
    if (rotate)
        projection = perspective(4.0f / 3.0f, 2.0f);
    else
    {
        // The logo is drawn turned by -90 degrees.
        irr::core::matrix4 turn;
        turn.setRotationDegrees(irr::core::vector3df(0.0f, 0.0f, -90.0f));
        // The product applies the turn first. The turn swaps the axes, so the two scales are
        // swapped as well and the logo's width still gets 4/3.
        projection = perspective(2.0f, 4.0f / 3.0f) * turn;
    }
    d->setTransform(irr::video::ETS_PROJECTION, projection);

    d->setMaterial(m_material);
    d->drawIndexedTriangleList(m_vertices, VERTEX_COUNT, m_indices, TRIANGLE_COUNT);
    d->setTransform(irr::video::ETS_WORLD, irr::core::matrix4());
}
