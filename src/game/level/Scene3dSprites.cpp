// The models of the sprite actors: camera-facing sprite nodes.

#include "Scene3d.h"

#include <cstdio>

#include "Scene3dInternal.h"
#include "ASprite.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;

namespace
{
//! A new sprite node of sprite bank index, loading the bank first; null
//! when the bank cannot be had (said once per bank: reported gets it).
CSpriteSceneNode* NewSpriteNode(int index, float scale, bool zWrite, std::set<int>& reported)
{
    CMainGame* game = getGame();
    game->LoadSprite(index);
    ASprite* sprite = game->m_pSprites ? game->m_pSprites[index] : nullptr;
    if (!sprite)
    {
        if (reported.insert(index).second)
            std::fprintf(stderr, "Scene3d: no sprite bank %d\n", index);
        return nullptr;
    }
    return new CSpriteSceneNode(sprite, scale, zWrite);
}

//! A child sprite node (scale 1, no z-writing) of root at position.
CSpriteSceneNode* AddChildSprite(ISceneNode* root, int index, const vector3df& position, std::set<int>& reported)
{
    CSpriteSceneNode* child = NewSpriteNode(index, 1.0f, false, reported);
    if (!child)
        return nullptr;
    child->setPosition(position);
    root->addChild(child);
    child->drop();
    return child;
}
} // namespace

void Scene3d::LoadSpriteSceneNode(int type, ISceneNode*& mesh, ISceneNode*& root)
{
    mesh = nullptr;
    root = nullptr;
    const float scale = type == 4096 ? 0.6f : (type == 4112 ? 1.4f : 1.0f);
    CSpriteSceneNode* node = NewSpriteNode(k_spr_idx[type - SPRITE_TYPE_FIRST], scale, true, m_MissingSpriteBanks);
    if (!node)
        return;
    root = mesh = node;
    if (type == 4096 || type == 4097)
    {
        if (CSpriteSceneNode* child = AddChildSprite(node, 32, vector3df(-0.5f, 0.1f, 0.5f), m_MissingSpriteBanks))
            child->StartAnim(0, false);
    }
    else if (type >= 4102 && type <= 4108)
    {
        if (CSpriteSceneNode* child = AddChildSprite(node, 25, vector3df(0.0f, -0.1f, 0.0f), m_MissingSpriteBanks))
            child->setMaterialType(irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    }
    // The material is the sprite's own: every node of the sprite loses it.
    if (type == 4099 || type == 4117)
        node->setMaterialFlag(irr::video::EMF_ZBUFFER, false);
}

void StartSpriteAnim(ISceneNode* node, int n, bool loop)
{
    if (node && node->getType() == irr::scene::ESNT_BILLBOARD)
        {
        if (CSpriteSceneNode* sprite = dynamic_cast<CSpriteSceneNode*>(node))
            sprite->StartAnim(n, loop);
    }
}
