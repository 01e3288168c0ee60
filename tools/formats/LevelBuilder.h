#ifndef VELMORA_FORMATS_LEVEL_BUILDER_H
#define VELMORA_FORMATS_LEVEL_BUILDER_H

// Small playable levels described in code: the level scene with its
// collision meshes (named by kind and number as the level searches them),
// gravity zones and camera-path strip; the level's way points; the model
// files of actor types with their box, named nodes and clips; written into a
// folder as loose files or into "data.bar", with "scripts.bar" beside it.
//
//   formats::LevelFiles files(0);
//   files.level.ground = formats::shape::floor(-5, 60, 0);
//   files.level.collide(formats::ColKind::Solid, formats::shape::floor(-5, 60, 0));
//   files.level.chain(formats::wp::WP_PLAYER, {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}});
//   files.models = formats::PlayerKit().models(nameOfType);
//   files.write(folder);

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ByteOutput.h"
#include "LevelResource.h"
#include "SampleScene.h"
#include "SceneSpec.h"
#include "Shapes.h"

namespace velmora
{
namespace formats
{
class ZipWriter;

//! Collision-mesh kinds, in the order of the level's lists.
enum class ColKind
{
    Solid,
    Glue,
    Nail,
    LeftRoll,
    RightRoll,
    Ice,
    Light,
    Dead
};

//! The node base name of a kind: "col_solid", "col_glue", ... "col_dead".
const char* colBaseName(ColKind kind);

//! Way-point kinds and bullet kinds by their numbers in the level data.
namespace wp
{
enum Kind : int16_t
{
    WP_MARKER = 0, WP_PATH_POINT = 1, WP_TRIGGER = 2, WP_MOB = 3, WP_NPC_DANDELION = 4, WP_ITEM = 5,
    WP_PLATFORM = 6, WP_FIRE = 7, WP_FALL_GROUND = 8, WP_BOUNCE = 9, WP_CHECKPOINT = 10, WP_CHECKPOINT_ALT = 11,
    WP_STATIC_OBJECT = 12, WP_PLAYER = 13, WP_GATE = 14, WP_CHECKPOINT_ALT2 = 15, WP_ITEM_STATUE = 16,
    WP_ROTATE_PLATFORM = 17, WP_CLOUD = 18, WP_MOB_TONGUE = 19, WP_BISCUIT = 20, WP_FALL_OBJECT = 21,
    WP_GUIDE_POST = 22, WP_BONUS_ITEM = 23, WP_ITEM_SWITCH = 24, WP_VALUABLE_BOX = 25, WP_POWER_UP_BONUS = 26,
    WP_SWITCH = 27, WP_BOSS_FLOWER = 28, WP_LIGHT_BALL = 29, WP_BISCUIT_ALT = 30, WP_BOOK = 31,
    WP_MOB_BALLOONFISH = 32, WP_EDDY = 33, WP_SEAGULL = 34, WP_FISH_BONUS = 35, WP_MOB_SHELL = 36,
    WP_BOSS_BEE = 37, WP_BOSS_OCTOPUS = 38, WP_MOB_CANNON_PIRATE = 39, WP_OCTOPUS_TENTACLE = 40,
    WP_BLACK_HOLE = 41, WP_HUGE_ROCK = 42, WP_FLEX_PLATFORM = 43, WP_REVERSE_GRAVITY_DEVICE = 44, WP_UFO = 45,
    WP_MOB_SATELLITE = 46, WP_AUTO_TRACK_CANNON = 47, WP_BOSS_SNOWMAN = 48, WP_SNOW_BOARD = 49,
    WP_SNOW_BOARD_SWITCH = 50, WP_BOSS_UFO = 51, WP_MOB_BOOMERANG = 52, WP_WHEEL_PLATFORM = 53,
    WP_BOSS_WIZARD = 54, WP_BOSS_DRAGON = 55, WP_TRAILER_ACTOR = 56, WP_CANNON = 100, WP_BOSS_FLOWER_HEAD = 101,
    WP_TONGUE = 102, WP_PIRATE_CANNON = 103, WP_SATELLITE = 104, WP_BOOMERANG = 105
};

enum Bullet : int16_t
{
    BULLET_DANDELION_SEED = 201, BULLET_THROWN_DIAMOND = 202, BULLET_THROWN_BIG_DIAMOND = 203,
    BULLET_THROWN_ONE_UP = 204, BULLET_PLAYER_FIRE_BALL = 205, BULLET_PLAYER_SHOT = 206, BULLET_STONE = 207,
    BULLET_SHELL_PEARL = 208, BULLET_SNOWBALL = 209, BULLET_CANNON_BALL = 210, BULLET_AUTO_TRACK_BALL = 211,
    BULLET_BEE = 212, BULLET_BEE_ALT = 213, BULLET_OCTOPUS_INK = 214, BULLET_BIG_SNOWBALL = 215,
    BULLET_UFO_BLOW = 216, BULLET_WIZARD_FIRE = 217
};

//! A valuable box's parameters 1-3 name the bullet kinds of the items it
//! throws, counted from this one.
const int16_t k_thrownBulletBase = BULLET_THROWN_DIAMOND;
} // namespace wp

//! The scene file of a level index: "level_<w>_<s>.bdae" with (w, s) = (1, 0)
//! for 27, (L / 4 + 1, L % 4 + 1) up to 19, (6, L - 19) for 20-26.
std::string levelSceneFile(int level);
//! The entry of "scripts.bar" a level index reads: 0 for 27, else L + 1.
int levelScriptsEntry(int level);

//! A named mesh node of the level scene.
struct LevelMesh
{
    std::string name;
    Shape shape;
};

//! A visible mesh of the level scene, drawn and never collided with.
struct LevelDecor
{
    std::string name;
    Shape shape;
    uint8_t colour[4] = {200, 200, 200, 255};
    //! Image file name; empty for none.
    std::string texture;
};

//! The scene and the way points of one level.
struct LevelSpec
{
    explicit LevelSpec(int levelIndex = 0) : level(levelIndex) {}

    int level;
    //! Visible ground (node "ground"), no collision; none when empty.
    std::optional<Shape> ground;
    uint8_t groundColour[4] = {90, 160, 40, 255};
    //! The ground's image file; none when empty.
    std::string groundTexture;
    //! Visible meshes besides the ground, in the order they are written.
    std::vector<LevelDecor> decor;
    //! A camera node "camera" and a light node "light", as the level
    //! editor leaves them in every scene (the game removes both at load).
    bool cameraAndLight = false;
    //! The animator files "level_<w>_<s>_ani<n>.bdae", n from 1: scenes
    //! whose tracks move nodes of the level scene by name.
    std::vector<SceneSpec> animators;
    //! Collision meshes, in the order they are written.
    std::vector<LevelMesh> collision;
    //! Gravity zones "gravity1", "gravity2", ... (box meshes).
    std::vector<LevelMesh> gravity;
    //! The "col_path" strip the camera rays meet; none when empty.
    std::optional<Shape> path;
    //! The way points (and, when wanted, scripts) of the level's entry.
    LevelEntry entry;

    //! A collision mesh named by its kind's base and the next number of the
    //! kind ("col_solid01", "col_solid02", ...). Returns the name.
    std::string collide(ColKind kind, const Shape& shape);
    //! A collision mesh under a name of the caller's (the bare base name, a
    //! gap in the numbering).
    void collideNamed(const std::string& name, const Shape& shape);
    //! The next gravity zone, "gravity<n>", a box from lo to hi. Returns
    //! the name.
    std::string gravityZone(const Vec3& lo, const Vec3& hi);

    //! A visible mesh of that colour. Returns it, for a texture.
    LevelDecor& show(const std::string& name, const Shape& shape, uint8_t r, uint8_t g, uint8_t b);

    //! A way point of a kind (a wp:: value) whose id is its index.
    LevelWaypoint& waypoint(int16_t kind, const Vec3& pos);
    //! Way points of one kind, each linked to the next; the index of the
    //! first.
    int chain(int16_t kind, const std::vector<Vec3>& points);

    std::string sceneFile() const { return levelSceneFile(level); }
    //! The name of animator file n (from 1).
    std::string animatorFile(int n) const;
    //! The level scene's description.
    SceneSpec scene() const;
};

//! The model file of an actor type: a box mesh ("body"), an optional
//! hidden-box child "bbox" with its own box mesh, named empty children, a
//! node with a scope id and a clip library over one position track that
//! holds that node still. A model may show the sample scene's skinned
//! figure in place of the box: standing on the box's bottom, as tall as the
//! box, turned to the side (facing -x, its arms along y: the models face -y,
//! and a flat figure facing there would be seen edge-on from beside his
//! path), in a texture of its own; every clip swings its arms up and back
//! and its legs apart.
struct ModelSpec
{
    explicit ModelSpec(const std::string& stem = "model") : name(stem) {}

    //! File stem: the file is name + ".bdae".
    std::string name;
    Vec3 boxLo = {-0.4f, -0.4f, 0.0f};
    Vec3 boxHi = {0.4f, 0.4f, 1.2f};
    uint8_t colour[4] = {210, 120, 30, 255};
    //! When named, the meshes show the colour through this texture over white
    //! vertex colours, so that a white tint of the mesh leaves the colour as
    //! it is; when empty, the colour is the vertex colours'.
    std::string colourTexture;
    //! The "bbox" child's box; none when empty.
    std::optional<std::array<Vec3, 2>> bbox;
    //! Named children (no mesh), below the body node.
    std::vector<NodeSpec> children;
    //! Named children with a box mesh of their own (lo, hi), below the body.
    std::vector<std::pair<std::string, std::array<Vec3, 2>>> meshChildren;
    //! Scope id of the bone node ("Bone1"); empty for none.
    std::string scopeBone = "Bone1";
    Vec3 bonePos = {0.0f, 0.0f, 0.6f};
    std::vector<ClipSpec> clips;
    //! The figure's texture (name, its two colours); no figure when the name
    //! is empty.
    std::string figureTexture;
    sample::Colour figureBody = {0, 0, 0}, figureLimb = {0, 0, 0};

    // Damage.
    //! Not written at all: a model the level asks for and the data lacks.
    bool missing = false;
    //! Without any mesh node.
    bool noMesh = false;

    //! A clip of length ms from the latest time the clips so far reach.
    ModelSpec& clip(const std::string& clipName, int32_t length);
    //! A clip at its own span (end before start for a damaged one).
    ModelSpec& clipAt(const std::string& clipName, int32_t start, int32_t end);
    ModelSpec& child(const std::string& childName, float x = 0, float y = 0, float z = 0);
    ModelSpec& withBBox(const Vec3& lo, const Vec3& hi);
    ModelSpec& meshChild(const std::string& childName, const Vec3& lo, const Vec3& hi);
    ModelSpec& withFigure(const std::string& texture, const sample::Colour& body, const sample::Colour& limb);

    std::string file() const { return name + ".bdae"; }
    //! The model's files: its scene file, then its textures.
    std::vector<std::pair<std::string, Bytes>> files() const;
    //! The clip of that name; null when there is none.
    const ClipSpec* findClip(const std::string& clipName) const;
    SceneSpec scene() const;
    //! A box mesh in the model's colour.
    MeshSpec boxMesh(const Vec3& lo, const Vec3& hi) const;
};

//! The file stem of an actor type id (the game's model-name table).
typedef std::function<std::string(int type)> ModelNames;

//! The player's models: "hero" (type 0), the form models 43, 48, 58, 61, 3,
//! 47 and 8, the whirl 57 and the snowball 84. Each has a "bbox", the hand
//! nodes "dick" and "dick_l", the throw bone "Bone12", the scope bone
//! "Bone1" and every clip the player starts, one after the other at the
//! default length unless a length is given for that clip; the snowball also
//! has its halves "Box01" and "Object01". The hero shows the skinned figure
//! in HeroTexture (HeroBody and HeroLimb), the others a box.
struct PlayerKit
{
    static constexpr const char* HeroTexture = "hero_skin.tga";
    static constexpr sample::Colour HeroBody = {240, 140, 60};
    static constexpr sample::Colour HeroLimb = {150, 50, 200};

    static const std::vector<int>& types();
    //! Every clip name the player starts, in the kit's order.
    static const std::vector<std::string>& clipNames();

    int32_t clipLength = 1000;
    std::map<std::string, int32_t> lengths;

    ModelSpec model(int type, const ModelNames& names) const;
    std::vector<ModelSpec> models(const ModelNames& names) const;
};

//! A level with its models, as files.
struct LevelFiles
{
    explicit LevelFiles(int levelIndex = 0) : level(levelIndex) {}

    enum Layout
    {
        Loose,  //!< every file in the folder
        Archive //!< scene and models in "data.bar", "scripts.bar" beside it
    };

    LevelSpec level;
    std::vector<ModelSpec> models;

    //! The scene and model files (name, bytes) with the models' textures,
    //! scene first; missing models left out.
    std::vector<std::pair<std::string, Bytes>> sceneFiles() const;
    //! The content of "scripts.bar": the level's entry at its index, an
    //! empty entry at every index before it.
    Bytes scriptsContent() const;
    //! The scene and model files into an archive being built (stored).
    void addTo(ZipWriter& zip) const;
    //! Writes the files into folder; false when one cannot be written.
    bool write(const std::string& folder, Layout layout = Loose) const;
    //! The model of that stem; null when there is none.
    ModelSpec* model(const std::string& stem);
};

} // namespace formats
} // namespace velmora

#endif
