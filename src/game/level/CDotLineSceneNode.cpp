/*
 * Draws a row of small textured squares, evenly spaced from one world point to another and turned
 * to face the active camera. The constructor builds what stays the same: material, texture
 * coordinates, colours and indices. Corner positions and normals are recomputed in every drawn
 * frame from the stored end points and the camera, so moving the line needs no buffer work.
 */
#include "CDotLineSceneNode.h"

#include "CMainGame.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "Scene3d.h"

using irr::core::vector3df;

namespace
{
//! Half the side of a dot.
const float k_dotHalfSize = 0.1f;
} // namespace

// The count is clamped once and sizes both buffers for the node's lifetime; zero or less allocates
// nothing and makes render() return early.
CDotLineSceneNode::CDotLineSceneNode(const char* texture, const vector3df& start, const vector3df& end, int count)
    : irr::scene::ISceneNode(-1, start, irr::core::quaternion(0, 0, 0, 1), vector3df(1, 1, 1)), m_Start(start),
      m_End(end), m_DotCount(count <= 0 ? 0 : (count > k_maxDots ? k_maxDots : count)), m_pVertices(nullptr),
      m_pIndices(nullptr), m_pDriver(nullptr)
{
    Scene3d* scene = getGame()->m_pScene;
    m_pDriver = scene ? scene->m_pDriver : nullptr;

    m_Material.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    m_Material.Ambient = irr::video::SColor(0xffffffff);
    m_Material.Diffuse = irr::video::SColor(0xffffffff);
    m_Material.Specular = irr::video::SColor(0xffffffff);
    m_Material.Emissive = irr::video::SColor(0);
    m_Material.GouraudShading = true;
    m_Material.Lighting = false;
    m_Material.ZBuffer = 1;
    m_Material.ZWriteEnable = true;
    m_Material.BackfaceCulling = false;
    m_Material.FrontfaceCulling = false;
    // A texture that cannot be loaded leaves the line untextured.
    irr::video::ITexture* t = (m_pDriver && texture) ? m_pDriver->getTexture(texture) : nullptr;
    // The node holds its own reference, which the destructor gives back.
    if (t)
        t->grab();
    m_Material.TextureLayer[0].Texture = t;

    rebuildBox();

    if (m_DotCount > 0)
    {
        m_pVertices = new irr::video::S3DVertex[4 * m_DotCount];
        m_pIndices = new irr::u16[6 * m_DotCount];
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < m_DotCount; ++i)
        {
            for (int k = 0; k < 4; ++k)
            {
                m_pVertices[4 * i + k].Color = irr::video::SColor(0xffffffff);
                m_pVertices[4 * i + k].TCoords.set(uv[k][0], uv[k][1]);
            }
            // Four corners and two triangles per dot, split along the diagonal 0-2: dot 1 starts
            // at vertex 4 and gets 4, 6, 5 and 4, 7, 6. Indices are 16 bits wide, so the dot limit
            // must not exceed 16384.
            const irr::u16 v = static_cast<irr::u16>(4 * i);
            irr::u16* idx = m_pIndices + 6 * i;
            idx[0] = v;
            idx[1] = static_cast<irr::u16>(v + 2);
            idx[2] = static_cast<irr::u16>(v + 1);
            idx[3] = v;
            idx[4] = static_cast<irr::u16>(v + 3);
            idx[5] = static_cast<irr::u16>(v + 2);
        }
    }

    setAutomaticCulling(irr::scene::EAC_FRUSTUM_BOX);
}

CDotLineSceneNode::~CDotLineSceneNode()
{
    irr::video::ITexture* t = m_Material.TextureLayer[0].Texture;
    if (t)
    {
        // Ours and the driver's cache: the cache's is the last one left.
        const bool lastUser = t->getReferenceCount() == 2;
        t->drop();
        if (lastUser && m_pDriver)
            m_pDriver->removeTexture(t);
    }
    delete[] m_pVertices;
    delete[] m_pIndices;
}

void CDotLineSceneNode::rebuildBox()
{
    m_Box.reset(0, 0, 0);
    m_Box.addInternalPoint(m_End);
    m_Box.addInternalPoint(m_Start);
}

// The dot count stays, so a longer line spreads its dots wider.
void CDotLineSceneNode::ResetVertics(const vector3df& start, const vector3df& end)
{
    m_Start = start;
    m_End = end;
    rebuildBox();
}

irr::video::SMaterial& CDotLineSceneNode::getMaterial(irr::u32) { return m_Material; }

void CDotLineSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, irr::scene::ESNRP_AUTOMATIC);
    ISceneNode::OnRegisterSceneNode();
}

void CDotLineSceneNode::render()
{
    Scene3d* scene = getGame()->m_pScene;
    irr::scene::ICameraSceneNode* camera =
        scene && scene->m_pSceneManager ? scene->m_pSceneManager->getActiveCamera() : nullptr;
    if (m_DotCount <= 0 || !m_pDriver || !camera)
        return;

    vector3df view = camera->getTarget() - camera->getAbsolutePosition();
    view.normalize();
    const vector3df& up = camera->getUpVector();
    vector3df h = view.crossProduct(up);
    if (h.getLength() == 0)
        h.set(up.Y, up.X, up.Z);
    h.normalize();
    vector3df u = view.crossProduct(h);
    u.normalize();
    h *= k_dotHalfSize;
    u *= k_dotHalfSize;

    // Both ends get a dot: 5 dots over 8 units stand 2 apart. A single dot sits at the start, and
    // the test avoids dividing by zero.
    const vector3df step = m_DotCount > 1 ? (m_End - m_Start) / static_cast<float>(m_DotCount - 1) : vector3df();
    const vector3df normal = -view;
    vector3df c = m_Start;
    for (int i = 0; i < m_DotCount; ++i)
    {
        irr::video::S3DVertex* v = m_pVertices + 4 * i;
        v[0].Position = c + h + u;
        v[1].Position = c + h - u;
        v[2].Position = c - h - u;
        v[3].Position = c - h + u;
        for (int k = 0; k < 4; ++k)
            v[k].Normal = normal;
        c += step;
    }

    // The corners are already world coordinates; the node's own transform would add the start
    // position a second time.
    m_pDriver->setTransform(irr::video::ETS_WORLD, irr::core::IdentityMatrix);
    m_pDriver->setMaterial(m_Material);
    // The last argument counts triangles, not indices: 3 dots give 12 vertices and 6 triangles.
    m_pDriver->drawIndexedTriangleList(m_pVertices, static_cast<irr::u32>(4 * m_DotCount), m_pIndices,
                                       static_cast<irr::u32>(2 * m_DotCount));
}
