/*
 * Turns descriptions of a level and its models into scene files, textures and a scripts file.
 * LevelSpec and ModelSpec just collect shapes, nodes, waypoints and clips; their scene() methods
 * then build a SceneSpec from whatever has been collected by that time. PlayerKit fills in one
 * ModelSpec for each of its model types, all with the same clip list. LevelFiles comes last: it
 * serialises the level, its animators and its models, and writes them to an archive or as loose
 * files.
 */
#include "LevelBuilder.h"

#include <algorithm>

#include "PackedFile.h"
#include "ZipWriter.h"

namespace velmora
{
namespace formats
{

namespace
{
// Indexed by the value of ColKind, so the order here must follow that enum.
const char* const k_colBaseNames[] = {"col_solid", "col_glue", "col_nail", "col_left_roll",
                                      "col_right_roll", "col_ice", "col_light", "col_dead"};

//! Collision and zone meshes are grey; they are hidden in the game.
const uint8_t k_hiddenGrey = 128;

std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

//! Adds a mesh of the shape and a node of that name holding it.
void addMeshNode(SceneSpec& s, const std::string& name, const Shape& shape, const uint8_t* colour,
                 const std::string& texture = std::string())
{
    MeshSpec m = MeshSpec::of(shape);
    if (colour)
        m.coloured(colour[0], colour[1], colour[2]);
    else
        m.coloured(k_hiddenGrey, k_hiddenGrey, k_hiddenGrey);
    if (!texture.empty())
        m.textured(texture);
    s.meshes.push_back(m);
    // The node refers to its mesh by index, so the mesh has to be pushed first. Meshes are just
    // appended, which keeps earlier indices valid.
    s.nodes.push_back(NodeSpec(name).withMesh(static_cast<int>(s.meshes.size()) - 1));
}
} // namespace

const char* colBaseName(ColKind kind)
{
    return k_colBaseNames[static_cast<int>(kind)];
}

// Levels 0 to 19 fall into groups of four: level 5 gives 5 / 4 + 1 = 2 and 5 % 4 + 1 = 2, so
// level_2_2.bdae. Levels 20 to 26 form group 6 with members 1 to 7. Levels above that keep the
// starting values and get level_1_0.bdae.
std::string levelSceneFile(int level)
{
    int w = 1, s = 0;
    if (level <= 19)
        w = level / 4 + 1, s = level % 4 + 1;
    else if (level <= 26)
        w = 6, s = level - 19;
    return "level_" + std::to_string(w) + "_" + std::to_string(s) + ".bdae";
}

int levelScriptsEntry(int level)
{
    // Entry 0 belongs to level 27, which moves the others up by one: level 0 has entry 1 and level
    // 26 has entry 27.
    return level == 27 ? 0 : level + 1;
}

// ---- Level -----------------------------------------------------------------------

std::string LevelSpec::collide(ColKind kind, const Shape& shape)
{
    const std::string base = colBaseName(kind);
    int n = 1;
    // Numbers each kind on its own: with two col_solid meshes present, the next is col_solid03.
    // The length test lets just the base plus two characters count, and a mesh from collideNamed
    // counts too if its name has that form.
    for (const LevelMesh& m : collision)
        if (m.name.size() == base.size() + 2 && m.name.compare(0, base.size(), base) == 0)
            ++n;
    const std::string name = base + twoDigits(n);
    collision.push_back({name, shape});
    return name;
}

void LevelSpec::collideNamed(const std::string& name, const Shape& shape)
{
    collision.push_back({name, shape});
}

std::string LevelSpec::gravityZone(const Vec3& lo, const Vec3& hi)
{
    const std::string name = "gravity" + std::to_string(gravity.size() + 1);
    gravity.push_back({name, shape::box(lo, hi)});
    return name;
}

LevelDecor& LevelSpec::show(const std::string& name, const Shape& shape, uint8_t r, uint8_t g, uint8_t b)
{
    LevelDecor d;
    d.name = name;
    d.shape = shape;
    d.colour[0] = r;
    d.colour[1] = g;
    d.colour[2] = b;
    decor.push_back(d);
    // Refers to the stored entry, not to the local copy, so the caller can go on to set its
    // texture.
    return decor.back();
}

std::string LevelSpec::animatorFile(int n) const
{
    const std::string scene = sceneFile();
    // Cuts the 5 characters of ".bdae": level_2_2.bdae with n = 1 becomes level_2_2_ani1.bdae.
    return scene.substr(0, scene.size() - 5) + "_ani" + std::to_string(n) + ".bdae";
}

LevelWaypoint& LevelSpec::waypoint(int16_t kind, const Vec3& pos)
{
    // The number given is the count so far, so a waypoint's number is its place in the list.
    // chain() depends on that.
    return entry.waypoint(static_cast<int16_t>(entry.waypoints.size()), pos).kindIs(kind);
}

// Links each point to the next and returns the number of the first. With 4 waypoints present,
// three points become 4, 5 and 6, linked 4 to 5 and 5 to 6, and 6 gets no link. A link is set
// before its target is added, so nothing else may add waypoints in between. For no points the
// result is the current count, a number no waypoint has yet.
int LevelSpec::chain(int16_t kind, const std::vector<Vec3>& points)
{
    const int first = static_cast<int>(entry.waypoints.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        LevelWaypoint& w = waypoint(kind, points[i]);
        if (i + 1 < points.size())
            w.link(static_cast<int16_t>(first + i + 1));
    }
    return first;
}

SceneSpec LevelSpec::scene() const
{
    SceneSpec s;
    if (ground)
        addMeshNode(s, "ground", *ground, groundColour, groundTexture);
    for (const LevelDecor& d : decor)
        addMeshNode(s, d.name, d.shape, d.colour, d.texture);
    // Collision, gravity and path meshes pass no colour, which makes addMeshNode paint them grey.
    for (const LevelMesh& m : collision)
        addMeshNode(s, m.name, m.shape, nullptr);
    for (const LevelMesh& m : gravity)
        addMeshNode(s, m.name, m.shape, nullptr);
    if (path)
        addMeshNode(s, "col_path", *path, nullptr);
    if (cameraAndLight)
    {
        s.nodes.push_back(NodeSpec("camera").withCamera().at(0, -10, 5));
        s.nodes.push_back(NodeSpec("light").withLight().at(0, 0, 20));
    }
    return s;
}

// ---- Models ----------------------------------------------------------------------

namespace
{
//! The engine's quaternion (x, y, z, w) that takes x to y, y (the figure's
//! up) to z and its face (-z) to -x: a flat figure turned to the side, so
//! that a camera beside his path sees it while he runs along the path.
const float k_figureTurn[4] = {-0.5f, -0.5f, -0.5f, 0.5f};

//! Every clip of a figure swings its arms up to the horizontal and its legs
//! apart at its middle, and back by its end.
std::vector<sample::Pose> figurePoses(const std::vector<ClipSpec>& clips)
{
    // The map sorts the poses by time and keeps one for each time, whatever the order of the
    // clips. A clip from 0 to 10 gives rest at 0, the swing at 5 and rest at 10; clips without a
    // positive length give none.
    std::map<int32_t, sample::Pose> keys;
    for (const ClipSpec& c : clips)
        if (c.end > c.start)
        {
            // emplace leaves a pose already at this time alone, while the middle and the end
            // overwrite. In a clip of length 1 the middle falls on the start, and the swing
            // replaces the rest pose there.
            keys.emplace(c.start, sample::Pose{c.start, 0, 0});
            const int32_t middle = c.start + (c.end - c.start) / 2;
            keys[middle] = sample::Pose{middle, 90, 30};
            keys[c.end] = sample::Pose{c.end, 0, 0};
        }
    std::vector<sample::Pose> poses;
    for (const auto& k : keys)
        poses.push_back(k.second);
    return poses;
}
} // namespace

ModelSpec& ModelSpec::clip(const std::string& clipName, int32_t length)
{
    int32_t start = 0;
    // Looks for the latest time used by any clip, since clipAt() may have added them out of order.
    // After clips 0 to 30 and 30 to 50, a length of 20 gives 50 to 70.
    for (const ClipSpec& c : clips)
        start = std::max({start, c.start, c.end});
    return clipAt(clipName, start, start + length);
}

ModelSpec& ModelSpec::clipAt(const std::string& clipName, int32_t start, int32_t end)
{
    clips.push_back({clipName, start, end});
    return *this;
}

ModelSpec& ModelSpec::child(const std::string& childName, float x, float y, float z)
{
    children.push_back(NodeSpec(childName).at(x, y, z));
    return *this;
}

ModelSpec& ModelSpec::withBBox(const Vec3& lo, const Vec3& hi)
{
    bbox = std::array<Vec3, 2>{lo, hi};
    return *this;
}

// A non-empty texture name is what switches the figure on: scene() then builds it in place of the
// box, and files() writes the texture from these two colours.
ModelSpec& ModelSpec::withFigure(const std::string& texture, const sample::Colour& body, const sample::Colour& limb)
{
    figureTexture = texture;
    figureBody = body;
    figureLimb = limb;
    return *this;
}

ModelSpec& ModelSpec::meshChild(const std::string& childName, const Vec3& lo, const Vec3& hi)
{
    meshChildren.emplace_back(childName, std::array<Vec3, 2>{lo, hi});
    return *this;
}

// The scene comes first, then the textures it refers to by name. The colour texture has the same
// colour for body and limbs.
std::vector<std::pair<std::string, Bytes>> ModelSpec::files() const
{
    std::vector<std::pair<std::string, Bytes>> out;
    out.emplace_back(file(), sceneBytes(scene()));
    if (!figureTexture.empty())
        out.emplace_back(figureTexture, writeSkinTexture(figureBody, figureLimb));
    if (!colourTexture.empty())
    {
        const sample::Colour c = {colour[0], colour[1], colour[2]};
        out.emplace_back(colourTexture, writeSkinTexture(c, c));
    }
    return out;
}

// The first clip wins when several share the name; null when none has it.
const ClipSpec* ModelSpec::findClip(const std::string& clipName) const
{
    for (const ClipSpec& c : clips)
        if (c.name == clipName)
            return &c;
    return nullptr;
}

MeshSpec ModelSpec::boxMesh(const Vec3& lo, const Vec3& hi) const
{
    MeshSpec m = MeshSpec::of(shape::box(lo, hi));
    // The colour sits either on the mesh or in the texture that files() makes from it, so the two
    // cases share one source.
    if (colourTexture.empty())
        return m.coloured(colour[0], colour[1], colour[2]);
    return m.textured(colourTexture);
}

// Hangs everything under one body node. With noMesh the box, the bbox and the figure are left out,
// but children, mesh children and the bone are still added.
SceneSpec ModelSpec::scene() const
{
    SceneSpec s;
    NodeSpec body("body");
    const bool figure = !figureTexture.empty();
    if (!noMesh)
    {
        if (!figure)
        {
            s.meshes.push_back(boxMesh(boxLo, boxHi));
            body.withMesh(0);
        }
        if (bbox)
        {
            s.meshes.push_back(MeshSpec::of(shape::box((*bbox)[0], (*bbox)[1])));
            body.child(NodeSpec("bbox").withMesh(static_cast<int>(s.meshes.size()) - 1));
        }
        if (figure)
        {
            // The figure stands up along y facing -z: turned upright, facing
            // -x, scaled to the box's height.
            const float scale = (boxHi[2] - boxLo[2]) / sample::FigureHeight;
            // Scaling puts the feet at FeetY * scale from the node's origin. Taking that from the
            // box's bottom makes them rest on it.
            body.child(NodeSpec("figure")
                           .withFigure()
                           .scaled(scale)
                           .turned(k_figureTurn[0], k_figureTurn[1], k_figureTurn[2], k_figureTurn[3])
                           .at(0, 0, boxLo[2] - sample::FeetY * scale));
            // The poses are made from the clips as they are now, so clips added after this call
            // have no part in them.
            s.figure = FigureSpec{figureTexture, figurePoses(clips)};
        }
    }
    for (const NodeSpec& c : children)
        body.child(c);
    for (const auto& [childName, box] : meshChildren)
    {
        s.meshes.push_back(colourTexture.empty() ? MeshSpec::of(shape::box(box[0], box[1])) : boxMesh(box[0], box[1]));
        body.child(NodeSpec(childName).withMesh(static_cast<int>(s.meshes.size()) - 1));
    }
    std::string animated = body.uid;
    if (!scopeBone.empty())
    {
        body.child(NodeSpec("bone").scoped(scopeBone).at(bonePos[0], bonePos[1], bonePos[2]));
        animated = "bone";
    }
    // The body is copied into the scene here, so each child must have been added before this line.
    s.nodes.push_back(body);
    if (!clips.empty())
    {
        // One track over every clip's time that keeps its node in place.
        int32_t length = 1;
        // Clips 0 to 30 and 30 to 50 give a track of length 50. Starting from 1 keeps the length
        // above zero even if every clip is empty.
        for (const ClipSpec& c : clips)
            length = std::max({length, c.start, c.end});
        // The track has to hold the bone's own position; zeros would pull the bone to its parent's
        // origin.
        const Vec3 still = animated == "bone" ? bonePos : Vec3{0, 0, 0};
        s.animations.push_back({animated, length, still, still});
        s.clips = clips;
    }
    return s;
}

// ---- Player kit ------------------------------------------------------------------

const std::vector<int>& PlayerKit::types()
{
    static const std::vector<int> t = {0, 43, 48, 58, 61, 3, 47, 8, 57, 84};
    return t;
}

// The order matters: model() lays the clips end to end in it, so a name put in the middle shifts
// the times of all that follow.
const std::vector<std::string>& PlayerKit::clipNames()
{
    static const std::vector<std::string> names = {
        "wait", "idle", "idle1", "idle2", "float", "walk", "run", "turn", "run_turn", "swim_turn", "slowdown",
        "slowdown_1", "stop_snow", "jump_pre", "jump_start", "jump_inair", "jump_pre_1", "jump_start_1",
        "jump_inair_1", "nomove_jump_pre", "nomove_jump_start", "nomove_ver_prejump_l", "nomove_ver_prejump_r",
        "fall_jump",
        "jump_begin_fall", "jump_begin_fall_1", "jump_roll", "fall", "fall_1", "fall_hip", "fall_landing",
        "jump_landing", "nomove_down", "cap_open", "cap_floating", "cap_close", "hurt", "kick", "attack",
        "attack_l", "toss", "toss1", "fly_attack", "fly_attack_l", "fail", "sitdown", "sitting", "standup",
        "fly_out", "nomove_idle", "nomove_walk", "nomove_ver_l", "nomove_ver_r", "swim", "swim_walk",
        "attack_ready", "cast", "hit_cookie", "hit_cookie_1", "fly", "flytoleft", "flytoright", "fly_left",
        "fly_right", "change"};
    return names;
}

ModelSpec PlayerKit::model(int type, const ModelNames& names) const
{
    ModelSpec m(names(type));
    if (type == 0)
        m.withFigure(HeroTexture, HeroBody, HeroLimb);
    m.withBBox({-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 1.0f});
    m.child("dick", 0.0f, 0.35f, 0.7f).child("dick_l", 0.0f, -0.35f, 0.7f).child("Bone12", 0.0f, 0.2f, 1.1f);
    if (type == 84)
        m.child("Box01").child("Object01");
    for (const std::string& name : clipNames())
    {
        // A length set for this name overrides the common clipLength. Entries of lengths whose
        // name is not in clipNames() have no effect.
        const auto own = lengths.find(name);
        m.clip(name, own != lengths.end() ? own->second : clipLength);
    }
    return m;
}

std::vector<ModelSpec> PlayerKit::models(const ModelNames& names) const
{
    std::vector<ModelSpec> all;
    for (int type : types())
        all.push_back(model(type, names));
    return all;
}

// ---- Files -----------------------------------------------------------------------

std::vector<std::pair<std::string, Bytes>> LevelFiles::sceneFiles() const
{
    std::vector<std::pair<std::string, Bytes>> files;
    files.emplace_back(level.sceneFile(), sceneBytes(level.scene()));
    for (size_t n = 0; n < level.animators.size(); ++n)
        files.emplace_back(level.animatorFile(static_cast<int>(n) + 1), sceneBytes(level.animators[n]));
    // A model marked missing gets no files, yet it stays in the list and model() still finds it.
    for (const ModelSpec& m : models)
        if (!m.missing)
            for (auto& f : m.files())
                files.push_back(std::move(f));
    return files;
}

// Builds two entries, a default one and this level's, and a table that says which of them each
// index uses. Level 2 has index 3, so the table is 0, 0, 0, 1; level 27 has index 0 and a table of
// just 1.
Bytes LevelFiles::scriptsContent() const
{
    // A negative index would turn into a huge size_t and a huge table, so it is raised to 0 first.
    const size_t index = static_cast<size_t>(std::max(0, levelScriptsEntry(level.level)));
    std::vector<size_t> entryOf(index + 1, 0);
    entryOf[index] = 1;
    return buildScriptsContent({LevelEntry().bytes(), level.entry.bytes()}, entryOf);
}

void LevelFiles::addTo(ZipWriter& zip) const
{
    for (const auto& f : sceneFiles())
        zip.add(f.first, f.second);
}

bool LevelFiles::write(const std::string& folder, Layout layout) const
{
    // The scripts go to a file of their own in both layouts, not into the archive.
    bool ok = writePackedFile(folder + "/scripts.bar", scriptsContent());
    if (layout == Archive)
    {
        ZipWriter zip;
        addTo(zip);
        return zip.writeFile(folder + "/data.bar") && ok;
    }
    // The save stands before "&& ok", so one failure does not keep the remaining files from being
    // tried, but the result is still false. saveBytes creates no folders, so the target folder
    // must exist.
    for (const auto& f : sceneFiles())
        ok = saveBytes(folder + "/" + f.first, f.second) && ok;
    return ok;
}

// Gives access to the stored model, so changes made through the pointer show up in files written
// later. Null when no name matches.
ModelSpec* LevelFiles::model(const std::string& stem)
{
    for (ModelSpec& m : models)
        if (m.name == stem)
            return &m;
    return nullptr;
}

} // namespace formats
} // namespace velmora
