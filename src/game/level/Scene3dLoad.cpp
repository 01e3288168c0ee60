// Loading of the level and menu scenes and of the actors' models.

#include "Scene3d.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CColladaDatabase.h"
#include "CRootSceneNode.h"
#include "IBillboardSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimator.h"
#include "IVideoDriver.h"
#include "ITexture.h"
#include "ITimelineController.h"
#include "SMaterial.h"
#include "Scene3dInternal.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;
using irr::scene::ISceneNodeAnimator;
using irr::scene::ITimelineController;
using irr::video::E_MATERIAL_TYPE;

namespace
{

//! Level textures drawn with alpha test and z-writing, matched anywhere in
//! the texture's name.
const char* const k_alphaRefTextures[15] = {
    "1122_leaf.tga",    "2127_back.tga",    "1103_vegetablepsd.tga", "1102_bg_tree.tga", "2104_objects.tga",
    "3130_cand.tga",    "3131_cand.tga",    "3133_bgcand.tga",       "3129_sweetpot.tga", "3135_bgcake.tga",
    "3137_icebg.tga",   "3134_ttq.tga",     "4008_ice_ground_upper.tga", "1128_back.tga", "2111_vegetale.tga"};
//! The level texture seen from both sides.
const char* const k_waterTexture = "2118_pl_water.tga";

//! The same for the menu scenes.
const char* const k_menuAlphaRefTexture = "8404_plantes.tga";
const char* const k_menuTwoSidedTextures[5] = {"8004_fx.tga", "8005_glow.tga", "8402_glow.tga", "8106_map.tga",
                                               "8105_gold.tga"};

// A case-sensitive substring search. Neither pointer may be null, so callers test the texture name
// first.
bool Contains(const char* text, const char* part)
{
    return std::strstr(text, part) != nullptr;
}

//! The name of the texture in layer 0 of material 0; null without one.
const char* FirstTextureName(ISceneNode* node)
{
    // Material 0 may only be read when the node has one. Callers treat the null from here and the
    // null for an empty texture layer alike, by leaving the node's textures rules out.
    if (node->getMaterialCount() == 0)
        return nullptr;
    irr::video::ITexture* texture = node->getMaterial(0).TextureLayer[0].Texture;
    return texture ? texture->getName().c_str() : nullptr;
}

void SetTwoSided(irr::video::SMaterial& material)
{
    material.BackfaceCulling = false;
    material.FrontfaceCulling = false;
}

//! Whether the material type is drawn blended without writing depth.
bool IsTransparentType(E_MATERIAL_TYPE type)
{
    // The alpha-tested type EMT_TRANSPARENT_ALPHA_CHANNEL_REF is absent on purpose of the rule:
    // its pixels are either kept or dropped, so it can still write depth.
    return type == irr::video::EMT_TRANSPARENT_ADD_COLOR || type == irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL ||
           type == irr::video::EMT_TRANSPARENT_VERTEX_ALPHA ||
           type == irr::video::EMT_TRANSPARENT_REFLECTION_2_LAYER ||
           type == irr::video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA;
}

//! The scene-database mesh nodes of the tree, depth first.
irr::core::array<ISceneNode*> MeshNodes(ISceneNode* root)
{
    irr::core::array<ISceneNode*> nodes;
    root->getSceneNodesFromType(irr::scene::ESNT_COLLADA_MESH, nodes);
    return nodes;
}

//! The mesh nodes of a loaded scene, culled by their boxes and unlit.
irr::core::array<ISceneNode*> PrepareSceneMeshes(ISceneNode* root)
{
    irr::core::array<ISceneNode*> nodes;
    // With a null root the list stays empty, which makes both material functions do nothing.
    if (!root)
        return nodes;
    nodes = MeshNodes(root);
    for (irr::u32 i = 0; i < nodes.size(); ++i)
    {
        nodes[i]->setAutomaticCulling(irr::scene::EAC_FRUSTUM_BOX);
        nodes[i]->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    }
    return nodes;
}

//! Removes every node of the type from the tree below root. All are held
//! until the last is removed, so that one inside another stays valid.
void RemoveNodesOfType(ISceneNode* root, irr::scene::ESCENE_NODE_TYPE type)
{
    // The whole list is gathered before the first removal, so the tree is not changed while it is
    // being walked.
    irr::core::array<ISceneNode*> nodes;
    root->getSceneNodesFromType(type, nodes);
    // The root is passed over in all three loops because the callers go on using it. The three
    // tests must stay the same, or grabs and drops no longer pair up.
    for (irr::u32 i = 0; i < nodes.size(); ++i)
        if (nodes[i] != root)
            nodes[i]->grab();
    for (irr::u32 i = 0; i < nodes.size(); ++i)
        if (nodes[i] != root)
            nodes[i]->remove();
    for (irr::u32 i = 0; i < nodes.size(); ++i)
        if (nodes[i] != root)
            nodes[i]->drop();
}

//! The animator's timeline controller switched to looping; null without one.
ITimelineController* LoopTimeline(ISceneNodeAnimator* animator)
{
    // Accepts a null animator, so callers can pass on whatever they found. The returned controller
    // is null both without an animator and without a timeline.
    ITimelineController* timeline = animator ? animator->getTimelineCtrl() : nullptr;
    if (timeline)
        timeline->setLoop(true);
    return timeline;
}

//! The animator's length in ms.
irr::s32 AnimatorLength(ISceneNodeAnimator* animator)
{
    return animator->getLength();
}

//! The uniform scale of a model type.
float ModelScale(int type)
{
    // Each listed value is a multiple of the default 1.2: 1.56 is 1.3 times it, 0.6 half of it and
    // 2.4 twice. A type not listed gets the default.
    switch (type)
    {
    case 2: case 5: case 8: case 17: case 22: case 28: case 47: case 82: case 86: case 100: case 101:
        return 1.56f;
    case 18: case 19: case 27: case 55: case 73: case 83: case 85: case 99:
        return 1.44f;
    case 6: case 26: case 49: case 66:
        return 1.8f;
    case 4: case 67: case 93:
        return 0.96f;
    case 9: case 78:
        return 1.08f;
    case 48:
        return 1.38f;
    case 59:
        return 0.6f;
    case 62: case 63:
        return 2.4f;
    case 92:
        return 0.72f;
    case 91:
        return 0.9f;
    case 95:
        return 0.804f;
    default:
        return 1.2f;
    }
}

//! Whether every element of m is within 1e-6 of the identity's.
bool NearIdentity(const irr::core::matrix4& m)
{
    for (int i = 0; i < 16; ++i)
    {
        // In a 4x4 matrix stored as 16 elements the diagonal sits at 0, 5, 10 and 15, the
        // multiples of 5.
        const float identity = (i % 5 == 0) ? 1.0f : 0.0f;
        if (std::fabs(m[i] - identity) > 1e-6f)
            return false;
    }
    return true;
}

float BoxVolume(const irr::core::aabbox3d<float>& box)
{
    // A box of 2 by 3 by 4 gives 24, and a flat one gives 0, which the search in LoadMeshSceneNode
    // still accepts.
    const vector3df e = box.MaxEdge - box.MinEdge;
    return e.X * e.Y * e.Z;
}

} // namespace

void AdjustLevelSceneMaterials(ISceneNode* root)
{
    irr::core::array<ISceneNode*> meshes = PrepareSceneMeshes(root);
    for (irr::u32 i = 0; i < meshes.size(); ++i)
    {
        ISceneNode* node = meshes[i];
        if (node->getMaterialCount() == 0)
            continue;
        // The type is read from material 0 alone, but the flag goes to the whole node. This has to
        // come before the texture rules, which turn z-writing back on for listed textures even
        // when the old type was a blended one.
        node->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, !IsTransparentType(node->getMaterial(0).MaterialType));
        const char* texture = FirstTextureName(node);
        if (!texture)
            continue;
        // The loop does not stop at a match; a second match would only set the same values again.
        for (const char* listed : k_alphaRefTextures)
            if (Contains(texture, listed))
            {
                node->getMaterial(0).MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
                node->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, true);
            }
        if (Contains(texture, k_waterTexture))
            SetTwoSided(node->getMaterial(0));
    }
}

void AdjustMenuSceneMaterials(ISceneNode* root)
{
    irr::core::array<ISceneNode*> meshes = PrepareSceneMeshes(root);
    for (irr::u32 i = 0; i < meshes.size(); ++i)
    {
        ISceneNode* node = meshes[i];
        // A node without materials also yields null here, so no separate count test is needed
        // before material 0 is touched.
        const char* texture = FirstTextureName(node);
        if (!texture)
            continue;
        if (Contains(texture, k_menuAlphaRefTexture))
        {
            node->getMaterial(0).MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
            node->setMaterialFlag(irr::video::EMF_ZWRITE_ENABLE, true);
        }
        for (const char* listed : k_menuTwoSidedTextures)
            if (Contains(texture, listed))
                SetTwoSided(node->getMaterial(0));
    }
}

// The caller must own a reference to root and afterwards owns one to whatever root points to,
// whether or not it changed. The old root's animators and transform are lost with it, so the call
// belongs before the scale is set and only where no timeline was found.
bool CollapseModelRoot(ISceneNode*& root)
{
    if (!root || root->getChildren().size() != 1)
        return false;
    ISceneNode* child = *root->getChildren().begin();
    // The child's transform must be close to the identity, while the node below it may have any,
    // since that one stays in the tree.
    if (child->getChildren().size() != 1 || !NearIdentity(child->getRelativeTransformation()))
        return false;
    // The child is grabbed before it is detached, because removeChild drops the parent's
    // reference, which may be the last one. The new reference then stands in for the one the
    // caller held on the root.
    child->grab();
    root->removeChild(child);
    root->drop();
    root = child;
    return true;
}

// Returns a borrowed pointer: the level root holds the only reference taken here, so callers must
// not drop it. Null means that there is no level root or that the file could not be built.
ISceneNode* Scene3d::LoadRootScene(const char* file)
{
    if (!m_pLevelRoot)
        return nullptr;
    ISceneNode* root =
        irr::collada::CColladaDatabase::constructScene(file, &irr::collada::CColladaDatabase::DefaultFactory);
    if (!root)
    {
        std::fprintf(stderr, "Scene3d: cannot build the scene %s\n", file);
        return nullptr;
    }
    m_pLevelRoot->addChild(root);
    // addChild took its own reference, so the one from construction is given up.
    root->drop();
    return root;
}

// The format must take three integers in the order a, b and file number. With 2, 2 and a count of
// 7, the level format gives "level_2_2_ani1.bdae" up to "level_2_2_ani7.bdae".
void Scene3d::LoadAnimatorFiles(ISceneNode* root, const char* format, int a, int b, int count)
{
    char name[64];
    for (int i = 1; i <= count; ++i)
    {
        std::snprintf(name, sizeof(name), format, a, b, i);
        ISceneNodeAnimator* animator = irr::collada::CColladaDatabase::constructAnimator(
            name, &irr::collada::CColladaDatabase::DefaultFactory);
        // The first file that fails ends the loop, so later numbers are not tried and the
        // animators already added stay.
        if (!animator)
            break;
        root->addAnimator(animator);
        LoopTimeline(animator);
        DropAnimatorToOne(animator);
    }
}

ISceneNode* Scene3d::LoadScene(int level)
{
    // The range is tested before Init and before m_CurLevel changes, so a bad number leaves the
    // current state alone. It also guards the index into k_levelAnimCount.
    if (level < 0 || level >= LEVEL_COUNT)
    {
        std::fprintf(stderr, "Scene3d: no level scene %d\n", level);
        return nullptr;
    }
    Init();
    m_CurLevel = level;
    int w = 0, s = 0;
    Scene3dLevelFileNumbers(level, w, s);
    char file[64];
    std::snprintf(file, sizeof(file), "level_%d_%d.bdae", w, s);
    ISceneNode* root = LoadRootScene(file);
    if (!root)
        return nullptr;

    // Only the animator that came with the scene file is handled here, and an empty list has no
    // first element to read. Those added next are set looping by LoadAnimatorFiles.
    if (!root->getAnimators().empty())
        LoopTimeline(*root->getAnimators().begin());
    LoadAnimatorFiles(root, "level_%d_%d_ani%d.bdae", w, s, k_levelAnimCount[level]);

    AdjustLevelSceneMaterials(root);

    RemoveNodesOfType(root, irr::scene::ESNT_COLLADA_CAMERA);
    // Looks the collision nodes up by name through the scene manager rather than through root, so
    // the scene must already be attached. It also hides them.
    BuildCollisionMeshes();
    RemoveNodesOfType(root, irr::scene::ESNT_LIGHT);
    return root;
}

// Unlike LoadScene, this neither calls Init nor sets m_CurLevel, and it builds no collision
// meshes. Scene 3 loads "level_0_3.bdae" and up to 6 animator files.
ISceneNode* Scene3d::LoadMenuScene(int n)
{
    if (n < 0 || n >= MENU_SCENE_COUNT)
    {
        std::fprintf(stderr, "Scene3d: no menu scene %d\n", n);
        return nullptr;
    }
    char file[64];
    std::snprintf(file, sizeof(file), "level_0_%d.bdae", n);
    ISceneNode* root = LoadRootScene(file);
    if (!root)
        return nullptr;
    LoadAnimatorFiles(root, "level_%d_%d_ani%d.bdae", 0, n, k_menuAnimCount[n]);

    AdjustMenuSceneMaterials(root);

    RemoveNodesOfType(root, irr::scene::ESNT_COLLADA_CAMERA);
    RemoveNodesOfType(root, irr::scene::ESNT_LIGHT);
    return root;
}

// The result is 1 on every path, so success shows only in root being non-null. The caller owns the
// reference to root and must drop it after attaching it; mesh points into that tree and needs no
// drop.
int Scene3d::LoadMeshSceneNode(int type, ITimelineController*& timeline, ISceneNode*& mesh, ISceneNode*& root)
{
    // Cleared first, so that each early return leaves the outputs null unless the sprite loader
    // fills them.
    timeline = nullptr;
    mesh = nullptr;
    root = nullptr;
    // Sprite types lie above the model range and must be caught before the test below rejects
    // them. Their timeline stays null.
    if (type >= SPRITE_TYPE_FIRST && type < SPRITE_TYPE_FIRST + SPRITE_TYPE_COUNT)
    {
        LoadSpriteSceneNode(type, mesh, root);
        return 1;
    }
    if (type < 0 || type >= MODEL_COUNT)
    {
        std::fprintf(stderr, "Scene3d: no model for type %d\n", type);
        return 1;
    }

    char file[64];
    std::snprintf(file, sizeof(file), "%s.bdae", names[type]);
    root = irr::collada::CColladaDatabase::constructScene(file, &irr::collada::CColladaDatabase::DefaultFactory);
    if (!root)
    {
        // Models are loaded again and again (every actor of a type): one
        // line per file is enough.
        if (m_MissingModels.insert(file).second)
            std::fprintf(stderr, "Scene3d: cannot build the model %s\n", file);
        return 1;
    }

    if (!root->getAnimators().empty())
    {
        ISceneNodeAnimator* first = *root->getAnimators().begin();
        // An animator of length 0 counts as none: timeline stays null, and the root may then be
        // collapsed below.
        if (first && AnimatorLength(first) != 0)
            timeline = LoopTimeline(first);
    }

    // Lights go before the collapse, which counts children: a light beside the model's only node
    // would make two and prevent it.
    RemoveNodesOfType(root, irr::scene::ESNT_LIGHT);

    // A root with a timeline is kept, since its animator would be released along with it.
    if (!timeline)
        CollapseModelRoot(root);

    const float scale = ModelScale(type);
    root->setScale(vector3df(scale, scale, scale));
    // Brings the model to its pose at time 0 before the boxes below are read.
    root->OnAnimate(0);
    root->OnAnimate(0);

    // The mesh under "bbox" is remembered so that the search below can skip it by pointer, since
    // only the "bbox" node itself is hidden here.
    ISceneNode* boxMesh = nullptr;
    if (ISceneNode* box = root->getSceneNodeFromName("bbox"))
    {
        box->setVisible(false);
        boxMesh = box->getSceneNodeFromType(irr::scene::ESNT_COLLADA_MESH);
    }

    irr::core::array<ISceneNode*> meshes = MeshNodes(root);
    // Picks the visible mesh with the largest box. Starting at 0 and comparing with >= lets a flat
    // mesh be chosen and gives ties to the later node: volumes 0, 6, 6 and 2 select the third.
    float best = 0.0f;
    for (irr::u32 i = 0; i < meshes.size(); ++i)
    {
        ISceneNode* node = meshes[i];
        if (!node->isVisible() || node == boxMesh)
            continue;
        const float volume = BoxVolume(node->getBoundingBox());
        if (volume >= best)
        {
            best = volume;
            mesh = node;
        }
    }

    // Types 62 and 63 share a model file and a scale; the billboard is what sets 63 apart. It is a
    // child of the root, so its offset is scaled by 2.4: 0.13 and 0.3 become 0.312 and 0.72.
    if (type == 63 && m_pSceneManager)
    {
        irr::scene::IBillboardSceneNode* bubble = m_pSceneManager->addBillboardSceneNode(
            root, irr::core::dimension2d<float>(1.8f, 1.8f), vector3df(0.0f, 0.0f, 0.0f), -1,
            irr::video::SColor(0xFFFFFFFF), irr::video::SColor(0xFFFFFFFF));
        if (bubble)
        {
            bubble->setMaterialTexture(0, m_pDriver ? m_pDriver->getTexture("bubble.tga") : nullptr);
            bubble->setMaterialType(irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL);
            bubble->setPosition(vector3df(0.13f, 0.0f, 0.3f));
        }
    }
    else if (type == 76 || type == 96)
    {
        ITimelineController* spriteTimeline = nullptr;
        ISceneNode* spriteMesh = nullptr;
        ISceneNode* spriteRoot = nullptr;
        // The call goes one level deep only, because 4113 and 4123 are sprite types and return
        // from the first branch.
        LoadMeshSceneNode(type == 76 ? 4113 : 4123, spriteTimeline, spriteMesh, spriteRoot);
        if (spriteRoot)
        {
            root->addChild(spriteRoot);
            // The parent now holds the sprite, so the reference handed over by the nested call is
            // released.
            spriteRoot->drop();
            if (type == 76)
            {
                spriteRoot->setPosition(vector3df(-0.1f, 0.0f, 0.0f));
                StartSpriteAnim(spriteRoot, 3, false);
            }
            else
                spriteRoot->setPosition(vector3df(-0.1f, 0.0f, 0.75f));
        }
    }

    SetNodeCullMode(root, irr::scene::EAC_OFF);

    if (mesh)
    {
        if (type == 19)
            mesh->setMaterialFlag(irr::video::EMF_BACK_FACE_CULLING, false);
        // Lighting is set either way, not just switched off, so the value from the file does not
        // matter. Only the chosen mesh is affected, and other meshes of the model keep theirs.
        const bool unlit = type == 4 || type == 7 || type == 27 || type == 75;
        mesh->setMaterialFlag(irr::video::EMF_LIGHTING, !unlit);
        const bool alphaRef = type == 46 || type == 51 || type == 67 || type == 70 || type == 83;
        for (irr::u32 i = 0; i < mesh->getMaterialCount(); ++i)
        {
            irr::video::SMaterial& material = mesh->getMaterial(i);
            // Each colour channel becomes 200 of 255, with full alpha, in every material of the
            // mesh.
            material.Ambient = irr::video::SColor(0xffc8c8c8);
            if (alphaRef)
                material.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF;
        }
    }
    return 1;
}
