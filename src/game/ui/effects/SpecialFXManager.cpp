/*
 * Keeps fixed pools of particle systems, billboards and sprites and runs them by timers. A caller
 * takes a slot, places it and writes a start request into its timer; the next Update swaps the
 * request for a time stamp, switches the emitter on, and a later Update switches it off once its
 * time is over. Create builds descriptions, makes the nodes from them, frees the descriptions and
 * lends some nodes to the composite effects. Clear takes the nodes out of the scene and nulls the
 * lent pointers. The iris runs beside all this and needs no pools.
 */
#include "SpecialFXManager.h"

#include <cstdio>

#include "ASprite.h"
#include "CDynamicObject.h"
#include "CLevel.h"
#include "CMainGame.h"
#include "CSpriteSceneNode.h"
#include "GameUtils.h"
#include "IBillboardSceneNode.h"
#include "IParticleBoxEmitter.h"
#include "IParticleSizeAffector.h"
#include "IParticleSystemSceneNode.h"
#include "ISceneManager.h"
#include "MenuManager.h"
#include "ActorFlags.h"
#include "IVideoDriver.h"
#include "Scene3d.h"

using irr::core::aabbox3df;
using irr::core::vector3df;
using irr::video::SColor;

namespace
{
//! The sprite banks of the sprite pool: slots 0-15 and 16-20.
const int k_spriteBankBiscuit = 58;
const int k_spriteBankBomb = 41;
// Init compares the slot number with this to choose the bank. The ring in
// getAutoTrackCannonBallBombSFX starts at the same number, so the two have to move together.
const int k_firstBombSprite = 16;

//! Colours of the monster-crash stars, by (slot - 7) mod 6.
const irr::u32 k_monsterCrashColours[6] = {0xFFFD5245, 0xFFEB6100, 0xFFFF66AA,
                                            0xFFFFF100, 0xFF8FC31F, 0xFF00B7EE};
//! Colours of the four cross2 stars, slots 35-38.
const irr::u32 k_cross2Colours[4] = {0xFFFF6901, 0xFF0EE2EA, 0xFFF64483, 0xFFFFD800};
//! Platform boxes by group of six from slot 49: half sides in x and y.
const float k_platformHalf[3] = {0.56f, 0.8f, 1.4f};

//! The next slot of a ring of slots first..last.
int NextInRing(int& counter, int first, int last)
{
    // The second test catches a counter that starts below the ring. With a ring of 25 to 29, a
    // counter of 29 becomes 30 and wraps to 25, and a counter of 0 becomes 1 and is also lifted to
    // 25.
    if (++counter > last || counter < first)
        counter = first;
    return counter;
}

//! The emitter fields every description shares; emission off.
SFX_POINT_EMITTER_DESC Emission(const vector3df& direction, irr::u32 minColour, irr::u32 maxColour,
                                irr::u32 lifeMin, irr::u32 lifeMax, irr::s32 angle)
{
    // The two zeros are the least and the most particles per second. A node built from this stays
    // silent after Create until an update step or a composite effect raises both rates on its
    // emitter.
    return SFX_POINT_EMITTER_DESC{direction, 0, 0, SColor(minColour), SColor(maxColour), lifeMin, lifeMax, angle};
}

//! Fills one particle description, part by part.
class ParticleRow
{
public:
    // The new description is stored in the table slot at once, and the table owns it. The row
    // object is a temporary used for chaining and frees nothing when it ends. Parts that a row
    // does not name stay null, which is how MakeEmitter and Create know to skip them.
    ParticleRow(SFX_PARTICLE_DESC*& slot, float size, const char* texture, int material)
        : Desc(slot = new SFX_PARTICLE_DESC())
    {
        Desc->width = Desc->height = size;
        // A name longer than the field is cut and still ends with a zero.
        std::snprintf(Desc->texture, sizeof(Desc->texture), "%s", texture);
        Desc->materialType = material;
    }

    ParticleRow& point(const SFX_POINT_EMITTER_DESC& e)
    {
        // Copies the caller's values, so a temporary from Emission may be passed. A part is meant
        // to be set once per row, since the pointer is simply overwritten.
        Desc->point = new SFX_POINT_EMITTER_DESC(e);
        return *this;
    }
    ParticleRow& box(const aabbox3df& b, const SFX_POINT_EMITTER_DESC& e)
    {
        Desc->box = new SFX_BOX_EMITTER_DESC{b, e};
        return *this;
    }
    ParticleRow& sphere(float radius, const SFX_POINT_EMITTER_DESC& e)
    {
        Desc->sphere = new SFX_SPHERE_EMITTER_DESC{vector3df(0, 0, 0), radius, e};
        return *this;
    }
    ParticleRow& cylinder(float radius, const vector3df& normal, float length, bool outline,
                          const SFX_POINT_EMITTER_DESC& e)
    {
        Desc->cylinder = new SFX_CYLINDER_EMITTER_DESC{vector3df(0, 0, 0), radius, normal, length, outline, e};
        return *this;
    }
    ParticleRow& attraction(const vector3df& p, float speed, bool attract)
    {
        Desc->attraction = new SFX_ATTRACTION_DESC{p, speed, attract, true, true, true};
        return *this;
    }
    ParticleRow& fadeOut(irr::u32 colour, irr::u32 time)
    {
        Desc->fadeOut = new SFX_FADE_OUT_DESC{SColor(colour), time};
        return *this;
    }
    ParticleRow& gravity(const vector3df& g, irr::u32 time)
    {
        Desc->gravity = new SFX_GRAVITY_DESC{g, time};
        return *this;
    }
    ParticleRow& size(float target, float variation, irr::u32 grow, irr::u32 fade)
    {
        Desc->size = new SFX_SIZE_DESC{target, variation, grow, fade};
        return *this;
    }
    ParticleRow& spin(irr::u32 time, float variation)
    {
        Desc->spin = new SFX_SPIN_DESC{time, variation};
        return *this;
    }

private:
    SFX_PARTICLE_DESC* Desc;
};

aabbox3df Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return aabbox3df(x0, y0, z0, x1, y1, z1);
}

void DeleteParticleDesc(SFX_PARTICLE_DESC* d)
{
    // An empty entry is allowed, so a partly filled table can be freed. The description owns its
    // parts, and deleting a part that was not set does nothing.
    if (!d)
        return;
    delete d->point;
    delete d->box;
    delete d->sphere;
    delete d->cylinder;
    delete d->attraction;
    delete d->fadeOut;
    delete d->gravity;
    delete d->rotation;
    delete d->size;
    delete d->spin;
    delete d;
}

//! The emitter of a description: the first present of point, box, sphere
//! and cylinder; null for none.
irr::scene::IParticleEmitter* MakeEmitter(irr::scene::IParticleSystemSceneNode* node, const SFX_PARTICLE_DESC& d)
{
    // The caller receives the creation reference of the new emitter and has to drop it after
    // setEmitter has taken its own.
    if (const SFX_POINT_EMITTER_DESC* e = d.point)
        return node->createPointEmitter(e->direction, e->minParticlesPerSecond, e->maxParticlesPerSecond,
                                        e->minStartColor, e->maxStartColor, e->lifeTimeMin, e->lifeTimeMax,
                                        e->maxAngleDegrees);
    if (const SFX_BOX_EMITTER_DESC* b = d.box)
    {
        const SFX_POINT_EMITTER_DESC& e = b->emitter;
        return node->createBoxEmitter(b->box, e.direction, e.minParticlesPerSecond, e.maxParticlesPerSecond,
                                      e.minStartColor, e.maxStartColor, e.lifeTimeMin, e.lifeTimeMax,
                                      e.maxAngleDegrees);
    }
    if (const SFX_SPHERE_EMITTER_DESC* s = d.sphere)
    {
        const SFX_POINT_EMITTER_DESC& e = s->emitter;
        return node->createSphereEmitter(s->center, s->radius, e.direction, e.minParticlesPerSecond,
                                         e.maxParticlesPerSecond, e.minStartColor, e.maxStartColor, e.lifeTimeMin,
                                         e.lifeTimeMax, e.maxAngleDegrees);
    }
    if (const SFX_CYLINDER_EMITTER_DESC* c = d.cylinder)
    {
        const SFX_POINT_EMITTER_DESC& e = c->emitter;
        return node->createCylinderEmitter(c->center, c->radius, c->normal, c->length, c->outlineOnly, e.direction,
                                           e.minParticlesPerSecond, e.maxParticlesPerSecond, e.minStartColor,
                                           e.maxStartColor, e.lifeTimeMin, e.lifeTimeMax, e.maxAngleDegrees);
    }
    return nullptr;
}

//! Adds a new affector to the node and gives back the local reference.
void Attach(irr::scene::IParticleSystemSceneNode* node, irr::scene::IParticleAffector* affector)
{
    // After the drop the node holds the affector alone. A pointer kept elsewhere, as
    // m_getGemSizeAffectors does, is therefore valid just as long as the node is.
    if (!affector)
        return;
    node->addAffector(affector);
    affector->drop();
}

//! The driver's texture of that name; null without a driver or a name.
irr::video::ITexture* TextureOf(irr::video::IVideoDriver* driver, const char* name)
{
    // Checks for an empty name as well, so a description without a texture does not send the
    // driver looking for a file.
    return driver && name && name[0] ? driver->getTexture(name) : nullptr;
}

template <int N> void LoadKept(irr::video::IVideoDriver* driver, irr::video::ITexture* (&textures)[N], const char* format)
{
    // File numbers count from 1 while the array counts from 0: entry 0 of the fire textures is
    // SFX_fire1.tga. A texture that is already held is kept, and one that failed to load is tried
    // again on the next Create.
    for (int i = 0; i < N; ++i)
    {
        if (textures[i])
            continue;
        char name[64];
        std::snprintf(name, sizeof(name), format, i + 1);
        textures[i] = TextureOf(driver, name);
    }
}

template <int N> void DropKept(irr::video::IVideoDriver* driver, irr::video::ITexture* (&textures)[N])
{
    // The entry is nulled even without a driver, so that LoadKept loads it afresh next time
    // instead of keeping a stale pointer.
    for (irr::video::ITexture*& t : textures)
    {
        if (t && driver)
            driver->removeTexture(t);
        t = nullptr;
    }
}

//! Out of the scene and forgotten; the manager's reference goes too.
void DeleteSprite(CSpriteSceneNode*& node)
{
    if (!node)
        return;
    // Leaving the scene gives back the parent's reference, and the drop after it gives back the
    // manager's. The other way round, the node could be gone before it is asked to leave. A sprite
    // made without an overlay root has no parent to leave.
    if (node->getParent())
        node->remove();
    node->drop();
    node = nullptr;
}

// The order is the index into m_wordTextures, so reordering the names changes which word an index
// shows.
const char* const k_wordTextureNames[SFX_WORD_TEXTURE_COUNT] = {
    "word_aaaah.tga", "word_ah.tga",   "word_boing.tga", "word_boom.tga",  "word_clunk.tga",
    "word_tink.tga",  "word_ugh.tga",  "word_yeah.tga",  "word_zazing.tga"};
} // namespace

// Shifts a point against the view direction so that an effect is drawn in front of the object it
// belongs to. With a view of (0, 1, 0) and d = 0.3, the point (2, 5, 1) becomes (2, 4.7, 1).
// Without a level, or with a view vector of length 0, the point comes back unchanged.
vector3df MoveToCamera(const vector3df& p, float d)
{
    const CLevel* level = getGame()->m_pLevel;
    if (!level)
        return p;
    vector3df view = level->m_Camera.m_vDir;
    if (view.getLength() == 0.0f)
        return p;
    view.normalize();
    return p - view * d;
}

// A pull of 0 places the node exactly at p and does not look at the camera. An empty slot ignores
// the call.
void SFX_PARTICLE::setPosition(vector3df p, float pull)
{
    if (node)
        node->setPosition(pull != 0.0f ? MoveToCamera(p, pull) : p);
}

void SFX_BILLBOARD::setPosition(vector3df p, float pull)
{
    if (node)
        node->setPosition(pull != 0.0f ? MoveToCamera(p, pull) : p);
}

// Creates no nodes; that is left to Create. Until then the first particle slot has a null node,
// which Update takes as the sign that there are no pools.
SpecialFXManager::SpecialFXManager(CLevel* level) : m_pLevel(level)
{
    for (SFX_PARTICLE& p : m_particles)
        p = {nullptr, SFX_TIMER_IDLE};
    for (SFX_BILLBOARD& b : m_billboards)
        b = {nullptr, SFX_TIMER_IDLE};
    for (SFX_SPRITE3D& s : m_sprites)
        s = {nullptr, false};
}

// Gives back what the manager holds itself: the sprites, the hurt actor, leftover descriptions and
// the iris texture. Particle systems and billboards were added through the scene manager, which
// leaves their ownership with the scene graph, so they are not deleted here.
SpecialFXManager::~SpecialFXManager()
{
    for (SFX_SPRITE3D& s : m_sprites)
        DeleteSprite(s.node);
    delete m_pHurtActor;
    m_pHurtActor = nullptr;
    FreeDescs();
    ReleaseIrisTexture();
}

void SpecialFXManager::Init()
{
    CMainGame* game = getGame();
    // The empty parentheses null all entries, so FreeDescs can walk a table that is only partly
    // filled.
    m_particleDescs = new SFX_PARTICLE_DESC*[SFX_PARTICLE_COUNT]();
    m_billboardDescs = new SFX_BILLBOARD_DESC*[SFX_BILLBOARD_COUNT]();
    m_sprite3dDescs = new SFX_SPRITE3D_DESC*[SFX_SPRITE3D_COUNT]();

    InitParticleDescs();

    struct BillboardRow
    {
        int first, last;
        float size;
        irr::u32 colour;
        const char* texture;
        int material;
    };
    // Inclusive slot ranges. Together they run from 0 to 32 without a gap, which matters because
    // Create dereferences the description of each billboard slot without testing it.
    const BillboardRow billboards[] = {
        {0, 0, 3.0f, 0xFFFFFFFF, "SFX_attack.tga", 14},
        {1, 1, 2.0f, 0x00FFFFFF, "SFX_fireBallBomb.tga", 16},
        {2, 2, 3.0f, 0x00FFFFFF, "word_aaaah.tga", 14},
        {3, 3, 1.5f, 0xFFFEFF14, "SFX_bonusBall.tga", 14},
        {4, 4, 0.5f, 0x00FFFFFF, "SFX_honey1.tga", 14},
        {5, 19, 2.0f, 0x00FFFFFF, "SFX_fire1.tga", 14},
        {20, 22, 0.8f, 0x00FFFFFF, "SFX_airflow.tga", 14},
        {23, 31, 2.8f, 0x00FFFFFF, "SFX_light_2d.tga", 25},
        {32, 32, 2.8f, 0x00FFFFFF, "SFX_lighttouched.tga", 25},
    };
    // The rings from slot 23 on come in threes: 23 to 25, 26 to 28 and 29 to 31. The remainder
    // test therefore gives slots 23, 26 and 29 the halo texture and leaves the other six with the
    // one in their row.
    for (const BillboardRow& row : billboards)
        for (int i = row.first; i <= row.last; ++i)
        {
            SFX_BILLBOARD_DESC* d = new SFX_BILLBOARD_DESC();
            d->width = d->height = row.size;
            d->color = SColor(row.colour);
            // The first ring of each halo triple is the big halo.
            const char* texture = i >= 23 && i <= 31 && (i - 23) % 3 == 0 ? "SFX_bighalo_2d.tga" : row.texture;
            std::snprintf(d->texture, sizeof(d->texture), "%s", texture);
            d->materialType = row.material;
            m_billboardDescs[i] = d;
        }

    // Both banks are loaded before the loop, because each description copies the bank's sprite
    // pointer as it stands at that moment.
    game->LoadSprite(k_spriteBankBiscuit);
    game->LoadSprite(k_spriteBankBomb);
    for (int i = 0; i < SFX_SPRITE3D_COUNT; ++i)
    {
        const int bank = i < k_firstBombSprite ? k_spriteBankBiscuit : k_spriteBankBomb;
        // The sprite is borrowed from the game's table; freeing the description does not free it.
        m_sprite3dDescs[i] = new SFX_SPRITE3D_DESC{game->m_pSprites ? game->m_pSprites[bank] : nullptr, false};
    }

    // Made even when there is no scene. Create relies on this: without a scene manager no particle
    // node exists, and the actor is then the remaining sign that an earlier run has to be cleared.
    m_pHurtActor = new CDynamicObject(SFX_HURT_ACTOR_TYPE);
    if (Scene3d* scene = game->m_pScene)
    {
        scene->LoadMeshSceneNode(SFX_HURT_ACTOR_TYPE, m_pHurtActor->m_pTimeline, m_pHurtActor->m_pMeshNode,
                                 m_pHurtActor->m_pNode);
        // The actor keeps the creation reference; its destructor gives it back.
        if (irr::scene::ISceneNode* node = m_pHurtActor->m_pNode)
        {
            if (scene->m_pOverlayRoot)
                scene->m_pOverlayRoot->addChild(node);
            // Hidden until something shows it; Update hides it again when its animation has ended.
            node->setVisible(false);
        }
    }
}

// Writes the particle table, one row per slot. Create reads all SFX_PARTICLE_COUNT entries without
// a null test, so a new slot needs a row here. Times are in milliseconds and directions are units
// per millisecond: up * 0.002 with a life of 800 ms carries a particle about 1.6 units. The last
// emitter number is the spread in degrees, from 0 for straight ahead to 180 for all directions.
void SpecialFXManager::InitParticleDescs()
{
    SFX_PARTICLE_DESC** d = m_particleDescs;
    const vector3df none(0, 0, 0);
    const vector3df up(0, 0, 1);
    const irr::u32 white0 = 0x00FFFFFF;
    const irr::u32 white = 0xFFFFFFFF;

    ParticleRow(d[0], 0.8f, "SFX_mirage.tga", 15)
        .point(Emission(none, white0, white0, 1000, 1200, 0))
        .attraction(none, 0.8f, true)
        .size(0.8f, 0.0f, 1000, 1000);
    ParticleRow(d[1], 0.8f, "SFX_mirage.tga", 15)
        .sphere(0.15f, Emission(none, white0, white0, 800, 1200, 0))
        .attraction(none, 0.8f, true)
        .size(0.8f, 0.5f, 1000, 1000);
    ParticleRow(d[2], 0.8f, "SFX_mirage.tga", 15)
        .box(Box(-0.6f, -0.6f, -0.15f, 0.6f, 0.6f, 0.15f), Emission(none, white0, white0, 1000, 1200, 0))
        .size(0.8f, 0.5f, 1000, 1000);
    ParticleRow(d[3], 1.5f, "SFX_powerup.tga", 15)
        .box(Box(-0.6f, -0.6f, -0.6f, 0.6f, 0.6f, 0.6f), Emission(up * 0.001f, white0, white0, 1000, 1200, 30))
        .size(1.5f, 1.5f, 1000, 1000);
    ParticleRow(d[4], 0.5f, "SFX_cross.tga", 16)
        .point(Emission(up * 0.002f, white0, white0, 800, 900, 180))
        .fadeOut(0x00000000, 1000)
        .spin(2000, 0.0f);
    ParticleRow(d[5], 0.3f, "SFX_cross.tga", 16)
        .box(Box(-0.45f, -0.45f, -0.6f, 0.45f, 0.45f, 0.6f), Emission(none, white0, white0, 600, 600, 0))
        .size(0.37f, 0.0f, 300, 300);
    ParticleRow(d[6], 0.6f, "SFX_hunter.tga", 15)
        .box(Box(-0.9f, -0.9f, -0.4f, 0.9f, 0.9f, 0.4f), Emission(none, white0, white0, 1000, 1200, 0))
        .size(1.2f, 0.5f, 1000, 1000);

    // The third monster-crash group is the boss effect's burst: slower and
    // longer in a boss-type level.
    const bool boss = IsBossTypeLevel();
    // Three groups of six, starting at 7, 13 and 19, with the same six colours in each: slot 19
    // repeats the colour of slot 7. A boss burst particle flies 0.005 x 1000 = 5 units, an
    // ordinary one at most 0.0035 x 600 = 2.1. The fade keeps the colour and lowers the alpha, so
    // 0xFFFD5245 goes towards 0xB2FD5245.
    for (int i = 7; i <= 24; ++i)
    {
        const irr::u32 colour = k_monsterCrashColours[(i - 7) % 6];
        const bool bossBurst = boss && i >= 19;
        ParticleRow(d[i], 0.3f, "SFX_bigStar.tga", 25)
            .point(bossBurst ? Emission(up * 0.005f, colour, colour, 1000, 1000, 180)
                             : Emission(up * 0.0035f, colour, colour, 400, 600, 180))
            .fadeOut((colour & 0x00FFFFFF) | 0xB2000000, 800)
            .size(bossBurst ? 0.8f : 1.6f, 0.0f, 600, 600);
    }
    for (int i = 25; i <= 29; ++i)
        ParticleRow(d[i], 1.2f, "SFX_cross.tga", 16)
            .point(Emission(up * 0.0015f, white0, white0, 400, 600, 180))
            .fadeOut(0x00000000, 800)
            .size(1.2f, 0.0f, 1000, 1000);
    for (int i = 30; i <= 34; ++i)
        ParticleRow(d[i], 1.5f, "SFX_star.tga", 16)
            .point(Emission(up * 0.0024f, 0x00FEAE02, 0x00FEAE02, 400, 600, 180))
            .fadeOut(0x00000000, 800)
            .size(2.25f, 0.0f, 1000, 1000);
    // The colour table has exactly four entries, so this range cannot grow without it.
    for (int i = 35; i <= 38; ++i)
        ParticleRow(d[i], 1.2f, "SFX_cross2.tga", 25)
            .point(Emission(up * 0.003f, k_cross2Colours[i - 35], k_cross2Colours[i - 35], 700, 800, 180))
            .size(1.2f, 0.5f, 800, 800)
            .spin(2000, 0.0f);
    ParticleRow(d[39], 1.0f, "SFX_attack2.tga", 25)
        .sphere(0.05f, Emission(up * 0.001f, white, white, 300, 300, 180))
        .size(1.0f, 0.5f, 0, 300)
        .spin(500, 0.0f);
    const aabbox3df small = Box(-0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f);
    ParticleRow(d[40], 2.0f, "SFX_attackMirage.tga", 15)
        .box(small, Emission(vector3df(0.001f, 0.001f, 0.001f), white0, white0, 700, 800, 30))
        .size(2.0f, 0.5f, 800, 800);
    ParticleRow(d[41], 0.6f, "SFX_cross.tga", 16)
        .box(small, Emission(up * 0.002f, 0x00FF75C0, 0x00FF75C0, 700, 800, 30))
        .spin(2000, 0.0f);
    ParticleRow(d[42], 1.0f, "SFX_glow.tga", 16)
        .box(Box(-0.6f, -0.6f, -0.15f, 0.6f, 0.6f, 0.15f), Emission(none, 0x002362FF, 0x002362FF, 700, 800, 0))
        .fadeOut(0x00000000, 700);
    ParticleRow(d[43], 0.5f, "SFX_reJumpStar.tga", 16)
        .box(Box(-0.4f, -0.4f, -0.15f, 0.4f, 0.4f, 0.15f), Emission(none, 0x002362FF, 0x002362FF, 600, 700, 0))
        .fadeOut(0x00000000, 600);
    ParticleRow(d[44], 0.8f, "SFX_platformStar.tga", 16)
        .cylinder(2.0f, up, 0.2f, true, Emission(none, 0x008800FF, 0x000090FF, 700, 800, 0))
        .size(0.6f, 0.5f, 800, 800);
    for (int i = 45; i <= 46; ++i)
        ParticleRow(d[i], 0.3f, "SFX_platformSmallStar.tga", 16)
            .box(Box(-0.05f, -0.05f, -0.05f, 0.05f, 0.05f, 0.05f),
                 Emission(up * 0.001f, 0x00FFA71A, 0x00FFA71A, 600, 600, 180))
            .size(0.6f, 0.5f, 100, 500)
            .spin(2000, 0.0f);
    // Slot 104, the menu's fire ball, is made as the player's fire balls.
    for (int i : {47, 48, 104})
        ParticleRow(d[i], 1.0f, "SFX_fireBall.tga", 16)
            .sphere(0.07f, Emission(up * 0.001f, 0x00FF320A, 0x00FF320A, 200, 200, 180))
            .size(0.7f, 0.5f, 0, 200)
            .spin(500, 0.0f);
    // Slots 49 to 54 take the first half side, 55 to 60 the second and 61 to 66 the third. Slots
    // 67 to 72 use one large fixed box instead. Their group number would be 3, past the end of the
    // table, which is why the lookup is guarded by i <= 66.
    for (int i = 49; i <= 72; ++i)
    {
        const float h = i <= 66 ? k_platformHalf[(i - 49) / 6] : 0.0f;
        const aabbox3df box = i <= 66 ? Box(-h, -h, -0.1f, h, h, 0.1f) : Box(-2.6f, -2.6f, -2.1f, 2.6f, 2.6f, 0.1f);
        ParticleRow(d[i], 0.8f, "SFX_platformSmallStar.tga", 16)
            .box(box, Emission(vector3df(0, 0, -0.001f), 0x008800FF, 0x000090FF, 1000, 1000, 20))
            .size(0.8f, 0.5f, 0, 1000)
            .spin(500, 0.0f);
    }
    ParticleRow(d[73], 0.5f, "SFX_platformSmallStar.tga", 16)
        .box(Box(-0.2f, -0.2f, -0.1f, 0.2f, 0.2f, 0.1f), Emission(none, 0x009FD5FF, 0x00EBFAFF, 1000, 1000, 0))
        .gravity(vector3df(0, 0, -0.02f), 10000)
        .size(0.5f, 0.0f, 500, 500)
        .spin(500, 0.0f);
    ParticleRow(d[74], 1.5f, "SFX_boxSmog.tga", 16)
        .box(small, Emission(up * 0.0005f, 0x00DCDCDC, 0x00DCDCDC, 800, 800, 20))
        .fadeOut(0x00000000, 2000)
        .size(1.5f, 0.0f, 200, 600);
    ParticleRow(d[75], 0.5f, "SFX_boxPiece.tga", 16)
        .point(Emission(up * 0.005f, 0x00FFA613, 0x00A09D78, 1000, 1000, 110))
        .gravity(vector3df(0, 0, -0.005f), 1000)
        .size(0.5f, 0.0f, 200, 800)
        .spin(500, 0.0f);
    ParticleRow(d[76], 1.5f, "SFX_bonusBall.tga", 16)
        .point(Emission(up * 0.008f, 0x00E7FF5F, 0x00E7FF5F, 1000, 1000, 50))
        .fadeOut(0x00000000, 1000)
        .gravity(vector3df(0, 0, -0.005f), 1000)
        .size(0.6f, 0.0f, 200, 800);
    ParticleRow(d[77], 1.5f, "SFX_platformSmallStar.tga", 16)
        .point(Emission(up * 0.008f, 0x086F4FFF, 0x086F4FFF, 1000, 1000, 50))
        .fadeOut(0x00000000, 1000)
        .gravity(vector3df(0, 0, -0.005f), 1000)
        .size(0.6f, 0.0f, 200, 800);
    ParticleRow(d[78], 0.3f, "SFX_bubble.tga", 14)
        .point(Emission(up * 0.002f, white, white, 1300, 1300, 10))
        .size(0.3f, 0.0f, 300, 1000);
    // The two slots differ in target size alone, 0.3 against 0.1. Growing for 80 ms and shrinking
    // for 420 ms fills the particle's whole life of 500 ms.
    for (int i = 79; i <= 80; ++i)
        ParticleRow(d[i], 0.3f, "SFX_bubble.tga", 14)
            .box(Box(-0.2f, -0.2f, -0.2f, 0.2f, 0.2f, 0.2f), Emission(up * 0.001f, white, white, 500, 500, 10))
            .size(i == 79 ? 0.3f : 0.1f, 0.0f, 80, 420);

    // The splash by level: ink in the octopus level, water bubbles under
    // water, honey everywhere else.
    const int world = m_pLevel ? m_pLevel->GetCurWorld() : 0;
    // Without a level both numbers are 0, which selects the honey splash.
    const int stage = m_pLevel ? m_pLevel->GetCurLevel() : 0;
    const char* splash = "SFX_honeySplash.tga";
    irr::u32 splashColour = 0x00FFF04C;
    float splashSpeed = 0.0036f;
    float splashSize = 0.3f;
    // Has to be tested before the general case for world 1, which would otherwise give this stage
    // water bubbles too.
    if (world == 1 && stage == 3)
    {
        splash = "SFX_ink.tga";
        splashColour = 0x00000000;
        splashSpeed = 0.005f;
        splashSize = 0.4f;
    }
    else if (world == 1 || (world == 5 && stage == 1))
    {
        splash = "SFX_bubble_water.tga";
        splashColour = 0xFFFFFFFF;
        splashSpeed = 0.004f;
    }
    ParticleRow(d[81], 0.3f, splash, 14)
        .point(Emission(up * splashSpeed, splashColour, splashColour, 500, 500, 60))
        .gravity(vector3df(0, 0, -0.005f), 1000)
        .size(splashSize, 0.0f, 50, 450);

    ParticleRow(d[82], 1.2f, "SFX_boxSmog.tga", 25)
        .point(Emission(up * 0.0005f, white, white, 1000, 1000, 180))
        .fadeOut(0x77FFFFFF, 1000)
        .size(1.2f, 0.0f, 50, 0);
    for (int i = 83; i <= 95; ++i)
        ParticleRow(d[i], 0.8f, "SFX_boxSmog.tga", 25)
            .point(Emission(none, white, white, 600, 600, 3))
            .fadeOut(0x55FFFFFF, 600)
            .size(0.8f, 0.0f, 500, 0);
    ParticleRow(d[96], 1.5f, "SFX_boxSmog.tga", 25)
        .point(Emission(up * 0.0005f, white, white, 1000, 1000, 180))
        .fadeOut(0x44FFFFFF, 1000)
        .size(1.5f, 0.0f, 200, 0);
    ParticleRow(d[97], 1.0f, "SFX_piece.tga", 14)
        .point(Emission(up * 0.0007f, white, white, 1200, 1200, 180))
        .fadeOut(0x00FFFFFF, 1200)
        .size(1.0f, 0.0f, 200, 0);
    // The two slots are set up alike apart from the texture, so running them together mixes two
    // kinds of stone in one spray.
    for (int i = 98; i <= 99; ++i)
        ParticleRow(d[i], 0.4f, i == 98 ? "SFX_attackstone1.tga" : "SFX_attackstone2.tga", 14)
            .box(Box(-0.32f, -0.32f, -0.68f, 0.32f, 0.32f, 0.68f),
                 Emission(vector3df(0.0026f, 0, 0), white, white, 600, 600, 180))
            .gravity(vector3df(0, 0, -0.005f), 1000)
            .spin(1000, 0.0f);
    for (int i = 100; i <= 101; ++i)
        ParticleRow(d[i], 0.25f, i == 100 ? "SFX_snow1.tga" : "SFX_snow2.tga", 14)
            .point(Emission(up * 0.002f, white, white, 600, 600, 50))
            .size(0.25f, 0.0f, 200, 0)
            .spin(800, 0.0f);
    for (int i = 102; i <= 103; ++i)
        ParticleRow(d[i], 0.45f, i == 102 ? "SFX_starLogo.tga" : "SFX_starLogo2.tga", 25)
            .point(Emission(up * 0.003f, white, white, 3000, 3000, 180))
            .size(0.45f, 0.0f, 200, 0)
            .spin(3000, 0.0f);
    ParticleRow(d[105], 1.5f, "SFX_star.tga", 16)
        .point(Emission(up * 0.0036f, 0x00FEAE02, 0x00FEAE02, 400, 600, 180))
        .fadeOut(0x00000000, 800)
        .size(3.75f, 0.0f, 1000, 1000);
    ParticleRow(d[106], 0.3f, "SFX_snowball.tga", 25)
        .point(Emission(up * 0.0035f, white, white, 800, 1000, 180))
        .size(1.0f, 0.0f, 1000, 1000);
}

// Deletes the entries first and the tables after them, then nulls the tables. Create calls it when
// the nodes are made and the destructor calls it again, so a second call has to find nothing to
// do.
void SpecialFXManager::FreeDescs()
{
    if (m_particleDescs)
        for (int i = 0; i < SFX_PARTICLE_COUNT; ++i)
            DeleteParticleDesc(m_particleDescs[i]);
    if (m_billboardDescs)
        for (int i = 0; i < SFX_BILLBOARD_COUNT; ++i)
            delete m_billboardDescs[i];
    if (m_sprite3dDescs)
        for (int i = 0; i < SFX_SPRITE3D_COUNT; ++i)
            delete m_sprite3dDescs[i];
    delete[] m_particleDescs;
    delete[] m_billboardDescs;
    delete[] m_sprite3dDescs;
    m_particleDescs = nullptr;
    m_billboardDescs = nullptr;
    m_sprite3dDescs = nullptr;
}

// Puts timers and requests back to their resting values. It does not touch nodes, so an emitter
// that is running at this moment keeps its rate; Create calls this before it makes the nodes.
void SpecialFXManager::Reset()
{
    for (SFX_PARTICLE& p : m_particles)
        p.timer = SFX_TIMER_IDLE;
    for (SFX_BILLBOARD& b : m_billboards)
        b.timer = SFX_TIMER_IDLE;
    m_reverseGravitySFX.Reset();
    for (bool& used : m_platformSlotUsed)
        used = false;
    m_attackFlashSize = irr::core::dimension2d<irr::f32>(2.0f, 2.0f);
    m_bigMirageRequest = -1;
    m_impactRequest = -1;
    m_impactShortRequest = -1;
    m_crossRequest = -1;
    m_getGemBig = false;
    m_glowLevel = 0;
    m_soundWordPhase = 0;
    m_bigHit = false;
    // A negative scale means that no sound word is showing. A value of 0 or more makes
    // UpdateSnowAndWord start growing one.
    m_soundWordScale = -1.0f;
}

// Builds the whole scene side in a fixed order: old nodes out, descriptions in, state reset, nodes
// made from the descriptions, descriptions freed, and last the composite effects given their
// nodes. A missing scene manager leaves the particle and billboard slots empty, while the sprites
// are still made.
void SpecialFXManager::Create()
{
    // A scene built before without Clear (the first run skips it) is
    // released first, so nothing of it is left behind.
    if (m_particles[0].node || m_pHurtActor)
        Clear();

    Init();
    Reset();

    CMainGame* game = getGame();
    Scene3d* scene = game->m_pScene;
    irr::scene::ISceneManager* smgr = scene ? scene->m_pSceneManager : nullptr;
    irr::video::IVideoDriver* driver = game->m_pDriver;
    irr::scene::ISceneNode* parent = scene ? scene->m_pOverlayRoot : nullptr;
    const vector3df origin(0, 0, 0);

    for (int i = 0; smgr && i < SFX_PARTICLE_COUNT; ++i)
    {
        // A copyless view of the description, which is why FreeDescs must wait until all three
        // loops are done.
        const SFX_PARTICLE_DESC& d = *m_particleDescs[i];
        // The first argument asks for no default emitter, since the description supplies its own.
        irr::scene::IParticleSystemSceneNode* node =
            smgr->addParticleSystemSceneNode(false, parent, -1, origin, origin, vector3df(1, 1, 1));
        m_particles[i].node = node;
        // A slot whose node could not be made stays null; the update helpers test for that and
        // skip it.
        if (!node)
            continue;
        node->setPosition(origin);
        node->setParticleSize(irr::core::dimension2d<irr::f32>(d.width, d.height));
        if (irr::scene::IParticleEmitter* emitter = MakeEmitter(node, d))
        {
            // The node takes its own reference, so dropping ours leaves the emitter to live and
            // die with the node.
            node->setEmitter(emitter);
            emitter->drop();
        }
        if (const SFX_ATTRACTION_DESC* a = d.attraction)
            Attach(node, node->createAttractionAffector(a->point, a->speed, a->attract, a->affectX, a->affectY,
                                                        a->affectZ));
        if (const SFX_FADE_OUT_DESC* f = d.fadeOut)
        {
            node->setTransparency(0.5f);
            Attach(node, node->createFadeOutParticleAffector(f->targetColor, f->fadeOutTime));
        }
        if (const SFX_GRAVITY_DESC* g = d.gravity)
            Attach(node, node->createGravityAffector(g->gravity, g->timeForceLost));
        if (const SFX_ROTATION_DESC* r = d.rotation)
            Attach(node, node->createRotationAffector(r->speed, r->pivotPoint));
        if (const SFX_SIZE_DESC* s = d.size)
        {
            irr::scene::IParticleAffector* size =
                node->createSizeAffector(s->TargetSize, s->Variation, s->GrowForTime, s->FadeForTime);
            // The get-gem effect comes in several sizes, so UpdateLaterSlots needs these affectors
            // later to change their target size. The pointers are kept without a reference and
            // Clear nulls them when the nodes go.
            if (i >= PARTICLE_GET_GEM && i < PARTICLE_GET_GEM + 5)
                m_getGemSizeAffectors[i - PARTICLE_GET_GEM] = size;
            Attach(node, size);
        }
        if (const SFX_SPIN_DESC* s = d.spin)
            Attach(node, node->createSpinAffector(s->SpinTime, s->Variation));
        node->setMaterialTexture(0, TextureOf(driver, d.texture));
        node->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(d.materialType));
        // With lighting off the particles show their own colours, whatever lights the scene has.
        node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
    }

    for (int i = 0; smgr && i < SFX_BILLBOARD_COUNT; ++i)
    {
        const SFX_BILLBOARD_DESC& d = *m_billboardDescs[i];
        irr::scene::IBillboardSceneNode* node = smgr->addBillboardSceneNode(
            parent, irr::core::dimension2d<irr::f32>(d.width, d.height), origin, -1, SColor(0xFFFFFFFF),
            SColor(0xFFFFFFFF));
        m_billboards[i].node = node;
        if (!node)
            continue;
        node->setMaterialTexture(0, TextureOf(driver, d.texture));
        node->setMaterialType(static_cast<irr::video::E_MATERIAL_TYPE>(d.materialType));
        node->setMaterialFlag(irr::video::EMF_LIGHTING, false);
        node->setColor(d.color);
        // A billboard is hidden by visibility, whereas a particle system rests by having an
        // emission rate of 0. Starting a billboard therefore also means showing it.
        node->setVisible(false);
    }

    LoadKept(driver, m_honeyTextures, "SFX_honey%d.tga");
    LoadKept(driver, m_fireTextures, "SFX_fire%d.tga");
    for (int i = 0; i < SFX_WORD_TEXTURE_COUNT; ++i)
        if (!m_wordTextures[i])
            m_wordTextures[i] = TextureOf(driver, k_wordTextureNames[i]);

    for (int i = 0; i < SFX_SPRITE3D_COUNT; ++i)
    {
        const SFX_SPRITE3D_DESC& d = *m_sprite3dDescs[i];
        // The manager keeps the creation reference: it deletes the node.
        CSpriteSceneNode* node = new CSpriteSceneNode(d.sprite, 1.0f, false);
        if (parent)
            parent->addChild(node);
        m_sprites[i].node = node;
        m_sprites[i].keepVisible = d.keepVisible;
        node->StartAnim(0, false);
        node->setVisible(false);
    }

    // Nothing points into the descriptions any more: sizes and flags were copied, and the
    // affectors and emitters were created from the values.
    FreeDescs();

    // The composite effects get plain pointers to pool nodes, without references of their own.
    // Clear has to null them together with the pools.
    for (int k = 0; k < 3; ++k)
        m_reverseGravitySFX.m_pNode[k] = m_billboards[BILLBOARD_AIRFLOW + k].node;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            m_circleRaySFX[r].m_pNode[k] = m_billboards[BILLBOARD_HALO + 3 * r + k].node;
    m_bossDieSFX.m_pRingNode = m_billboards[BILLBOARD_LIGHT_TOUCHED].node;
    // Slots 19 to 23 belong to the third monster-crash group. In a boss-type level
    // UpdateGlowAndCrash leaves that group alone, so the two do not set each other's rates.
    for (int k = 0; k < 5; ++k)
        m_bossDieSFX.m_pBurstNode[k] = m_particles[19 + k].node;
    m_bossDieSFX.m_pStarNode = m_particles[PARTICLE_STAR].node;
    m_bossDieSFX.m_pSnowNode = m_particles[PARTICLE_SNOWBALL].node;

    // The results are not used: asking for the textures now puts them in the driver's cache, so
    // that their first use in play does not have to read a file.
    TextureOf(driver, "SFX_hole.tga");
    TextureOf(driver, "SFX_attackMirage_flip.tga");
}

void SpecialFXManager::ClearParticle(irr::scene::IParticleSystemSceneNode*& node)
{
    if (!node)
        return;
    // Affectors and children go first, because remove gives up the scene's reference and the node
    // may no longer exist afterwards. The slot's own pointer is nulled through the reference
    // parameter.
    node->removeAllAffectors();
    node->removeAll();
    node->remove();
    node = nullptr;
}

// Undoes Create, ending with all slots empty, so that Update runs nothing but the iris until the
// next Create. The iris texture is not part of the pools and stays, which lets a transition go on
// while a level is being changed.
void SpecialFXManager::Clear()
{
    for (SFX_PARTICLE& p : m_particles)
        if (p.node)
        {
            p.node->setVisible(false);
            ClearParticle(p.node);
        }
    for (SFX_BILLBOARD& b : m_billboards)
        if (b.node)
        {
            b.node->remove();
            b.node = nullptr;
        }
    for (SFX_SPRITE3D& s : m_sprites)
        DeleteSprite(s.node);
    // The actor's destructor takes its node out of the scene and deletes it.
    delete m_pHurtActor;
    m_pHurtActor = nullptr;

    // The textures go after the nodes, so that none of the pool's nodes is left holding a texture
    // that has been removed.
    irr::video::IVideoDriver* driver = getGame()->m_pDriver;
    DropKept(driver, m_wordTextures);
    DropKept(driver, m_fireTextures);
    DropKept(driver, m_honeyTextures);

    // Nothing may reach the removed nodes until the next Create.
    for (irr::scene::IParticleAffector*& a : m_getGemSizeAffectors)
        a = nullptr;
    for (irr::scene::IBillboardSceneNode*& n : m_reverseGravitySFX.m_pNode)
        n = nullptr;
    for (Get_1_Up_SFXSceneNode& ray : m_circleRaySFX)
        for (irr::scene::IBillboardSceneNode*& n : ray.m_pNode)
            n = nullptr;
    m_bossDieSFX.m_pRingNode = nullptr;
    for (irr::scene::IParticleSystemSceneNode*& n : m_bossDieSFX.m_pBurstNode)
        n = nullptr;
    m_bossDieSFX.m_pStarNode = nullptr;
    m_bossDieSFX.m_pSnowNode = nullptr;
}

namespace
{

//! Both emission bounds of the slot's emitter; nothing without a node or an
//! emitter.
void SetRate(const SFX_PARTICLE& s, irr::u32 rate)
{
    if (!s.node)
        return;
    if (irr::scene::IParticleEmitter* e = s.node->getEmitter())
    {
        e->setMinParticlesPerSecond(rate);
        e->setMaxParticlesPerSecond(rate);
    }
}

void SetBox(const SFX_PARTICLE& s, const irr::core::aabbox3df& box)
{
    if (!s.node)
        return;
    // The cast gives null for a slot without an emitter or with one of another shape, and the box
    // is then ignored.
    if (irr::scene::IParticleBoxEmitter* e = dynamic_cast<irr::scene::IParticleBoxEmitter*>(s.node->getEmitter()))
        e->setBox(box);
}

void SetDirection(const SFX_PARTICLE& s, const vector3df& dir)
{
    if (!s.node)
        return;
    if (irr::scene::IParticleEmitter* e = s.node->getEmitter())
        e->setDirection(dir);
}

void MoveNode(const SFX_PARTICLE& s, const vector3df& p)
{
    if (s.node)
        s.node->setPosition(p);
}

bool Running(long long timer)
{
    // Positive values are time stamps. The idle value and the start requests must therefore stay
    // outside the positive range, or a waiting slot would be taken for a running one.
    return timer > 0;
}

//! Milliseconds since a start stamp, in 64 bits so that a stamp of the
//! unsigned clock kept in 32 bits never overflows the difference.
long long Elapsed(unsigned int now, long long stamp)
{
    return static_cast<long long>(now) - stamp;
}

//! The timer form of a start at now.
int Stamp(unsigned int now)
{
    return static_cast<int>(now);
}

//! A slot (with its partner, when it has one) started at its rate on a plain
//! request and switched off once more than life ms have passed; the stop
//! sets the timer idle unless it is kept, and a kept timer has the slot
//! switched off again on every later update.
void TimedSlot(SFX_PARTICLE& s, unsigned int now, irr::u32 rate, long long life, bool keepTimer = false,
               SFX_PARTICLE* partner = nullptr, irr::u32 partnerRate = 0)
{
    // A request is tested before the running time, so one that arrives in mid-run replaces the
    // stamp and the time counts from the beginning. With a life of 200 and a start at 1000, the
    // slot still emits at 1200 and is stopped by the first update from 1201 on.
    if (s.timer == SFX_TIMER_START)
    {
        s.timer = Stamp(now);
        SetRate(s, rate);
        if (partner)
            SetRate(*partner, partnerRate);
    }
    else if (Running(s.timer) && Elapsed(now, s.timer) > life)
    {
        SetRate(s, 0);
        if (partner)
            SetRate(*partner, 0);
        if (!keepTimer)
            s.timer = SFX_TIMER_IDLE;
    }
}

const irr::core::aabbox3df k_mirageBox(-0.6f, -0.6f, -0.15f, 0.6f, 0.6f, 0.15f);
const irr::core::aabbox3df k_bigMirageBox(-0.9f, -0.9f, -0.2f, 0.9f, 0.9f, 0.2f);
const irr::core::aabbox3df k_bigHitBox(-1.2f, -1.2f, -1.2f, 1.2f, 1.2f, 1.2f);
const float BILLBOARD_SOUND_WORD_SIZE = 1.2f;

} // namespace

void SpecialFXManager::PlaceBillboard(int i, const vector3df& p)
{
    if (m_billboards[i].node)
        m_billboards[i].node->setPosition(p);
}

// One frame of all effects. The steps after the pool test share a single reading of the clock, so
// slots started in the same frame carry the same stamp.
void SpecialFXManager::Update(unsigned int dt)
{
    // The iris runs in menus and levels, with or without pools.
    AdvanceIris(dt);
    if (!m_particles[0].node)
        return;
    const unsigned int now = GetCurrentTimeMiliseconds();

    // Has to come before UpdateAttack. It places the attack flash while the timer still holds the
    // request, and UpdateAttack then replaces the request with a stamp; in the other order the
    // flash would stay where it last was.
    FollowPlayer(now);
    UpdateSnowAndWord(now);
    UpdateTimedSlots(now);
    UpdateAttack(now);
    UpdateGlowAndCrash(now);
    UpdateLaterSlots(now);

    // Sprites whose animation has played out disappear.
    for (SFX_SPRITE3D& s : m_sprites)
        if (s.node && s.node->isVisible() && !s.keepVisible && s.node->IsAnimEnd())
            s.node->setVisible(false);

    UpdateComposites(dt);

    if (m_pHurtActor && m_pHurtActor->m_pNode && m_pHurtActor->m_pNode->isVisible())
        if (CSpriteSceneNode* sprite = dynamic_cast<CSpriteSceneNode*>(m_pHurtActor->m_pNode))
            if (sprite->IsAnimEnd())
                sprite->setVisible(false);
}

// Moves the slots tied to the player, and does so only during play with a player present. Outside
// play they stay where they are, and a snow request waits, because this is the step that accepts
// it.
void SpecialFXManager::FollowPlayer(unsigned int now)
{
    CMainGame* game = getGame();
    if (!game->m_pMenuManager || game->m_pMenuManager->m_category != MENU_CATEGORY_IN_GAME)
        return;
    if (!m_pLevel || !m_pLevel->m_pPlayer)
        return;
    const CDynamicObject* player = m_pLevel->m_pPlayer;
    const vector3df p = player->m_Pos;

    for (int i : {0, 1, 2, int(PARTICLE_GLOW), int(PARTICLE_REJUMP_STAR)})
        MoveNode(m_particles[i], p);

    if (m_particles[PARTICLE_POWER_UP].timer != SFX_TIMER_IDLE)
    {
        // The view is normalised so that the pull towards the camera is 0.3 units whatever its
        // length. Looking along (0, 1, 0), the effect sits at the player plus (0, -0.3, 0.3). A
        // zero view leaves just the lift.
        vector3df view = m_pLevel->m_Camera.m_vDir;
        if (view.getLength() != 0.0f)
            view.normalize();
        const vector3df at = p + vector3df(0, 0, 0.3f) - view * 0.3f;
        MoveNode(m_particles[PARTICLE_POWER_UP], at);
        MoveNode(m_particles[PARTICLE_POWER_UP_CROSS], at);
    }
    if (m_particles[5].timer != SFX_TIMER_IDLE)
        MoveNode(m_particles[5], p + vector3df(0, 0, 0.5f));

    // True in the frame of the request alone, so the flash is placed at the player once and
    // afterwards moves on its own in UpdateAttack.
    const bool attack = m_particles[PARTICLE_ATTACK].timer == SFX_TIMER_START;
    const bool snow = m_particles[PARTICLE_SNOW].timer == SFX_TIMER_START;
    if (!attack && !snow)
        return;
    // A facing without a direction in the plane keeps the last one, so the
    // flash never lands on NaN positions.
    const vector3df face = player->m_FaceDir;
    if (face.getLength() != 0.0f && vector3df(face.X, face.Y, 0).getLength() != 0.0f)
        m_attackDir = vector3df(face).normalize();
    // Normalised again without its height, so that a tilted facing does not shorten the offset:
    // (0.6, 0, 0.8) gives (1, 0, 0) and the flash still starts 0.6 in front of the player.
    vector3df plane(m_attackDir.X, m_attackDir.Y, 0);
    plane.normalize();
    const float ux = plane.X;
    const float uy = plane.Y;
    // Under reversed gravity the body lies below the position instead of above it. For a player at
    // height 2 the base is 2.5 normally and 1.5 reversed, and the flash sits 0.1 above either.
    const float z0 = _is_G_reverse ? p.Z - 0.5f : p.Z + 0.5f;
    m_attackPos = vector3df(p.X + 0.6f * ux, p.Y + 0.6f * uy, z0 + 0.1f);
    if (attack)
    {
        MoveNode(m_particles[PARTICLE_ATTACK], m_attackPos);
        PlaceBillboard(BILLBOARD_ATTACK, m_attackPos);
        if (m_billboards[BILLBOARD_ATTACK].node)
            m_billboards[BILLBOARD_ATTACK].node->setVisible(true);
    }
    if (snow)
    {
        const vector3df at(p.X + 0.3f * ux, p.Y + 0.3f * uy, z0);
        for (int i : {int(PARTICLE_SNOW), PARTICLE_SNOW + 1})
        {
            SetDirection(m_particles[i], m_attackDir * 0.002f);
            MoveNode(m_particles[i], at);
            SetRate(m_particles[i], 50);
        }
        // Stamped here and not in UpdateSnowAndWord, which handles the stop alone.
        m_particles[PARTICLE_SNOW].timer = Stamp(now);
    }
}

void SpecialFXManager::UpdateSnowAndWord(unsigned int now)
{
    SFX_PARTICLE& snow = m_particles[PARTICLE_SNOW];
    // Both snow slots run on the first one's timer and stop together after 300 ms.
    if (Running(snow.timer) && Elapsed(now, snow.timer) > 300)
    {
        SetRate(snow, 0);
        SetRate(m_particles[PARTICLE_SNOW + 1], 0);
        snow.timer = SFX_TIMER_IDLE;
    }

    // A sound word grows, holds still, shakes and vanishes. While its timer is idle the scale
    // rises by 0.2 per update; once it passes 1 it is capped and the timer is stamped. The word
    // then rests for 200 ms, shakes until 500 ms and is hidden.
    if (m_soundWordScale < 0.0f)
        return;
    SFX_BILLBOARD& word = m_billboards[BILLBOARD_SOUND_WORD];
    if (word.node)
        word.node->setVisible(true);
    if (word.timer == SFX_TIMER_IDLE)
    {
        m_soundWordScale += 0.2f;
        if (m_soundWordScale > 1.0f)
        {
            m_soundWordScale = 1.0f;
            word.timer = Stamp(now);
        }
    }
    else if (Running(word.timer))
    {
        const long long e = Elapsed(now, word.timer);
        if (e > 500)
        {
            word.timer = SFX_TIMER_IDLE;
            m_soundWordScale = -1.0f;
            if (word.node)
                word.node->setVisible(false);
            // Leaves before the size is set below, because the scale is now -1 and would give a
            // negative size.
            return;
        }
        if (e > 200)
        {
            // The shake changes direction every 50 ms: at 210 ms the phase is 4 and the word moves
            // down by 0.05, at 260 ms it is 5 and the word moves up. Each update within a phase
            // moves it once more in the same direction.
            m_soundWordPhase = static_cast<int>(e / 50);
            if (word.node)
            {
                vector3df at = word.node->getPosition();
                at.Z += (m_soundWordPhase % 2) ? 0.05f : -0.05f;
                PlaceBillboard(BILLBOARD_SOUND_WORD, at);
            }
        }
    }
    if (word.node)
        word.node->setSize(irr::core::dimension2d<irr::f32>(m_soundWordScale * BILLBOARD_SOUND_WORD_SIZE,
                                                            m_soundWordScale * BILLBOARD_SOUND_WORD_SIZE));
}

// Runs the slots around the player that have a fixed duration. Where two requests share one
// emitter, the later block in this method has the last word in a frame.
void SpecialFXManager::UpdateTimedSlots(unsigned int now)
{
    TimedSlot(m_particles[0], now, 3, 200);
    TimedSlot(m_particles[1], now, 20, 150);

    SFX_PARTICLE& mirage = m_particles[2];
    if (mirage.timer == SFX_TIMER_START)
    {
        mirage.timer = Stamp(now);
        SetBox(mirage, k_mirageBox);
        SetRate(mirage, 8);
    }
    else if (Running(mirage.timer) && Elapsed(now, mirage.timer) > 200)
    {
        SetRate(mirage, 0);
        mirage.timer = SFX_TIMER_IDLE;
    }
    // The big mirage uses the same slot with a larger box and a higher rate. Its block comes
    // second, so it wins when both are requested together. Its stop after 50 ms then silences the
    // slot for both, although the ordinary timer goes on to 200 ms.
    if (m_bigMirageRequest == SFX_TIMER_START)
    {
        m_bigMirageRequest = now;
        SetBox(mirage, k_bigMirageBox);
        SetRate(mirage, 15);
    }
    else if (Running(m_bigMirageRequest) && Elapsed(now, m_bigMirageRequest) > 50)
    {
        SetRate(mirage, 0);
        m_bigMirageRequest = SFX_TIMER_IDLE;
    }

    // Power-up: stops first, then at most one start.
    SFX_PARTICLE& power = m_particles[PARTICLE_POWER_UP];
    SFX_PARTICLE& cross = m_particles[PARTICLE_POWER_UP_CROSS];
    if (Running(power.timer))
    {
        const long long e = Elapsed(now, power.timer);
        // The crosses outlast the main cloud by 100 ms, so the timer may become idle only at the
        // second limit.
        if (e > 500)
            SetRate(power, 0);
        if (e > 600)
        {
            SetRate(cross, 0);
            power.timer = SFX_TIMER_IDLE;
        }
    }
    // A cross request lets the main cloud emit for a single update: the next one finds the request
    // running and sets that rate to 0, while the crosses go on for 300 ms.
    if (Running(m_crossRequest))
    {
        SetRate(power, 0);
        if (Elapsed(now, m_crossRequest) > 300)
        {
            SetRate(cross, 0);
            m_crossRequest = SFX_TIMER_IDLE;
        }
    }
    // One start per update, in the order power-up, cross, hunter. A request that loses keeps its
    // value and is taken up by a later update.
    const char* texture = nullptr;
    if (power.timer == SFX_TIMER_START)
    {
        power.timer = Stamp(now);
        texture = "SFX_powerup.tga";
    }
    else if (m_crossRequest == SFX_TIMER_START)
    {
        m_crossRequest = now;
        texture = "SFX_powerup.tga";
    }
    else if (power.timer == SFX_TIMER_START_B)
    {
        power.timer = Stamp(now);
        texture = "SFX_hunter.tga";
    }
    if (texture)
    {
        // The slot serves two looks, so the texture is set at each start rather than once in
        // Create.
        if (power.node)
            power.node->setMaterialTexture(0, TextureOf(getGame()->m_pDriver, texture));
        SetRate(power, 10);
        SetRate(cross, 60);
    }

    TimedSlot(m_particles[5], now, 6, 3000);

    SFX_PARTICLE& hit = m_particles[PARTICLE_HIT];
    if (hit.timer == SFX_TIMER_START)
    {
        hit.timer = Stamp(now);
        // m_bigHit is read at the start and cleared at the stop, so a caller has to set it before
        // or together with the request. At 25 per second for 200 ms an ordinary hit gives about 5
        // particles, a big one about 10.
        SetBox(hit, m_bigHit ? k_bigHitBox : k_mirageBox);
        SetRate(hit, m_bigHit ? 50 : 25);
    }
    else if (Running(hit.timer) && Elapsed(now, hit.timer) > 200)
    {
        SetRate(hit, 0);
        hit.timer = SFX_TIMER_IDLE;
        m_bigHit = false;
    }
}

void SpecialFXManager::UpdateAttack(unsigned int now)
{
    SFX_PARTICLE& mirage = m_particles[PARTICLE_ATTACK_MIRAGE];
    SFX_PARTICLE& cross = m_particles[PARTICLE_ATTACK_CROSS];
    SFX_PARTICLE& arrow = m_particles[PARTICLE_ARROW];
    // Three timers drive the same two emitters. The stops are handled before the starts, so an
    // impact that begins in the frame in which another ends is not switched off at once. Whichever
    // timer runs out first silences both emitters for the others too.
    if (Running(m_impactShortRequest) && Elapsed(now, m_impactShortRequest) > 150)
    {
        SetRate(mirage, 0);
        SetRate(cross, 0);
        m_impactShortRequest = SFX_TIMER_IDLE;
    }
    if (Running(m_impactRequest) && Elapsed(now, m_impactRequest) > 200)
    {
        SetRate(mirage, 0);
        SetRate(cross, 0);
        m_impactRequest = SFX_TIMER_IDLE;
    }
    if (Running(arrow.timer) && Elapsed(now, arrow.timer) > 200)
    {
        SetRate(mirage, 0);
        SetRate(cross, 0);
        arrow.timer = SFX_TIMER_IDLE;
    }
    bool impact = false;
    // When both lengths are requested together, both are stamped and the emission ends with the
    // shorter one, after 150 ms.
    if (m_impactShortRequest == SFX_TIMER_START)
    {
        m_impactShortRequest = now;
        if (m_impactRequest == SFX_TIMER_START)
            m_impactRequest = now;
        impact = true;
    }
    else if (m_impactRequest == SFX_TIMER_START)
    {
        m_impactRequest = now;
        impact = true;
    }
    if (arrow.timer == SFX_TIMER_START)
    {
        arrow.timer = Stamp(now);
        impact = true;
    }
    if (impact)
    {
        SetRate(mirage, 15);
        SetRate(cross, 5);
    }

    SFX_PARTICLE& flash = m_particles[PARTICLE_ATTACK];
    SFX_BILLBOARD& board = m_billboards[BILLBOARD_ATTACK];
    // Starts the flash at full size with an upward drift; the code below runs in the same frame
    // with an elapsed time of 0 and shrinks it to nothing, from where it grows.
    if (flash.timer == SFX_TIMER_START)
    {
        flash.timer = Stamp(now);
        SetDirection(flash, vector3df(0, 0, 0.001f));
        SetRate(flash, 50);
        m_attackFlashSize = irr::core::dimension2d<irr::f32>(2.0f, 2.0f);
        if (board.node)
            board.node->setSize(m_attackFlashSize);
        m_attackStep = 0;
    }
    if (!Running(flash.timer))
        return;
    const long long e = Elapsed(now, flash.timer);
    // The first two updates inside 120 ms push the flash forward by 0.35 each, 0.7 in all. After
    // that it creeps on by 0.07 per update. The steps count updates, not milliseconds.
    if (e < 120 && m_attackStep < 2)
    {
        m_attackPos += m_attackDir * 0.35f;
        ++m_attackStep;
    }
    else
        m_attackPos += m_attackDir * 0.07f;
    MoveNode(flash, m_attackPos);
    PlaceBillboard(BILLBOARD_ATTACK, m_attackPos);
    // Fractions in float: in integers the fade would jump from 1 to 0.
    float f = -1.0f;
    // f is the missing part of the size. It falls from 1 to 0 in the first 60 ms: at 30 ms it is
    // 0.5 and the flash measures 1. From 120 ms it rises again, to 0.5 at 260 ms and 1 at 400 ms.
    // In between it stays at -1, which leaves the size as it is.
    if (e <= 60)
        f = static_cast<float>(60 - e) / 60.0f;
    else if (e >= 120)
    {
        f = static_cast<float>(e - 120) / 280.0f;
        SetDirection(flash, vector3df(0, 0, 0.003f));
    }
    if (f >= 0.0f)
    {
        // An update that arrives later than 400 ms would otherwise give a negative size.
        if (f > 1.0f)
            f = 1.0f;
        m_attackFlashSize = irr::core::dimension2d<irr::f32>(2.0f * (1.0f - f), 2.0f * (1.0f - f));
        if (board.node)
            board.node->setSize(m_attackFlashSize);
    }
    // Emission ends 100 ms before the billboard is hidden, while the billboard is still shrinking.
    if (e >= 300)
        SetRate(flash, 0);
    if (e >= 400)
    {
        flash.timer = SFX_TIMER_IDLE;
        if (board.node)
            board.node->setVisible(false);
    }
}

void SpecialFXManager::UpdateGlowAndCrash(unsigned int now)
{
    SFX_PARTICLE& glow = m_particles[PARTICLE_GLOW];
    SFX_PARTICLE& star = m_particles[PARTICLE_REJUMP_STAR];
    if (glow.timer == SFX_TIMER_START || glow.timer == SFX_TIMER_START_B)
    {
        // The glow builds up for as long as requests keep coming. The rate is set before the level
        // is raised, so the first request emits nothing yet; the fast form then goes 4, 8, 12 and
        // so on to the cap of 24, where the stars emit 120 per second. Level 0 marks a fresh start
        // and makes both nodes visible again.
        if (m_glowLevel == 0)
            for (SFX_PARTICLE* s : {&glow, &star})
                if (s->node)
                    s->node->setVisible(true);
        SetRate(glow, static_cast<irr::u32>(m_glowLevel));
        SetRate(star, static_cast<irr::u32>(5 * m_glowLevel));
        m_glowLevel += glow.timer == SFX_TIMER_START_B ? 4 : 1;
        if (m_glowLevel > 24)
            m_glowLevel = 24;
        // The request is taken; callers write it again while the glow is
        // wanted, and its absence ends the glow.
        glow.timer = SFX_TIMER_IDLE;
    }
    else
    {
        // The fade-out in two steps. The first update without a request still finds an emission
        // rate above 0; it sets the rates to 0 and stamps the time. Particles already in the air
        // get 500 ms before the nodes are hidden. The rate is 0 by then, so the test below does
        // not start the fade again.
        if (Running(glow.timer) && Elapsed(now, glow.timer) > 500)
        {
            for (SFX_PARTICLE* s : {&glow, &star})
                if (s->node)
                    s->node->setVisible(false);
            glow.timer = SFX_TIMER_IDLE;
        }
        irr::scene::IParticleEmitter* emitter = glow.node ? glow.node->getEmitter() : nullptr;
        if (glow.timer == SFX_TIMER_IDLE && emitter && emitter->getMinParticlesPerSecond() > 0)
        {
            glow.timer = Stamp(now);
            m_glowLevel = 0;
            SetRate(glow, 0);
            SetRate(star, 0);
        }
    }

    // Monster crash: in a boss-type level the last group belongs to the
    // boss effect.
    const bool boss = IsBossTypeLevel();
    // With 18 as the last slot the groups from 7 and 13 remain; with 24 the one from 19 joins
    // them.
    const int last = boss ? 18 : 24;
    for (int i = PARTICLE_MONSTER_CRASH; i <= last; ++i)
    {
        SFX_PARTICLE& s = m_particles[i];
        if (Running(s.timer) && Elapsed(now, s.timer) > 300)
        {
            SetRate(s, 0);
            s.timer = SFX_TIMER_IDLE;
        }
    }
    for (int g = PARTICLE_MONSTER_CRASH; g + 5 <= last; g += 6)
    {
        // The start is read from the first slot of a group alone. A caller places and requests
        // that one slot, and the other five copy its position and share its stamp, but each is
        // stopped by its own timer above.
        if (m_particles[g].timer != SFX_TIMER_START)
            continue;
        const irr::scene::IParticleSystemSceneNode* lead = m_particles[g].node;
        const vector3df at = lead ? lead->getPosition() : vector3df();
        for (int i = g; i <= g + 5; ++i)
        {
            m_particles[i].timer = Stamp(now);
            if (lead)
                MoveNode(m_particles[i], at);
            SetRate(m_particles[i], 10);
        }
    }
}

// Runs the remaining slots in the order of the pool: gems, boxes, bonus ball, splash, bubbles,
// cannon, menu fire ball and statue stones. The ones with a plain start and stop go through
// TimedSlot.
void SpecialFXManager::UpdateLaterSlots(unsigned int now)
{
    for (int i = PARTICLE_GEM_APPEAR; i < PARTICLE_GEM_APPEAR + 5; ++i)
        TimedSlot(m_particles[i], now, 50, 200);

    // Get gem: one flag for the five slots; the last start decides.
    for (int i = 0; i < 5; ++i)
    {
        SFX_PARTICLE& s = m_particles[PARTICLE_GET_GEM + i];
        // Both stay 0 unless one of the three requests is found, so a size above 0 below means
        // that the slot starts in this update.
        float rise = 0.0f;
        float size = 0.0f;
        if (s.timer == SFX_TIMER_START)
        {
            m_getGemBig = false;
            rise = 0.0032f;
            size = 2.4f;
        }
        else if (s.timer == SFX_TIMER_START_B)
        {
            m_getGemBig = true;
            rise = 0.0036f;
            size = 3.75f;
        }
        else if (s.timer == SFX_TIMER_START_C)
        {
            m_getGemBig = false;
            rise = 0.0036f;
            size = 3.0f;
        }
        if (size > 0.0f)
        {
            s.timer = Stamp(now);
            SetDirection(s, vector3df(0, 0, rise));
            // The target size belongs to the affector and not to the emitter, so it has to be
            // changed here before new particles appear. A slot without such an affector keeps its
            // size.
            if (irr::scene::IParticleSizeAffector* a =
                    dynamic_cast<irr::scene::IParticleSizeAffector*>(m_getGemSizeAffectors[i]))
                a->setTargetSize(size);
            SetRate(s, 50);
        }
        else if (Running(s.timer))
        {
            const long long e = Elapsed(now, s.timer);
            // An ordinary gem effect stops from 301 ms on, a big one after 1125 ms. The flag is
            // shared, so a small start in another slot shortens a big effect that is running: one
            // already 500 ms old stops at its next check.
            if (e >= 301 && (!m_getGemBig || e > 1125))
            {
                SetRate(s, 0);
                s.timer = SFX_TIMER_IDLE;
            }
        }
    }

    TimedSlot(m_particles[PARTICLE_BOX_SMOG], now, 10, 300);
    TimedSlot(m_particles[PARTICLE_BOX_PIECE], now, 50, 300);
    SFX_PARTICLE& ball = m_particles[PARTICLE_BONUS_BALL];
    // The switch stars run as the partner of the ball, started and stopped by the ball's timer;
    // their own timer is not read here.
    TimedSlot(ball, now, 100, 300, false, &m_particles[PARTICLE_SWITCH_STAR], 100);

    SFX_BILLBOARD& bonus = m_billboards[BILLBOARD_BONUS_BALL];
    if (Running(bonus.timer))
    {
        const long long e = Elapsed(now, bonus.timer);
        if (e >= 700)
        {
            if (bonus.node)
                bonus.node->setVisible(false);
            bonus.timer = SFX_TIMER_IDLE;
        }
        else if (bonus.node)
        {
            // The height is worked out from the start time and the ball's position, not added up
            // from frame to frame, so it does not depend on the frame rate. Just the height
            // changes; the billboard keeps its place in the plane.
            const float base = ball.node ? ball.node->getPosition().Z : 0.0f;
            vector3df at = bonus.node->getPosition();
            at.Z = base + 0.38f + static_cast<float>(e) * m_bonusBallRiseSpeed;
            PlaceBillboard(BILLBOARD_BONUS_BALL, at);
        }
    }
    else if (bonus.timer == SFX_TIMER_START)
        bonus.timer = Stamp(now);

    TimedSlot(m_particles[PARTICLE_SPLASH], now, 150, 300);

    // The bubbles come back every 3 s until a caller writes idle.
    SFX_PARTICLE& bubble = m_particles[PARTICLE_BUBBLE];
    // A cycle that feeds itself: it emits for 500 ms, about 7 bubbles at 14 per second, rests
    // until 3000 ms have passed and then writes its own start request for the next update.
    if (bubble.timer == SFX_TIMER_START)
    {
        bubble.timer = Stamp(now);
        SetRate(bubble, 14);
    }
    else if (Running(bubble.timer))
    {
        const long long e = Elapsed(now, bubble.timer);
        if (e > 500)
            SetRate(bubble, 0);
        if (e > 3000)
            bubble.timer = SFX_TIMER_START;
    }

    // The timer is kept after the stop. A new request still starts the slot again, because
    // TimedSlot looks for requests first.
    TimedSlot(m_particles[PARTICLE_CANNON_SMOKE], now, 50, 300, true);

    TimedSlot(m_particles[PARTICLE_CANNON_BALL_SMOKE], now, 80, 300, true, &m_particles[PARTICLE_CANNON_BALL_PIECE],
              60);

    // This slot has no time limit: it burns from the first kind of request until the second kind
    // switches it off.
    SFX_PARTICLE& fireBall = m_particles[PARTICLE_MENU_FIRE_BALL];
    if (fireBall.timer == SFX_TIMER_START)
    {
        fireBall.timer = Stamp(now);
        SetRate(fireBall, 50);
    }
    else if (fireBall.timer == SFX_TIMER_START_B)
    {
        SetRate(fireBall, 0);
        fireBall.timer = SFX_TIMER_IDLE;
    }

    // Two slots at 4 per second for 500 ms give about two stones each.
    TimedSlot(m_particles[PARTICLE_STATUE_STONE], now, 4, 500, true);
    TimedSlot(m_particles[PARTICLE_STATUE_STONE + 1], now, 4, 500, true);
}

// A transition that has just finished is drawn once more: AdvanceIris leaves it in state 2 for a
// frame and sets 0 on the next update. In the hold state the closed iris keeps being drawn.
void SpecialFXManager::Render()
{
    // The pools are scene nodes drawn with the 3-D scene; only the iris is
    // drawn here.
    if (m_circleState != 0)
        DrawIris();
}

// An index outside the pool gives null, so callers have to test the result. A slot that is
// returned may itself have a null node, before Create or after Clear.
SFX_PARTICLE* SpecialFXManager::getParticle(int i)
{
    return i >= 0 && i < SFX_PARTICLE_COUNT ? &m_particles[i] : nullptr;
}

SFX_BILLBOARD* SpecialFXManager::getBillboard(int i)
{
    return i >= 0 && i < SFX_BILLBOARD_COUNT ? &m_billboards[i] : nullptr;
}

SFX_SPRITE3D* SpecialFXManager::getSprite3d(int i)
{
    return i >= 0 && i < SFX_SPRITE3D_COUNT ? &m_sprites[i] : nullptr;
}

// With advance the next slot of the ring is handed out, so that up to five effects can overlap;
// the sixth takes over the oldest. Without it the caller gets the slot handed out last and can go
// on working with it.
SFX_PARTICLE* SpecialFXManager::getGemAppearSFX(bool advance)
{
    return &m_particles[advance ? NextInRing(m_gemAppearIndex, 25, 29) : m_gemAppearIndex];
}

SFX_PARTICLE* SpecialFXManager::getGetGemSFX(bool advance)
{
    return &m_particles[advance ? NextInRing(m_getGemIndex, 30, 34) : m_getGemIndex];
}

SFX_PARTICLE* SpecialFXManager::getCannonBallTailSFX(bool advance)
{
    return &m_particles[advance ? NextInRing(m_cannonBallTailIndex, 83, 95) : m_cannonBallTailIndex];
}

// A ring of three whole ray effects, each with three billboards of its own, so an effect can start
// while two earlier ones still run.
Get_1_Up_SFXSceneNode* SpecialFXManager::getCircleRaySFX(bool advance)
{
    return &m_circleRaySFX[advance ? NextInRing(m_circleRayIndex, 0, 2) : m_circleRayIndex];
}

// Shows the sprite at once, with or without advance. Update hides it again after its animation has
// played, unless the slot is marked to stay visible.
SFX_SPRITE3D* SpecialFXManager::getBiscuitCrashSFX(bool advance)
{
    SFX_SPRITE3D* slot = &m_sprites[advance ? NextInRing(m_biscuitCrashIndex, 0, 4) : m_biscuitCrashIndex];
    if (slot->node)
        slot->node->setVisible(true);
    return slot;
}

// Cycles through slots 16 to 19 of the bomb bank and makes the chosen sprite visible, as
// getBiscuitCrashSFX does.
SFX_SPRITE3D* SpecialFXManager::getAutoTrackCannonBallBombSFX(bool advance)
{
    SFX_SPRITE3D* slot = &m_sprites[advance ? NextInRing(m_bombIndex, 16, 19) : m_bombIndex];
    if (slot->node)
        slot->node->setVisible(true);
    return slot;
}

// The player's shots take slot 45 + counter and 47 + counter as their
// trails, so the counters count from 0 here too and never reach the
// slots before the trails.
SFX_PARTICLE* SpecialFXManager::getArrowSFX(bool advance)
{
    // The counter is changed through the reference and the returned value is not needed. It
    // alternates between 0 and 1, so two arrows can be in flight with separate trails.
    if (advance)
        NextInRing(m_arrowIndex, 0, 1);
    return &m_particles[PARTICLE_ARROW + m_arrowIndex];
}

SFX_PARTICLE* SpecialFXManager::getFireBallSFX(bool advance)
{
    if (advance)
        NextInRing(m_fireBallIndex, 0, 1);
    return &m_particles[PARTICLE_FIRE_BALL + m_fireBallIndex];
}

SFX_PARTICLE* SpecialFXManager::getMonsterCrashSFX(bool advance)
{
    if (advance)
    {
        // Moves from one group of six to the next and returns the group's first slot, the one
        // UpdateGlowAndCrash looks at for requests. The sequence is 7, 13, 19 and back to 7; in a
        // boss-type level it is 7, 13 and back, which leaves the third group to the boss effect.
        m_monsterCrashIndex += 6;
        if (m_monsterCrashIndex > (IsBossTypeLevel() ? 13 : 19))
            m_monsterCrashIndex = 7;
    }
    return &m_particles[m_monsterCrashIndex];
}

// Decides who owns the third monster-crash group. The descriptions, the update step and the slot
// ring all ask here, so they agree on it. Stage 3 counts in worlds below 5 and stage 5 in any
// world: world 1 stage 3 is true, world 5 stage 3 is false. Without a level the answer is false.
bool SpecialFXManager::IsBossTypeLevel() const
{
    if (!m_pLevel)
        return false;
    const int world = m_pLevel->GetCurWorld();
    const int stage = m_pLevel->GetCurLevel();
    return (world < 5 && stage == 3) || stage == 5;
}
