#ifndef VELMORA_ACTOR_FACTORY_H
#define VELMORA_ACTOR_FACTORY_H

// How the level's actors are made. The choice of class, type id and
// constructor arguments for a way point or a bullet kind is a pure function
// of the way point and the level (a recipe); construction goes through a
// creator registered per kind, so the factory needs no class it does not
// make itself. CDynamicObject::CreateObj and CreateBulletObj put the two
// together and finish every actor the same way.

#include <vector>

class CDynamicObject;
class CGameResource;
class Scene3d;
struct WAYPOINT;

//! What the level and the save record say about the way point's actor.
struct ActorContext
{
    //! The level index (-1 none) and its world.
    int level = -1;
    int world = 0;
    //! The level's collected-items mask of the save record.
    int collectedMask = 0;
    //! The index the level passes with the way point.
    int index = 0;
};

//! Where the actor's path comes from.
enum EActorPathRule
{
    //! The player's path graph takes the way point.
    ACTOR_PATH_PLAYER,
    //! The actor's own way point starts its path.
    ACTOR_PATH_OWN,
    //! The way point of its first link starts its path.
    ACTOR_PATH_FIRST_LINK
};

//! The class, type id and constructor arguments of one actor, and what the
//! factory sets after construction.
struct ActorRecipe
{
    //! The way-point kind (or bullet kind) the creator is found by.
    int kind = 0;
    //! The class the kind makes ("CMob", "CItem", ...).
    const char* className = "";
    int typeId = 0;
    //! Constructor arguments after the type id: integers, flags (0 or 1) and
    //! floats; 16-bit parameters are exact in a float.
    std::vector<float> args;
    //! SetSpeed(speed) after construction.
    bool setSpeed = false;
    float speed = 0.0f;
    //! m_bActive false after construction.
    bool inactive = false;
    //! m_ActiveRange after construction; -1 leaves the class's own.
    int activeRange = -1;
    //! m_ScriptRow from the way point's script row.
    bool takeScriptRow = false;
    EActorPathRule pathRule = ACTOR_PATH_FIRST_LINK;
};

//! The recipe of way point wp; false (and out untouched) for a kind the
//! factory makes nothing of (0-2, 57-99, above 105). Parameters past the way
//! point's count read 0; table indices outside a table take its fallback.
bool ChooseActorRecipe(const WAYPOINT& wp, const CGameResource* res, const ActorContext& ctx, ActorRecipe& out);
//! The recipe of a pooled projectile; false for a kind outside 201-217.
bool ChooseBulletRecipe(int kind, ActorRecipe& out);

//! Makes the actor of a recipe; null when it cannot.
typedef CDynamicObject* (*ActorCreator)(const ActorRecipe& recipe);
//! The creator of a way-point or bullet kind (a later one replaces it).
void RegisterActorCreator(int kind, ActorCreator creator);
//! The creator of a kind unless the kind has one already (the classes'
//! registrations use it, so a creator a test registered first stays).
void RegisterActorCreatorIfFree(int kind, ActorCreator creator);
//! The creator of a kind, or null. The factory's own classes are
//! registered on the first call.
ActorCreator FindActorCreator(int kind);
//! Registers the classes of the actor base: the static object (kind 12),
//! the player (13), the stone (207) and the player's fire ball and shot
//! (205, 206); then those of the world objects, the enemies and the bosses
//! (RegisterObjectActors, RegisterEnemyActors, RegisterBossActors). Each
//! only where its kind has no creator yet. Calling it again changes nothing.
void RegisterBaseActors();

//! The model steps every made actor goes through: the model of its type id
//! through the scene, the model box (following the "Bone1" node for type
//! 17), the end-of-clip callback, the spawn point at the position.
void LoadActorModel(CDynamicObject& actor, Scene3d& scene);
//! The same for a pooled projectile: the model (or, for the fire ball, its
//! glowing billboard), the end-of-clip callback, the box and the root node
//! hidden when there is a root, the spawn point at the parking place.
void LoadBulletModel(CDynamicObject& actor, int kind, Scene3d& scene);

#endif
