// The effect pools built into a bench scene: the nodes each slot gets, read
// back from the engine's nodes; the level-dependent slots; building and
// clearing them over and over; and one slot drawn through the real driver.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CParticleSystemSceneNode.h"
#include "CSpriteSceneNode.h"
#include "HeadlessGL.h"
#include "IAttributes.h"
#include "IBillboardSceneNode.h"
#include "ICameraSceneNode.h"
#include "IFileSystem.h"
#include "IParticleBoxEmitter.h"
#include "IParticleSizeAffector.h"
#include "ISceneManager.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "ImageFiles.h"
#include "IrrlichtDevice.h"
#include "LevelContext.h"
#include "Scene3d.h"
#include "SpecialFXManager.h"
#include "SpriteBankWriter.h"

using irr::core::vector3df;
using velmora::testing::LevelContext;

namespace
{

//! Every picture the pools name; each is written as a small file so that
//! the nodes' textures can be read back by name.
const char* const k_textures[] = {
    "SFX_mirage.tga", "SFX_powerup.tga", "SFX_cross.tga", "SFX_hunter.tga", "SFX_bigStar.tga", "SFX_star.tga",
    "SFX_cross2.tga", "SFX_attack2.tga", "SFX_attackMirage.tga", "SFX_glow.tga", "SFX_reJumpStar.tga",
    "SFX_platformStar.tga", "SFX_platformSmallStar.tga", "SFX_fireBall.tga", "SFX_boxSmog.tga",
    "SFX_boxPiece.tga", "SFX_bonusBall.tga", "SFX_bubble.tga", "SFX_ink.tga", "SFX_bubble_water.tga",
    "SFX_honeySplash.tga", "SFX_piece.tga", "SFX_attackstone1.tga", "SFX_attackstone2.tga", "SFX_snow1.tga",
    "SFX_snow2.tga", "SFX_starLogo.tga", "SFX_starLogo2.tga", "SFX_snowball.tga", "SFX_attack.tga",
    "SFX_fireBallBomb.tga", "SFX_airflow.tga", "SFX_bighalo_2d.tga", "SFX_light_2d.tga", "SFX_lighttouched.tga",
    "SFX_hole.tga", "SFX_attackMirage_flip.tga", "word_aaaah.tga", "word_ah.tga", "word_boing.tga",
    "word_boom.tga", "word_clunk.tga", "word_tink.tga", "word_ugh.tga", "word_yeah.tga", "word_zazing.tga",
    "SFX_fire1.tga", "SFX_fire2.tga", "SFX_fire3.tga", "SFX_fire4.tga", "SFX_fire5.tga", "SFX_fire6.tga",
    "SFX_honey1.tga", "SFX_honey2.tga", "SFX_honey3.tga", "SFX_honey4.tga", "SFX_honey5.tga", "SFX_honey6.tga"};

//! A bench level of that index whose folder holds the pools' pictures
//! (white) and a sprite library in which every bank has one animation.
struct PoolBench
{
    explicit PoolBench(int level, bool gl = false) : bench(options(level, gl))
    {
        if (!bench.ok())
            return;
        const formats::Bytes white = formats::writeTga32(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
        for (const char* name : k_textures)
            written = formats::saveBytes(bench.folder() + "/" + name, white) && written;
        formats::SpriteBank bank;
        bank.modules = {{0, 0, 4, 4}};
        formats::SpriteAFrame frame;
        frame.frame = static_cast<uint8_t>(bank.addFrame({formats::SpriteFModule()}));
        bank.addAnim({frame});
        written = formats::writeSpriteLibrary(bench.folder() + "/spriteslib.bar",
                                              std::vector<formats::Bytes>(SPRITE_TABLE_SIZE,
                                                                          formats::buildSpriteBank(bank))) &&
                  written;
    }

    static LevelContext::Options options(int level, bool gl)
    {
        LevelContext::Options o;
        o.level = level;
        o.gl = gl;
        return o;
    }

    bool ok() const { return bench.ok() && written; }
    SpecialFXManager& fx() { return bench.effects(); }
    irr::video::IVideoDriver* driver() { return bench.device()->getVideoDriver(); }
    irr::scene::ISceneNode* effectsParent() { return bench.scene().m_pOverlayRoot; }

    LevelContext bench;
    bool written = true;
};

//! One value of an attribute set, short: floats as %g, vectors in
//! brackets, colours in hex, bools as 0/1.
std::string valueAt(const irr::io::IAttributes* a, int i)
{
    char text[96];
    switch (a->getAttributeType(i))
    {
    case irr::io::EAT_FLOAT:
        std::snprintf(text, sizeof(text), "%g", a->getAttributeAsFloat(i));
        break;
    case irr::io::EAT_INT:
        std::snprintf(text, sizeof(text), "%d", a->getAttributeAsInt(i));
        break;
    case irr::io::EAT_BOOL:
        std::snprintf(text, sizeof(text), "%d", a->getAttributeAsBool(i) ? 1 : 0);
        break;
    case irr::io::EAT_COLOR:
        std::snprintf(text, sizeof(text), "%08X", a->getAttributeAsColor(i).color);
        break;
    case irr::io::EAT_VECTOR3D:
    {
        const vector3df v = a->getAttributeAsVector3d(i);
        std::snprintf(text, sizeof(text), "(%g,%g,%g)", v.X, v.Y, v.Z);
        break;
    }
    default:
        return a->getAttributeAsString(i).c_str();
    }
    return text;
}

//! What a particle node carries, from its particle size on: its emitter
//! (kind, shape, direction, rates, colours, life, angle) and each affector
//! in order with its values, as the node writes them out.
std::string describe(irr::IrrlichtDevice* device, irr::scene::IParticleSystemSceneNode* node)
{
    irr::io::IAttributes* a = device->getFileSystem()->createEmptyAttributes();
    node->serializeAttributes(a);
    std::string out;
    bool from = false;
    for (irr::u32 i = 0; i < a->getAttributeCount(); ++i)
    {
        const std::string name = a->getAttributeName(static_cast<irr::s32>(i));
        from = from || name == "ParticleWidth";
        if (!from)
            continue;
        if (name == "Emitter" || name == "Affector")
            out += (out.empty() ? "" : " | ") + valueAt(a, static_cast<irr::s32>(i)) + ":";
        else
            out += " " + valueAt(a, static_cast<irr::s32>(i));
    }
    a->drop();
    return out;
}

//! The node's picture by name, lower case (as the file system keeps it).
std::string textureName(irr::scene::ISceneNode* node)
{
    irr::video::ITexture* t = node->getMaterial(0).TextureLayer[0].Texture;
    std::string name = t ? t->getName().c_str() : "";
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

//! A picture name as textureName gives it.
std::string lower(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

int childCount(irr::scene::ISceneNode* node)
{
    return node ? static_cast<int>(node->getChildren().size()) : -1;
}

// Read back from the nodes Create built in world 1 level 3 (a boss-type
// level): size, emitter and affectors; picture and material.
TEST(EffectPools, SampledParticleSlotsCarryTheirDescriptions)
{
    PoolBench p(7);
    ASSERT_TRUE(p.ok());
    p.fx().Create();

    // Emitter values: direction, min and max rate, min and max colour, min
    // and max life, angle (the box, sphere and cylinder shapes first).
    struct Case
    {
        int slot;
        const char* texture;
        int material;
        const char* nodeValues;
    };
    const Case cases[] = {
        {0, "SFX_mirage.tga", 15,
         " 0.8 0.8 | Point: (0,0,0) 0 0 00FFFFFF 00FFFFFF 1000 1200 0"
         " | Attract: (0,0,0) 0.8 1 1 1 1 | Size: 0.8 0 1000 1000"},
        {1, "SFX_mirage.tga", 15,
         " 0.8 0.8 | Sphere: (0,0,0) 0.15 (0,0,0) 0 0 00FFFFFF 00FFFFFF 800 1200 0"
         " | Attract: (0,0,0) 0.8 1 1 1 1 | Size: 0.8 0.5 1000 1000"},
        {2, "SFX_mirage.tga", 15,
         " 0.8 0.8 | Box: (-0.6,-0.6,-0.15) (0.6,0.6,0.15) (0,0,0) 0 0 00FFFFFF 00FFFFFF 1000 1200 0"
         " | Size: 0.8 0.5 1000 1000"},
        {4, "SFX_cross.tga", 16,
         " 0.5 0.5 | Point: (0,0,0.002) 0 0 00FFFFFF 00FFFFFF 800 900 180"
         " | FadeOut: 00000000 1000 | Spin: 2000 0"},
        {7, "SFX_bigStar.tga", 25,
         " 0.3 0.3 | Point: (0,0,0.0035) 0 0 FFFD5245 FFFD5245 400 600 180"
         " | FadeOut: B2FD5245 800 | Size: 1.6 0 600 600"},
        {18, "SFX_bigStar.tga", 25,
         " 0.3 0.3 | Point: (0,0,0.0035) 0 0 FF00B7EE FF00B7EE 400 600 180"
         " | FadeOut: B200B7EE 800 | Size: 1.6 0 600 600"},
        {19, "SFX_bigStar.tga", 25,
         " 0.3 0.3 | Point: (0,0,0.005) 0 0 FFFD5245 FFFD5245 1000 1000 180"
         " | FadeOut: B2FD5245 800 | Size: 0.8 0 600 600"},
        {30, "SFX_star.tga", 16,
         " 1.5 1.5 | Point: (0,0,0.0024) 0 0 00FEAE02 00FEAE02 400 600 180"
         " | FadeOut: 00000000 800 | Size: 2.25 0 1000 1000"},
        {42, "SFX_glow.tga", 16,
         " 1 1 | Box: (-0.6,-0.6,-0.15) (0.6,0.6,0.15) (0,0,0) 0 0 002362FF 002362FF 700 800 0"
         " | FadeOut: 00000000 700"},
        {44, "SFX_platformStar.tga", 16,
         " 0.8 0.8 | Cylinder: (0,0,0) (0,0,1) 2 0.2 1 (0,0,0) 0 0 008800FF 000090FF 700 800 0"
         " | Size: 0.6 0.5 800 800"},
        {73, "SFX_platformSmallStar.tga", 16,
         " 0.5 0.5 | Box: (-0.2,-0.2,-0.1) (0.2,0.2,0.1) (0,0,0) 0 0 009FD5FF 00EBFAFF 1000 1000 0"
         " | Gravity: (0,0,-0.02) 10000 | Size: 0.5 0 500 500 | Spin: 500 0"},
        {81, "SFX_ink.tga", 14,
         " 0.3 0.3 | Point: (0,0,0.005) 0 0 00000000 00000000 500 500 60"
         " | Gravity: (0,0,-0.005) 1000 | Size: 0.4 0 50 450"},
        {104, "SFX_fireBall.tga", 16,
         " 1 1 | Sphere: (0,0,0) 0.07 (0,0,0.001) 0 0 00FF320A 00FF320A 200 200 180"
         " | Size: 0.7 0.5 0 200 | Spin: 500 0"},
    };
    irr::IrrlichtDevice* device = p.bench.device();
    for (const Case& c : cases)
    {
        irr::scene::IParticleSystemSceneNode* node = p.fx().getParticle(c.slot)->node;
        ASSERT_NE(node, nullptr) << c.slot;
        EXPECT_EQ(describe(device, node), c.nodeValues) << "slot " << c.slot;
        EXPECT_EQ(textureName(node), lower(c.texture)) << "slot " << c.slot;
        EXPECT_EQ(node->getMaterial(0).MaterialType, c.material) << "slot " << c.slot;
    }
    // Slot 104 is made as the player's fire balls.
    EXPECT_EQ(describe(device, p.fx().getParticle(104)->node), describe(device, p.fx().getParticle(47)->node));

    // Every particle node: idle, silent, unlit, visible under the effects
    // parent, half transparent exactly where it fades out.
    for (int i = 0; i < SFX_PARTICLE_COUNT; ++i)
    {
        irr::scene::IParticleSystemSceneNode* node = p.fx().getParticle(i)->node;
        ASSERT_NE(node, nullptr) << i;
        EXPECT_EQ(p.fx().getParticle(i)->timer, SFX_TIMER_IDLE);
        ASSERT_NE(node->getEmitter(), nullptr) << i;
        EXPECT_EQ(node->getEmitter()->getMinParticlesPerSecond(), 0u) << i;
        EXPECT_EQ(node->getEmitter()->getMaxParticlesPerSecond(), 0u) << i;
        EXPECT_FALSE(node->getMaterial(0).Lighting) << i;
        EXPECT_TRUE(node->isVisible()) << i;
        EXPECT_EQ(node->getParent(), p.effectsParent()) << i;
        EXPECT_EQ(node->getPosition(), vector3df(0, 0, 0)) << i;
        const std::string values = describe(device, node);
        EXPECT_EQ(values.find("Rotate"), std::string::npos) << i;
        const float transparency =
            static_cast<irr::scene::CParticleSystemSceneNode*>(node)->getTransparency();
        EXPECT_EQ(transparency, values.find("FadeOut") != std::string::npos ? 0.5f : 1.0f) << i;
    }

    // The get-gem size affectors are remembered.
    for (int k = 0; k < 5; ++k)
    {
        irr::scene::IParticleAffector* size = p.fx().m_getGemSizeAffectors[k];
        ASSERT_NE(size, nullptr) << k;
        EXPECT_EQ(size->getType(), irr::scene::EPAT_SIZE);
        EXPECT_FLOAT_EQ(static_cast<irr::scene::IParticleSizeAffector*>(size)->getTargetSize(), 2.25f);
    }
    // The box emitter can be reshaped by its callers (the hit flash).
    auto* box = dynamic_cast<irr::scene::IParticleBoxEmitter*>(p.fx().getParticle(PARTICLE_HIT)->node->getEmitter());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBox().MaxEdge, vector3df(0.9f, 0.9f, 0.4f));
}

// Billboards and sprites: hidden under the effects parent, with their
// sizes, colours, pictures and materials; the composites hold their nodes.
TEST(EffectPools, BillboardsSpritesAndComposites)
{
    PoolBench p(0);
    ASSERT_TRUE(p.ok());
    SpecialFXManager& fx = p.fx();
    fx.Create();

    struct Case
    {
        int slot;
        float size;
        irr::u32 colour;
        const char* texture;
        int material;
    };
    const Case cases[] = {
        {0, 3.0f, 0xFFFFFFFF, "SFX_attack.tga", 14},        {1, 2.0f, 0x00FFFFFF, "SFX_fireBallBomb.tga", 16},
        {2, 3.0f, 0x00FFFFFF, "word_aaaah.tga", 14},        {3, 1.5f, 0xFFFEFF14, "SFX_bonusBall.tga", 14},
        {4, 0.5f, 0x00FFFFFF, "SFX_honey1.tga", 14},        {19, 2.0f, 0x00FFFFFF, "SFX_fire1.tga", 14},
        {20, 0.8f, 0x00FFFFFF, "SFX_airflow.tga", 14},      {23, 2.8f, 0x00FFFFFF, "SFX_bighalo_2d.tga", 25},
        {24, 2.8f, 0x00FFFFFF, "SFX_light_2d.tga", 25},     {29, 2.8f, 0x00FFFFFF, "SFX_bighalo_2d.tga", 25},
        {31, 2.8f, 0x00FFFFFF, "SFX_light_2d.tga", 25},     {32, 2.8f, 0x00FFFFFF, "SFX_lighttouched.tga", 25},
    };
    for (const Case& c : cases)
    {
        irr::scene::IBillboardSceneNode* node = fx.getBillboard(c.slot)->node;
        ASSERT_NE(node, nullptr) << c.slot;
        EXPECT_EQ(node->getSize().Width, c.size) << c.slot;
        EXPECT_EQ(node->getSize().Height, c.size) << c.slot;
        irr::video::SColor top, bottom;
        node->getColor(top, bottom);
        EXPECT_EQ(top.color, c.colour) << c.slot;
        EXPECT_EQ(bottom.color, c.colour) << c.slot;
        EXPECT_EQ(textureName(node), lower(c.texture)) << c.slot;
        EXPECT_EQ(node->getMaterial(0).MaterialType, c.material) << c.slot;
    }
    for (int i = 0; i < SFX_BILLBOARD_COUNT; ++i)
    {
        irr::scene::IBillboardSceneNode* node = fx.getBillboard(i)->node;
        ASSERT_NE(node, nullptr) << i;
        EXPECT_FALSE(node->isVisible()) << i;
        EXPECT_FALSE(node->getMaterial(0).Lighting) << i;
        EXPECT_EQ(node->getParent(), p.effectsParent()) << i;
        EXPECT_EQ(fx.getBillboard(i)->timer, SFX_TIMER_IDLE) << i;
    }
    ASSERT_NE(getGame()->m_pSprites, nullptr);
    for (int i = 0; i < SFX_SPRITE3D_COUNT; ++i)
    {
        CSpriteSceneNode* node = fx.getSprite3d(i)->node;
        ASSERT_NE(node, nullptr) << i;
        EXPECT_FALSE(node->isVisible()) << i;
        EXPECT_FALSE(fx.getSprite3d(i)->keepVisible) << i;
        EXPECT_EQ(node->getParent(), p.effectsParent()) << i;
        ASSERT_NE(getGame()->m_pSprites[i < 16 ? 58 : 41], nullptr);
        EXPECT_EQ(node->getInstance()->m_pSprite, getGame()->m_pSprites[i < 16 ? 58 : 41]) << i;
    }
    // The hidden hurt actor hangs below the effects parent too.
    ASSERT_NE(fx.m_pHurtActor, nullptr);
    EXPECT_EQ(fx.m_pHurtActor->m_TypeId, SFX_HURT_ACTOR_TYPE);
    ASSERT_NE(fx.m_pHurtActor->m_pNode, nullptr);
    EXPECT_EQ(fx.m_pHurtActor->m_pNode->getParent(), p.effectsParent());
    EXPECT_FALSE(fx.m_pHurtActor->m_pNode->isVisible());
    EXPECT_EQ(childCount(p.effectsParent()), SFX_PARTICLE_COUNT + SFX_BILLBOARD_COUNT + SFX_SPRITE3D_COUNT + 1);

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(fx.m_reverseGravitySFX.m_pNode[k], fx.getBillboard(20 + k)->node);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(fx.m_circleRaySFX[r].m_pNode[k], fx.getBillboard(23 + 3 * r + k)->node);
    }
    EXPECT_EQ(fx.m_bossDieSFX.m_pRingNode, fx.getBillboard(32)->node);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(fx.m_bossDieSFX.m_pBurstNode[k], fx.getParticle(19 + k)->node);
    EXPECT_EQ(fx.m_bossDieSFX.m_pStarNode, fx.getParticle(105)->node);
    EXPECT_EQ(fx.m_bossDieSFX.m_pSnowNode, fx.getParticle(106)->node);

    // Kept and preloaded pictures are in the driver's cache.
    irr::video::IVideoDriver* driver = p.driver();
    for (const char* name : {"SFX_hole.tga", "SFX_attackMirage_flip.tga", "SFX_honey6.tga", "SFX_fire6.tga",
                             "word_zazing.tga"})
        EXPECT_NE(driver->findTexture(name), nullptr) << name;
    EXPECT_EQ(fx.m_wordTextures[8], driver->findTexture("word_zazing.tga"));
    EXPECT_EQ(fx.m_honeyTextures[5], driver->findTexture("SFX_honey6.tga"));
    EXPECT_EQ(fx.m_fireTextures[0], driver->findTexture("SFX_fire1.tga"));

    // The biscuit ring shows its current sprite without moving on.
    SFX_SPRITE3D* biscuit = fx.getBiscuitCrashSFX(false);
    EXPECT_EQ(biscuit, fx.getSprite3d(0));
    EXPECT_TRUE(biscuit->node->isVisible());
    EXPECT_FALSE(fx.getSprite3d(1)->node->isVisible());
    EXPECT_EQ(fx.getBiscuitCrashSFX(true), fx.getSprite3d(1));
    EXPECT_TRUE(fx.getSprite3d(1)->node->isVisible());
    EXPECT_EQ(fx.getAutoTrackCannonBallBombSFX(false), fx.getSprite3d(16));
    EXPECT_TRUE(fx.getSprite3d(16)->node->isVisible());

    // Placing a slot: pulled toward the camera by the view vector.
    p.bench.level().m_Camera.m_vDir = vector3df(0, 2, 0);
    fx.getParticle(PARTICLE_HIT)->setPosition(vector3df(1, 2, 3), 0.5f);
    EXPECT_EQ(fx.getParticle(PARTICLE_HIT)->node->getPosition(), vector3df(1, 1.5f, 3));
    fx.getBillboard(BILLBOARD_SOUND_WORD)->setPosition(vector3df(1, 2, 3), 0.0f);
    EXPECT_EQ(fx.getBillboard(BILLBOARD_SOUND_WORD)->node->getPosition(), vector3df(1, 2, 3));
}

// The boss burst (slots 19-24) and the splash (slot 81) by level.
TEST(EffectPools, LevelDependentSlots)
{
    struct Case
    {
        int level;
        bool boss;
        const char* splash;
        const char* splashValues;
    };
    const char* honey = " 0.3 0.3 | Point: (0,0,0.0036) 0 0 00FFF04C 00FFF04C 500 500 60"
                        " | Gravity: (0,0,-0.005) 1000 | Size: 0.3 0 50 450";
    const char* water = " 0.3 0.3 | Point: (0,0,0.004) 0 0 FFFFFFFF FFFFFFFF 500 500 60"
                        " | Gravity: (0,0,-0.005) 1000 | Size: 0.3 0 50 450";
    const Case cases[] = {
        {0, false, "SFX_honeySplash.tga", honey}, {3, true, "SFX_honeySplash.tga", honey},
        {4, false, "SFX_bubble_water.tga", water}, {6, false, "SFX_bubble_water.tga", water},
        {11, true, "SFX_honeySplash.tga", honey}, {21, false, "SFX_bubble_water.tga", water},
        {22, false, "SFX_honeySplash.tga", honey}, {25, true, "SFX_honeySplash.tga", honey},
    };
    for (const Case& c : cases)
    {
        PoolBench p(c.level);
        ASSERT_TRUE(p.ok());
        p.fx().Create();
        irr::IrrlichtDevice* device = p.bench.device();
        irr::scene::IParticleSystemSceneNode* splash = p.fx().getParticle(PARTICLE_SPLASH)->node;
        EXPECT_EQ(textureName(splash), lower(c.splash)) << "level " << c.level;
        EXPECT_EQ(describe(device, splash), c.splashValues) << "level " << c.level;
        for (int slot : {18, 19, 24})
        {
            irr::scene::IParticleEmitter* e = p.fx().getParticle(slot)->node->getEmitter();
            const bool burst = c.boss && slot >= 19;
            EXPECT_FLOAT_EQ(e->getDirection().Z, burst ? 0.005f : 0.0035f) << c.level << " " << slot;
            EXPECT_EQ(e->getMinLifeTime(), burst ? 1000u : 400u) << c.level << " " << slot;
            EXPECT_EQ(e->getMaxLifeTime(), burst ? 1000u : 600u) << c.level << " " << slot;
            const std::string values = describe(device, p.fx().getParticle(slot)->node);
            EXPECT_NE(values.find(burst ? "Size: 0.8 0 600 600" : "Size: 1.6 0 600 600"), std::string::npos)
                << c.level << " " << slot << values;
        }
    }
}

// Create twice without Clear, Clear, Create, Clear: each Create leaves one
// set of nodes, each Clear none; the slots, the composites and the kept
// pictures are let go; the iris texture stays; the rings go on.
TEST(EffectPools, CreateAndClearOverAndOver)
{
    PoolBench p(7);
    ASSERT_TRUE(p.ok());
    SpecialFXManager& fx = p.fx();
    irr::video::IVideoDriver* driver = p.driver();
    const int perScene = SFX_PARTICLE_COUNT + SFX_BILLBOARD_COUNT + SFX_SPRITE3D_COUNT + 1;
    fx.m_pBlackTexture = driver->addTexture(irr::core::dimension2d<irr::s32>(16, 16), "resultBackGround");
    ASSERT_NE(fx.m_pBlackTexture, nullptr);

    fx.Create();
    EXPECT_EQ(childCount(p.effectsParent()), perScene);
    EXPECT_EQ(fx.getGemAppearSFX(true), fx.getParticle(26));
    fx.getParticle(3)->timer = 1234;
    fx.m_impactRequest = -2;
    fx.Create();
    EXPECT_EQ(childCount(p.effectsParent()), perScene) << "the first scene's nodes are left behind";
    EXPECT_EQ(fx.getParticle(3)->timer, SFX_TIMER_IDLE);
    EXPECT_EQ(fx.m_impactRequest, -1);
    EXPECT_EQ(fx.getGemAppearSFX(true), fx.getParticle(27)) << "rings go on through Create";

    // The title's star slots leave the scene early; Clear must not touch them.
    for (int slot : {102, 103})
    {
        fx.ClearParticle(fx.getParticle(slot)->node);
        EXPECT_EQ(fx.getParticle(slot)->node, nullptr);
    }
    EXPECT_EQ(childCount(p.effectsParent()), perScene - 2);

    auto expectCleared = [&](const char* when) {
        EXPECT_EQ(childCount(p.effectsParent()), 0) << when;
        for (const SFX_PARTICLE& s : fx.m_particles)
            EXPECT_EQ(s.node, nullptr) << when;
        for (const SFX_BILLBOARD& s : fx.m_billboards)
            EXPECT_EQ(s.node, nullptr) << when;
        for (const SFX_SPRITE3D& s : fx.m_sprites)
            EXPECT_EQ(s.node, nullptr) << when;
        EXPECT_EQ(fx.m_pHurtActor, nullptr) << when;
        for (const char* name : {"word_aaaah.tga", "word_zazing.tga", "SFX_fire1.tga", "SFX_fire6.tga",
                                 "SFX_honey1.tga", "SFX_honey6.tga"})
            EXPECT_EQ(driver->findTexture(name), nullptr) << when << " " << name;
        EXPECT_EQ(fx.m_wordTextures[0], nullptr) << when;
        EXPECT_EQ(driver->findTexture("resultBackGround"), fx.m_pBlackTexture) << when;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(fx.m_reverseGravitySFX.m_pNode[k], nullptr) << when;
            EXPECT_EQ(fx.m_circleRaySFX[k].m_pNode[0], nullptr) << when;
        }
        EXPECT_EQ(fx.m_bossDieSFX.m_pRingNode, nullptr) << when;
        EXPECT_EQ(fx.m_bossDieSFX.m_pBurstNode[0], nullptr) << when;
        EXPECT_EQ(fx.m_getGemSizeAffectors[0], nullptr) << when;
        // The player's re-initialisation may switch the airflow before the
        // next scene: nothing is reached.
        fx.m_reverseGravitySFX.Active(true);
        fx.m_reverseGravitySFX.Active(false);
        fx.getCircleRaySFX(true)->Active(true, true, 1, 1.0f);
        EXPECT_EQ(fx.getBiscuitCrashSFX(true)->node, nullptr) << when;
    };
    fx.Clear();
    expectCleared("first Clear");
    fx.Create();
    EXPECT_EQ(childCount(p.effectsParent()), perScene);
    EXPECT_NE(fx.getParticle(PARTICLE_STAR_LOGO)->node, nullptr);
    EXPECT_NE(driver->findTexture("word_aaaah.tga"), nullptr);
    fx.Clear();
    expectCleared("second Clear");
    fx.Clear();
    expectCleared("Clear without a scene");
}

// An install folder without the pictures and the sprite library: the nodes
// are made without textures, the hurt actor without a node, and both build
// and clear as usual.
TEST(EffectPools, MissingPicturesAndBanks)
{
    LevelContext::Options options;
    options.level = 2;
    LevelContext bench(options);
    ASSERT_TRUE(bench.ok());
    SpecialFXManager& fx = bench.effects();
    fx.Create();
    ASSERT_NE(fx.getParticle(PARTICLE_GLOW)->node, nullptr);
    EXPECT_EQ(fx.getParticle(PARTICLE_GLOW)->node->getMaterial(0).TextureLayer[0].Texture, nullptr);
    ASSERT_NE(fx.getBillboard(BILLBOARD_SOUND_WORD)->node, nullptr);
    EXPECT_EQ(fx.m_wordTextures[0], nullptr);
    ASSERT_NE(fx.m_pHurtActor, nullptr);
    EXPECT_EQ(fx.m_pHurtActor->m_pNode, nullptr);
    ASSERT_NE(fx.getSprite3d(0)->node, nullptr);
    EXPECT_EQ(fx.getSprite3d(0)->node->getInstance()->m_pSprite, nullptr);
    fx.Create();
    fx.Clear();
    EXPECT_EQ(childCount(bench.scene().m_pOverlayRoot), 0);
    EXPECT_EQ(fx.m_pHurtActor, nullptr);
}

// Without a scene: the trail rings start at the first trail slot and never
// leave their two slots; clearing nothing does nothing.
TEST(EffectPools, TrailRingsAndNothingToClear)
{
    SpecialFXManager fx(nullptr);
    EXPECT_EQ(fx.getArrowSFX(false), &fx.m_particles[45]);
    EXPECT_EQ(fx.getFireBallSFX(false), &fx.m_particles[47]);
    const int arrows[] = {46, 45, 46};
    const int fireBalls[] = {48, 47, 48};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(fx.getArrowSFX(true), &fx.m_particles[arrows[k]]) << k;
        EXPECT_EQ(fx.getFireBallSFX(true), &fx.m_particles[fireBalls[k]]) << k;
    }
    EXPECT_EQ(fx.m_arrowIndex, 1);
    EXPECT_EQ(fx.getArrowSFX(false), &fx.m_particles[46]);

    // Clear and ClearParticle without nodes do nothing.
    irr::scene::IParticleSystemSceneNode* none = nullptr;
    fx.ClearParticle(none);
    fx.Clear();
    EXPECT_EQ(fx.m_pHurtActor, nullptr);
}

// The glow (slot 42) through the GL ES driver: additive blue over black
// where it emits, black elsewhere.
TEST(EffectPools, GlowDrawsAsAnAdditiveTint)
{
    PoolBench p(0, true);
    ASSERT_TRUE(p.ok());
    SpecialFXManager& fx = p.fx();
    fx.Create();
    Scene3d& scene = p.bench.scene();
    irr::scene::ICameraSceneNode* camera = scene.m_Cameras[0];
    ASSERT_NE(camera, nullptr);
    camera->setPosition(vector3df(0, -10, 0));
    camera->setTarget(vector3df(0, 0, 0));
    camera->setUpVector(vector3df(0, 0, 1));
    scene.m_pSceneManager->setActiveCamera(camera);

    irr::scene::IParticleSystemSceneNode* glow = fx.getParticle(PARTICLE_GLOW)->node;
    ASSERT_NE(glow, nullptr);
    fx.getParticle(PARTICLE_GLOW)->setPosition(vector3df(0, 0, 0), 0.0f);
    glow->getEmitter()->setMinParticlesPerSecond(50);
    glow->getEmitter()->setMaxParticlesPerSecond(50);
    p.bench.frames(10, 20);
    ASSERT_GT(glow->getNumberOfParticles(), 0u);

    irr::video::IVideoDriver* driver = p.driver();
    ASSERT_TRUE(driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0)));
    velmora::testing::clearColourBuffer();
    scene.m_pSceneManager->drawAll();
    const velmora::testing::RGBAPixels px = velmora::testing::readPixelsRGBA();
    driver->endScene();

    // The emitter sits at the middle of the 320 x 480 window. The glows
    // there add up: brighter than one glow could be (green above 0x62,
    // blue saturated), red and green still in the tint's proportion.
    const auto centre = px.at(160, 240);
    SCOPED_TRACE(std::to_string(centre[0]) + " " + std::to_string(centre[1]) + " " + std::to_string(centre[2]));
    EXPECT_EQ(centre[2], 255);
    EXPECT_GT(centre[1], 0x62);
    EXPECT_LT(centre[1], 255);
    EXPECT_NEAR(centre[0] / static_cast<double>(centre[1]), 0x23 / static_cast<double>(0x62), 0.05);
    for (const auto& corner : {px.at(5, 5), px.at(314, 5), px.at(5, 474), px.at(314, 474)})
    {
        EXPECT_EQ(corner[0], 0);
        EXPECT_EQ(corner[1], 0);
        EXPECT_EQ(corner[2], 0);
    }
}

} // namespace
