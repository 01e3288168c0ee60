// The level builder: the shapes' faces point where the collision queries
// expect them, names and file numbers follow the level's rules, and one
// description gives the same files every time, loose or in "data.bar".

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <fstream>
#include <iterator>

#include "CMemoryReadFile.h"
#include "CZipReader.h"
#include "Folders.h"
#include "IReadFile.h"
#include "LevelBuilder.h"

namespace shape = formats::shape;
using formats::Shape;
using formats::Vec3;

namespace
{

// A file that cannot be opened gives empty bytes instead of an error; the archive test uses this
// to show that a file is absent.
formats::Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return formats::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

//! The unit normal (v1 - v0) x (v2 - v0) of triangle t.
Vec3 normalOf(const Shape& s, size_t t)
{
    // Coordinates are flat, three floats to a vertex, and indices come three to a triangle, so
    // corner k of triangle t is vertex indices[3 * t + k].
    Vec3 v[3];
    for (int k = 0; k < 3; ++k)
        for (int a = 0; a < 3; ++a)
            v[k][a] = s.xyz[3 * s.indices[3 * t + k] + a];
    const Vec3 e1 = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const Vec3 e2 = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    // The sign depends on the winding: swapping two corners of a triangle turns its normal round,
    // which is what the shape tests detect.
    Vec3 n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    // A triangle without area has length 0 here; the division then gives NaN, which fails every
    // EXPECT_NEAR.
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& c : n)
        c /= len;
    return n;
}

// Takes one normal per quad, in the order the shape adds its quads: triangles 0 and 1 are held
// against entry 0, 2 and 3 against entry 1. The size check comes first because perQuad is indexed
// without a bound; when it fails, only this helper returns and the test goes on with the next
// shape.
void expectNormals(const Shape& s, const std::vector<Vec3>& perQuad, const char* what)
{
    ASSERT_EQ(s.triangleCount(), 2 * perQuad.size()) << what;
    for (size_t t = 0; t < s.triangleCount(); ++t)
    {
        const Vec3 n = normalOf(s, t);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(n[a], perQuad[t / 2][a], 1e-5f) << what << " triangle " << t << " axis " << a;
    }
}

TEST(LevelBuilder, ShapesFaceOut)
{
    // Sine and cosine of 30 degrees. A slope rising towards +y has its normal leaning back to -y,
    // (0, -0.5, 0.866); a falling one leans to +y.
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    expectNormals(shape::floor(0, 10, 1), {{0, 0, 1}}, "floor");
    expectNormals(shape::ceiling(0, 10, 3), {{0, 0, -1}}, "ceiling");
    expectNormals(shape::wall(20, 0, 4, shape::Facing::MinusY), {{0, -1, 0}}, "wall -y");
    expectNormals(shape::wall(20, 0, 4, shape::Facing::PlusY), {{0, 1, 0}}, "wall +y");
    expectNormals(shape::slope(0, 0, 30, 5), {{0, -s30, c30}}, "slope up");
    expectNormals(shape::slope(0, 0, -30, 5), {{0, s30, c30}}, "slope down");
    expectNormals(shape::step(5, 0, 0.1f, 2), {{0, -1, 0}, {0, 0, 1}}, "step");
    expectNormals(shape::ledge(0, 4, 2, 0.5f), {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}}, "ledge");
    expectNormals(shape::pit(10, 14, 0, 3), {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, "pit");
    expectNormals(shape::box({0, 0, 0}, {1, 2, 3}),
                  {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}}, "box");
    expectNormals(shape::strip(0, 10, 0, 5, 2), {{1, 0, 0}}, "strip");

    // Where the pieces lie.
    const Shape slope = shape::slope(2, 1, 30, 6, {-1, 3});
    EXPECT_EQ(slope.min(), (Vec3{-1, 2, 1}));
    // The run of 6 along y from 2 ends at 8, and the rise is 6 * tan(30), about 3.464, so the top
    // is near z = 4.464. The height comes out of trigonometry and is compared with a tolerance,
    // the ends along y exactly.
    EXPECT_NEAR(slope.max()[2], 1 + 6 * s30 / c30, 1e-5f);
    EXPECT_EQ(slope.max()[1], 8.0f);
    const Shape pit = shape::pit(10, 14, 0, 3);
    // No x range is given, so the default of -2 to 2 shows; the depth of 3 below z = 0 gives -3.
    EXPECT_EQ(pit.min(), (Vec3{-2, 10, -3}));
    EXPECT_EQ(pit.max(), (Vec3{2, 14, 0}));
    // add() moves the indices of the appended shape past the first's vertices.
    Shape two = shape::floor(0, 1, 0);
    two.add(shape::floor(2, 3, 0));
    // The first floor has four vertices, so the second's 0, 1, 2, 0, 2, 3 become 4, 5, 6, 4, 6, 7.
    EXPECT_EQ(two.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
}

TEST(LevelBuilder, NamesAndFileNumbers)
{
    struct Case
    {
        int level;
        const char* file;
        int entry;
    };
    // Up to level 19 the names go by fours: 6 is 4 + 2, the third of the second group. Levels 20
    // to 26 form a longer sixth group. The entry is the level plus one, except for level 27, which
    // takes entry 0.
    const Case cases[] = {{0, "level_1_1.bdae", 1},  {6, "level_2_3.bdae", 7},   {19, "level_5_4.bdae", 20},
                          {20, "level_6_1.bdae", 21}, {26, "level_6_7.bdae", 27}, {27, "level_1_0.bdae", 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(formats::levelSceneFile(c.level), c.file);
        EXPECT_EQ(formats::levelScriptsEntry(c.level), c.entry);
    }

    formats::LevelSpec s;
    // Numbers run separately for each kind: the ice piece in between does not use one up, so the
    // next solid is 02.
    EXPECT_EQ(s.collide(formats::ColKind::Solid, shape::floor(0, 1, 0)), "col_solid01");
    EXPECT_EQ(s.collide(formats::ColKind::Ice, shape::floor(0, 1, 0)), "col_ice01");
    EXPECT_EQ(s.collide(formats::ColKind::Solid, shape::floor(0, 1, 0)), "col_solid02");
    EXPECT_EQ(s.collide(formats::ColKind::LeftRoll, shape::floor(0, 1, 0)), "col_left_roll01");
    EXPECT_EQ(s.collide(formats::ColKind::Dead, shape::floor(0, 1, 0)), "col_dead01");
    // A piece named by hand keeps its name as given and does not advance the glue count, so the
    // next glue piece is still 01.
    s.collideNamed("col_glue", shape::floor(0, 1, 0));
    EXPECT_EQ(s.collide(formats::ColKind::Glue, shape::floor(0, 1, 0)), "col_glue01");
    // Listed in the order of the ColKind values, since the loop casts the index to the enum.
    const char* bases[8] = {"col_solid", "col_glue", "col_nail", "col_left_roll",
                            "col_right_roll", "col_ice", "col_light", "col_dead"};
    for (int k = 0; k < 8; ++k)
        EXPECT_STREQ(formats::colBaseName(static_cast<formats::ColKind>(k)), bases[k]);

    // Way points: ids are indices; a chain links each to the next.
    EXPECT_EQ(s.waypoint(formats::wp::WP_ITEM, {1, 2, 3}).withParams({4}).scriptRow(2).area(1, {2, 3, 4}).id, 0);
    // Returns the id of the chain's first point. Id 0 is taken, so the three points are 1, 2 and
    // 3, linked 1 to 2 and 2 to 3, with no link from the last.
    EXPECT_EQ(s.chain(formats::wp::WP_PLAYER, {{0, 0, 0}, {0, 5, 0}, {0, 9, 0}}), 1);
    const auto& w = s.entry.waypoints;
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].script, 2);
    EXPECT_EQ(w[0].areaKind, 1);
    EXPECT_EQ(w[0].areaSize, (std::array<float, 3>{2, 3, 4}));
    EXPECT_EQ(w[1].links, std::vector<int16_t>{2});
    EXPECT_EQ(w[2].links, std::vector<int16_t>{3});
    EXPECT_TRUE(w[3].links.empty());
    EXPECT_EQ(w[3].id, 3);
    EXPECT_EQ(w[3].kind, 13);

    // Clips follow each other.
    formats::ModelSpec m("hero");
    // The first two clips take 0 to 300 and 300 to 800. The clip placed by hand moves the position
    // on: run starts at 900, not at 800 where walk ended, and its length of 200 takes it to 1100.
    m.clip("wait", 300).clip("walk", 500).clipAt("broken", 900, 100).clip("run", 200);
    ASSERT_EQ(m.clips.size(), 4u);
    EXPECT_EQ(m.findClip("walk")->start, 300);
    EXPECT_EQ(m.findClip("walk")->end, 800);
    EXPECT_EQ(m.findClip("run")->start, 900);
    EXPECT_EQ(m.findClip("run")->end, 1100);
    EXPECT_EQ(m.findClip("jump"), nullptr);
    EXPECT_EQ(m.file(), "hero.bdae");
}

//! A level of every kind of piece, with models and a missing one.
formats::LevelFiles sampleFiles(int level)
{
    // Built from nothing on every call, so two results can only be equal if the builder itself is
    // repeatable.
    formats::LevelFiles f(level);
    f.level.ground = shape::floor(-5, 60, 0);
    f.level.collide(formats::ColKind::Solid, shape::floor(-5, 60, 0));
    f.level.collide(formats::ColKind::Nail, shape::ledge(10, 14, 3, 0.5f));
    f.level.gravityZone({-1, 0, 0}, {1, 4, 4});
    f.level.path = shape::strip(-5, 60, 0, 6, 0);
    f.level.chain(formats::wp::WP_PLAYER, {{0, 0, 0}, {0, 30, 0}});
    f.models = formats::PlayerKit().models([](int type) { return "model" + std::to_string(type); });
    // The naming function above calls type 48 "model48". The result is used without a null check,
    // so the player kit has to keep that type.
    f.model("model48")->missing = true;
    return f;
}

TEST(LevelBuilder, OneDescriptionGivesTheSameFilesLooseOrArchived)
{
    // Folders a and b get the same loose files, c the archive.
    velmora::testing::TempFolder a, b, c;
    ASSERT_TRUE(sampleFiles(6).write(a.path()));
    ASSERT_TRUE(sampleFiles(6).write(b.path()));
    ASSERT_TRUE(sampleFiles(6).write(c.path(), formats::LevelFiles::Archive));

    // The expected count is the scene, one file per model type less the missing one, and the
    // texture.
    const auto files = sampleFiles(6).sceneFiles();
    // The hero's texture besides the models; the missing model not written.
    ASSERT_EQ(files.size(), 1u + formats::PlayerKit::types().size() - 1 + 1);
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const auto& f) { return f.first == formats::PlayerKit::HeroTexture; }),
              1);
    EXPECT_EQ(files[0].first, "level_2_3.bdae");
    for (const auto& f : files)
        EXPECT_NE(f.first, "model48.bdae");

    // The reader works on this buffer without copying or owning it (the false below), so archive
    // has to stay alive and unchanged until the zip reader is dropped.
    const formats::Bytes archive = readFile(c.file("data.bar"));
    irr::io::IReadFile* mem =
        irr::io::createMemoryReadFile(const_cast<uint8_t*>(archive.data()), static_cast<long>(archive.size()),
                                      "data.bar", false);
    irr::io::CZipReader* zip = new irr::io::CZipReader(mem, true, true);
    // The zip reader holds its own reference to the memory file, so the one from creation is given
    // up here; dropping the zip reader later frees both.
    mem->drop();
    EXPECT_EQ(zip->getFileCount(), static_cast<irr::u32>(files.size()));
    for (const auto& f : files)
    {
        const formats::Bytes loose = readFile(a.file(f.first));
        EXPECT_EQ(loose, f.second) << f.first;
        EXPECT_EQ(readFile(b.file(f.first)), loose) << f.first;
        EXPECT_TRUE(readFile(c.file(f.first)).empty()) << f.first << " is only in the archive";
        // Each opened entry is a new reader owned by the caller and needs its own drop.
        irr::io::IReadFile* entry = zip->openFile(f.first.c_str());
        ASSERT_NE(entry, nullptr) << f.first;
        formats::Bytes packed(static_cast<size_t>(entry->getSize()));
        entry->read(packed.data(), static_cast<irr::u32>(packed.size()));
        entry->drop();
        EXPECT_EQ(packed, loose) << f.first;
    }
    zip->drop();
    // The scripts are a loose file in both layouts, so they are read from the folder even for c.
    EXPECT_EQ(readFile(a.file("scripts.bar")), readFile(b.file("scripts.bar")));
    EXPECT_EQ(readFile(a.file("scripts.bar")), readFile(c.file("scripts.bar")));
}

// "scripts.bar" holds the level's entry at its index and empty entries
// before it.
TEST(LevelBuilder, ScriptsEntryAtTheLevelsIndex)
{
    // These give entries 1, 7 and 0, so the last case has no empty entry before its own, and the
    // counts are 2, 8 and 1.
    for (int level : {0, 6, 27})
    {
        const formats::LevelFiles files = sampleFiles(level);
        const formats::Bytes content = files.scriptsContent();
        const int entry = formats::levelScriptsEntry(level);
        ASSERT_GE(content.size(), 2u);
        // The count is 16 bits, low byte first, in the first two bytes.
        const int count = content[0] | (content[1] << 8);
        EXPECT_EQ(count, entry + 1) << level;
        const formats::Bytes own = files.level.entry.bytes();
        const formats::Bytes empty = formats::LevelEntry().bytes();
        // The count is followed by one 32-bit offset per entry, low byte first, measured from the
        // end of that table. With 8 entries the table ends at 2 + 32, so a stored offset of 0
        // means byte 34 of the file.
        auto offsetOf = [&](int i) {
            const size_t at = 2 + 4 * static_cast<size_t>(i);
            return static_cast<size_t>(content[at] | (content[at + 1] << 8) | (content[at + 2] << 16) |
                                       (content[at + 3] << 24)) +
                   2 + 4 * static_cast<size_t>(count);
        };
        for (int i = 0; i <= entry; ++i)
        {
            const formats::Bytes& want = i == entry ? own : empty;
            // Has to come before the comparison, which reads want.size() bytes from that offset
            // without looking at the end of content.
            ASSERT_LE(offsetOf(i) + want.size(), content.size()) << level << " entry " << i;
            EXPECT_TRUE(std::equal(want.begin(), want.end(), content.begin() + static_cast<long>(offsetOf(i))))
                << level << " entry " << i;
        }
    }
}

} // namespace
