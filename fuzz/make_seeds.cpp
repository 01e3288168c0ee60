// Writes the seed corpus of every fuzz target, made with the format writers
// of tools/formats: <folder>/<target>/<seed>. Run at build time, so nothing
// binary is kept in the repository.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BdaeAnimation.h"
#include "BdaeWriter.h"
#include "ByteOutput.h"
#include "ImageFiles.h"
#include "LevelResource.h"
#include "PvrWriter.h"
#include "SoundFiles.h"
#include "BitmapFontWriter.h"
#include "PackedFile.h"
#include "SampleScene.h"
#include "SaveFile.h"
#include "SpriteBankWriter.h"
#include "TextFiles.h"
#include "ZipWriter.h"
// The game targets: the sample data's level entries.
#include "PackedEntries.h"
#include "MenuScenes.h"
#include "SampleData.h"
#include "SampleLevel.h"
#include "SampleWorlds.h"
#include "SceneSpec.h"
// The scene database test files: every record kind the validation checks,
// skins, morphs and animations.
#include "AnimatedSceneFile.h"
#include "ConstructionFile.h"
#include "MeshFile.h"
#include "RichSceneFile.h"
#include "SkinFile.h"

using namespace velmora::formats;
namespace bdae = velmora::formats::bdae;

namespace
{
std::string Root;

void seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(Root + "/" + target);
    if (!saveBytes(Root + "/" + target + "/" + name, bytes))
        std::fprintf(stderr, "make_seeds: could not write %s/%s\n", target.c_str(), name.c_str());
}

Bytes pattern(size_t n, unsigned step)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(i * step / 7);
    return b;
}

void zipSeeds()
{
    ZipWriter plain;
    plain.add("data/level.bdae", pattern(300, 3), ZipEntry::Deflated);
    plain.add("readme.txt", std::string("hello"));
    plain.add("empty/", Bytes());
    seed("zip", "plain", plain.build(true));
    seed("zip", "no_central", plain.build(false));

    // The game's data archive as the sample scene fills it.
    ZipWriter data;
    velmora::formats::addSampleScene(data);
    seed("zip", "sample_data", data.build(true));

    ZipWriter wide;
    ZipEntry e;
    e.name = "wide.bin";
    e.data = pattern(200, 5);
    e.method = ZipEntry::Deflated;
    e.zip64 = true;
    wide.add(e);
    e.name = "described.bin";
    e.dataDescriptor = true;
    wide.add(e);
    e.zip64 = false;
    e.name = "described32.bin";
    e.descriptorSignature = false;
    wide.add(e);
    wide.add("last.txt", std::string("last"));
    seed("zip", "zip64_and_descriptors", wide.build(true));

    // Entries that do not match their CRC-32, between sound ones.
    ZipWriter damaged;
    damaged.add("first.txt", std::string("first"));
    ZipEntry bad;
    bad.name = "flipped.bin";
    bad.data = pattern(120, 3);
    bad.flipDataByte = true;
    damaged.add(bad);
    bad.name = "wrong_crc.bin";
    bad.method = ZipEntry::Deflated;
    bad.flipDataByte = false;
    bad.crcField = 0x12345678u;
    damaged.add(bad);
    damaged.add("last.txt", std::string("last"), ZipEntry::Deflated);
    seed("zip", "crc_mismatch", damaged.build(true));
}

void imageSeeds()
{
    TgaFile t;
    t.width = 3;
    t.height = 2;
    t.depth = 24;
    t.pixels = pattern(18, 11);
    seed("tga", "plain24", writeTga(t));
    t.depth = 32;
    t.descriptor = 0x20;
    t.footer = true;
    const Bytes px = pattern(24, 13);
    t.imageType = 10;
    t.pixels = encodeTgaRle(px.data(), 6, 4);
    seed("tga", "rle32_footer", writeTga(t));
    t.imageType = 2;
    t.depth = 16;
    t.pixels = pattern(12, 3);
    t.idField = Bytes(3, 'i');
    t.colourMapType = 1;
    t.colourMapLength = 2;
    t.colourMapEntryBits = 24;
    t.colourMap = Bytes(6, 9);
    seed("tga", "plain16_id_map", writeTga(t));

    const char* kinds[] = {"DXT1", "DXT3", "DXT5"};
    const uint32_t blockBytes[] = {8, 16, 16};
    for (int k = 0; k < 3; ++k)
    {
        DdsFile d;
        d.width = 8;
        d.height = 8;
        d.mipMapCount = 4;
        d.flags |= 0x20000;
        std::copy(kinds[k], kinds[k] + 4, d.fourCC);
        d.data = pattern(blockBytes[k] * (4 + 1 + 1 + 1), 17);
        seed("dds", kinds[k], writeDds(d));
        seed("compressed", kinds[k], [&] {
            Bytes b = {static_cast<uint8_t>(2 + k), 8, 8, 0};
            const Bytes blocks = pattern(blockBytes[k] * 4, 29);
            b.insert(b.end(), blocks.begin(), blocks.end());
            return b;
        }());
    }
    for (bool twoBpp : {true, false})
    {
        Bytes b = {static_cast<uint8_t>(twoBpp ? 0 : 1), 16, 8, 1};
        const Bytes level = uniformPvrtcLevel(16, 8, twoBpp, 0x1B1B1B1Bu, pvrtcOpaqueA(31, 0, 3),
                                              pvrtcTranslucentB(4, 2, 15, 7), true);
        b.insert(b.end(), level.begin(), level.end());
        seed("compressed", twoBpp ? "pvrtc2" : "pvrtc4", b);

        PvrTexture p;
        p.width = 16;
        p.height = 16;
        p.pixelType = twoBpp ? PvrPVRTC2 : PvrPVRTC4;
        p.alpha = true;
        for (uint32_t s = 16; s >= 1; s /= 2)
            p.levels.push_back(uniformPvrtcLevel(s, s, twoBpp, 0xE4E4E4E4u, pvrtcOpaqueA(3, 20, 9),
                                                 pvrtcOpaqueB(30, 1, 12), false));
        seed("pvr", twoBpp ? "pvrtc2_mips" : "pvrtc4_mips", buildPvr(p));
    }
    for (uint16_t bits : {4, 8, 24, 32})
    {
        BmpFile b;
        b.width = 5;
        b.height = bits == 8 ? -3 : 3;
        b.bitsPerPixel = bits;
        if (bits <= 8)
            b.palette = {0x00102030u, 0x00A0B0C0u, 0x00FF0000u, 0x000000FFu};
        b.pixels = pattern(bmpRowBytes(5, bits) * 3, 19);
        seed("bmp", "bits" + std::to_string(bits), writeBmp(b));
    }
    {
        BmpFile b;
        b.width = 4;
        b.height = 2;
        b.bitsPerPixel = 8;
        b.compression = 1;
        b.palette = {0x00102030u, 0x00A0B0C0u};
        b.pixels = {4, 1, 0, 0, 2, 0, 1, 0, 0, 1};
        seed("bmp", "rle8", writeBmp(b));
    }

    PvrTexture p;
    p.width = 4;
    p.height = 2;
    p.pixelType = PvrRGBA8888;
    p.levels.push_back(pattern(32, 7));
    seed("pvr", "rgba8888", buildPvr(p));
    p.pixelType = PvrRGB565;
    p.levels[0] = pattern(16, 9);
    seed("pvr", "rgb565", buildPvr(p));
}

// Scene database files: each a seed of the blob target and of the deep
// scene target.
void bdaeSeed(const std::string& name, const Bytes& bytes)
{
    seed("bdae", name, bytes);
    seed("scene", name, bytes);
}

void bdaeSeeds()
{
    {
        BdaeWriter w;
        auto scene = w.root().vec(bdae::Root::VisualScenes, 1, bdae::Size::VisualScene);
        scene.str(bdae::VisualScene::Id, "scene").str(bdae::VisualScene::Name, "Scene");
        auto nodes = w.nodes(scene, bdae::VisualScene::Nodes, {"first", "second"});
        nodes.f32s(bdae::Node::Position, {1, 2, 3});
        w.nodes(nodes, bdae::Node::Children, {"child"});
        w.instance(w.root().vec(bdae::Root::Scene, 1, bdae::Size::Instance), bdae::Instance::VisualScene,
                   "#scene");
        bdaeSeed("scene", w.bytes());
    }
    {
        BdaeWriter w;
        w.setTableAtEnd(true);
        w.library(bdae::Root::Images, 2).str(bdae::Image::Id, "image").str(bdae::Image::FileName, "rock.tga");
        bdaeSeed("table_at_end", w.bytes());
    }
    {
        BdaeWriter w;
        w.add(16).u32(0, 7);
        bdaeSeed("no_pointers", w.bytes());
    }
    {
        // A skin over a morph of two triangles, its joint a node of the scene.
        BdaeWriter w;
        auto floats = [](std::initializer_list<float> v) {
            Bytes b(v.size() * 4);
            std::memcpy(b.data(), v.begin(), b.size());
            return b;
        };
        auto geometries = w.library(bdae::Root::Geometries, 2);
        w.geometrySeparate(geometries[0], "base",
                           {{6, 9, floats({0, 0, 0, 1, 0, 0, 0, 1, 0})}, {6, 9, floats({0, 0, 1, 0, 0, 1, 0, 0, 1})}});
        w.meshBuffer(w.meshBuffers(geometries[0], 1)[0], 0, 1, -1, -1, -1, {0, 1, 2});
        w.geometrySeparate(geometries[1], "target",
                           {{6, 9, floats({0, 0, 1, 2, 0, 1, 0, 2, 1})}, {6, 9, floats({0, 1, 0, 0, 1, 0, 0, 1, 0})}});
        w.meshBuffer(w.meshBuffers(geometries[1], 1)[0], 0, 1, -1, -1, -1, {0, 1, 2});
        auto controllers = w.library(bdae::Root::Controllers, 2);
        w.morph(controllers[0], "morph", "#base", {1}, {0.5f});
        BdaeWriter::SkinData skin;
        skin.joints = {"joint"};
        skin.weights = {1.0f, 0.5f};
        skin.influenceCounts = {1, 2, 0};
        skin.pairs = {{0, 0}, {0, 1}, {0, 1}};
        skin.jointBoxes = {{-1, -1, -1, 1, 1, 1}};
        w.skin(controllers[1], "skin", "#morph", skin);
        auto scene = w.library(bdae::Root::VisualScenes, 1);
        auto nodes = w.visualScene(scene, "vs", "Scene", {"body", "joint"});
        w.instance(w.instances(nodes[0], 1), bdae::Instance::Controller, "#skin");
        nodes[1].str(bdae::Node::ScopeId, "joint").f32s(bdae::Node::Position, {0, 2, 0});
        w.instance(w.library(bdae::Root::Scene, 1), bdae::Instance::VisualScene, "#vs");
        bdaeSeed("skin_over_morph", w.bytes());

        // The same two controllers as modules of a modular skin, with an
        // empty slot between them.
        auto more = w.library(bdae::Root::Controllers, 3);
        w.morph(more[0], "morph", "#base", {1}, {0.5f});
        w.skin(more[1], "skin", "#morph", skin);
        w.modularSkin(more[2], "character", {{"#skin", {}}, {"", {}}, {"#morph", {}}});
        w.instance(w.instances(nodes[0], 1), bdae::Instance::Controller, "#character");
        bdaeSeed("modular", w.bytes());
    }
    {
        // Animation: a track, a clip library and triggered events.
        BdaeWriter w;
        bdae::AnimationSpec move;
        move.type = bdae::ChannelType::Position;
        move.times = {0, 500, 1000};
        move.values = bdae::floatKeys({0, 0, 0, 1, 2, 3, 4, 5, 6});
        bdae::writeAnimations(w, {move});
        w.clips({{"idle", 0, 500}, {"Run", 500, 1000}});
        w.triggeredEvents({100, 500, 900}, {1, 5, 9});
        bdaeSeed("clips_events", w.bytes());
    }
    {
        BdaeWriter w;
        scenetest::writeMeshFile(w);
        bdaeSeed("meshes", w.bytes());
    }
    {
        BdaeWriter w;
        scenetest::writeRichFile(w);
        bdaeSeed("rich", w.bytes());
    }
    {
        BdaeWriter w;
        scenetest::writeConstructionFile(w);
        bdaeSeed("cameras_lights_forces", w.bytes());
    }
    {
        BdaeWriter w;
        bdae::writeAnimations(w, {{bdae::ChannelType::Position, {0, 100}, bdae::floatKeys({0, 0, 0, 1, 2, 3})}});
        bdaeSeed("animation", w.bytes());
    }
    bdaeSeed("sample_scene", velmora::formats::writeSampleScene().bytes);

    // The deep target's own: the skin, morph and animated scene files.
    {
        BdaeWriter w;
        skintest::SkinOptions o;
        o.jointBoxes = true;
        o.longerSecondBuffer = true;
        skintest::writeSkinFile(w, o);
        seed("scene", "skin", w.bytes());
    }
    {
        BdaeWriter w;
        skintest::writeMorphFile(w);
        seed("scene", "morphs", w.bytes());
    }
    {
        BdaeWriter w;
        scenetest::writeAnimatedScene(w);
        seed("scene", "animated", w.bytes());
    }
}
// The game's own files. Sprite, font and text targets take the unpacked
// content (they pack it themselves); the packed target takes whole files.
void gameSeeds()
{
    SpriteBank bank;
    bank.modules = {{0, 0, 8, 8}, {8, 0, 4, 16}};
    SpriteFModule placed;
    placed.x = 3;
    placed.flags = 0x01;
    SpriteFModule second;
    second.index = 1;
    bank.addFrame({placed, second}, 1, 2, 12, 16);
    SpriteFModule frameInFrame;
    frameInFrame.flags = 0x10;
    bank.addFrame({frameInFrame});
    SpriteAFrame a0;
    a0.duration = 2;
    a0.x = -3;
    SpriteAFrame a1;
    a1.frame = 1;
    bank.addAnim({a0, a1});
    const Bytes library = buildSpriteLibraryContent({buildSpriteBank(bank)});
    seed("sprite", "two_frames", library);
    SpriteBank old = bank;
    old.version = 991;
    old.wideFModules = false;
    old.frameBoxes = false;
    seed("sprite", "version_991_narrow", buildSpriteLibraryContent({buildSpriteBank(old), buildSpriteBank(bank)}));
    bank.transform = true;
    seed("sprite", "transform", buildSpriteLibraryContent({buildSpriteBank(bank)}));

    BitmapFont font = BitmapFont::uniform(100, 6, 8);
    font.adjust = 1;
    font.baselineShift = 2;
    font.glyphs[33].advance = 9;
    font.glyphs[34].left = -2;
    seed("font", "latin", buildSpriteLibraryContent({buildSpriteBank(buildBitmapFont(font).bank)}));

    seed("packed", "sprites", buildPackedFile(library));
    seed("packed", "index_out_of_order", buildPackedFile(buildEntryIndex({pattern(40, 3), pattern(9, 5), pattern(300, 7)}, {2, 0, 1})));
    PackedFileOptions cut;
    cut.cutStream = 5;
    cut.trailingBytes = 3;
    seed("packed", "cut", buildPackedFile(pattern(5000, 3), cut));

    // Text seeds: a language byte, then the unpacked content.
    auto text = [](uint8_t language, const Bytes& content) {
        Bytes b = {language};
        b.insert(b.end(), content.begin(), content.end());
        return b;
    };
    TextPack p0;
    p0.strings = {u"Hello", u"", u"^1Tag#ged|text\n", u"\xFF01 wide"};
    TextPack p1;
    p1.strings = {u"World"};
    seed("text", "two_packs", text(0, buildTextFileContent({p0, p1, TextPack()})));
    TextPack empty;
    seed("text", "empty_packs", text(0, buildTextFileContent({empty, empty})));
    TextPack jp;
    jp.strings = {u"\x3042\x3044\x3046 ok", u"^1\x65E5\x672C|\x4E00 ~#", u"\x3093\x3093\x3093\x3093 \x30A2"};
    seed("text", "japanese", text(5, buildTextFileContent({jp, p1})));
    TextPack kr;
    kr.strings = {u"\xC548\xB155 \xD558\xC138\xC694", u"Go! \xAC8C\xC784"};
    seed("text", "korean", text(6, buildTextFileContent({kr, p0})));

    seed("chartable", "kana", buildCharTable({0x3042, 0x3044, 0x3042, 0xFF01, 0x20, 0x7C}));
}

// The save file: a new record, an all-done one of an older version, one
// with damaged values, and a short one.
void saveSeeds()
{
    SaveFile fresh;
    seed("save", "new", buildSaveFile(fresh));
    SaveFile done = fresh;
    done.version = 8;
    done.counter = 41;
    done.language = 5;
    for (int32_t& w : done.worldStates)
        w = 3;
    for (int32_t& l : done.levelStates)
        l = 3;
    done.checkPointLevel = 12;
    done.checkPointPos[1] = 7.5f;
    done.cameraMode = 2;
    done.bossStage = 3;
    SaveFileOptions longer;
    longer.trailing = {1, 2, 3};
    seed("save", "version_8_done", buildSaveFile(done, longer));
    SaveFile damaged = fresh;
    damaged.language = 42;
    damaged.continueLevel = 99;
    damaged.checkPointLevel = 30;
    damaged.levelStates[3] = 17;
    damaged.soundOn = 5;
    damaged.pad33[1] = 9;
    seed("save", "damaged", buildSaveFile(damaged));
    SaveFileOptions cut;
    cut.fileSize = 100;
    done.version = 7;
    seed("save", "short_version_7", buildSaveFile(done, cut));
    // The last byte picks a failing system call of the store (1-7: open for
    // reading, open for writing, read, write, flush, sync, rename; bit 3: its
    // second call): a record that must be written back, and a damaged one.
    for (uint8_t step = 1; step <= 7; ++step)
    {
        SaveFileOptions failing;
        failing.trailing = {step};
        seed("save", "upgrade_failing_" + std::to_string(step), buildSaveFile(done, failing));
        failing.trailing = {static_cast<uint8_t>(step | 8)};
        seed("save", "damaged_failing_" + std::to_string(step | 8), buildSaveFile(damaged, failing));
    }
}

void scriptsSeeds()
{
    LevelEntry small;
    small.waypoint(1, {10, 20, 3}).kindIs(13).withParams({2, 0}).link(1).extra(9, {1, 0, 0});
    small.waypoint(2, {14, 20, 3});
    small.script(0).action(4, {1, 2});
    seed("scripts", "small", small.bytes());

    LevelEntry full = small;
    full.membersPerCategory = 2;
    full.categories = {{-3, {1, 2}}, {4, {3, 4}}};
    full.script(7);
    LevelCutscene c;
    c.id = 1;
    c.steps = {{1, 2, 3, 4}};
    c.keysA = {{{0x10, 0x1234, 3, 4, 5}, {6, 7}, std::nullopt}};
    c.keysB = {{{1, 2, 3, 4, 5}, {}, std::nullopt}};
    full.cutscenes = {c};
    seed("scripts", "full", full.bytes());

    seed("scripts", "empty", LevelEntry().bytes());
}
// fuzz_level: the level byte, the entry, then the pad keys of 20 steps, two
// bytes each; keysOf(step) gives a step's keys (by default run right,
// jumping every fifth step, attacking every seventh).
uint16_t runRight(int step)
{
    return static_cast<uint16_t>(0x02 | (step % 5 == 4 ? 0x10 : 0) | (step % 7 == 6 ? 0x20 : 0));
}

Bytes levelSeed(int level, const Bytes& entry, uint16_t (*keysOf)(int) = &runRight)
{
    Bytes b{static_cast<uint8_t>(level)};
    b.insert(b.end(), entry.begin(), entry.end());
    for (int step = 0; step < 20; ++step)
    {
        const uint16_t keys = keysOf(step);
        b.push_back(static_cast<uint8_t>(keys));
        b.push_back(static_cast<uint8_t>(keys >> 8));
    }
    return b;
}

// Other ways through a level: walking left and up with jumps and the action
// key, then the pad's full-strength directions with down-side slides and
// attacks.
uint16_t walkLeftUp(int step)
{
    return static_cast<uint16_t>((step < 10 ? 0x1000 : 0x2000) | (step % 3 == 2 ? 0x10 : 0) | (step % 4 == 1 ? 0x40 : 0));
}

uint16_t padSlides(int step)
{
    return static_cast<uint16_t>((step < 8 ? 0x0100 : 0x0200) | (step % 4 == 3 ? 0x0800 : 0) |
                                 (step % 3 == 0 ? 0x20 : 0) | (step % 6 == 5 ? 0x10 : 0));
}

void levelSeeds()
{
    // Every level the sample data makes, its entry at its own level index:
    // the level then loads its own scene, models, pools and tables.
    const std::vector<LevelFiles> levels = velmora::sampledata::sampleLevels();
    const Bytes empty = LevelEntry().bytes();
    for (size_t level = 0; level < levels.size(); ++level)
    {
        const Bytes entry = levels[level].level.entry.bytes();
        if (entry != empty)
            seed("level", "sample_level_" + std::to_string(level), levelSeed(static_cast<int>(level), entry));
    }
    for (int level : {1, 5})
    {
        const Bytes entry = levels[static_cast<size_t>(level)].level.entry.bytes();
        seed("level", "walk_left_up_level_" + std::to_string(level), levelSeed(level, entry, &walkLeftUp));
        seed("level", "pad_slides_level_" + std::to_string(level), levelSeed(level, entry, &padSlides));
    }

    // Every sample level with the player started a third and two thirds of
    // the way to its farthest way point, at the way point nearest there: in
    // an input's few seconds he meets what stands further on (its actors'
    // attacks, riding pieces, the boss) rather than only the start.
    for (size_t level = 0; level < levels.size(); ++level)
    {
        const LevelEntry& entry = levels[level].level.entry;
        auto player = std::find_if(entry.waypoints.begin(), entry.waypoints.end(),
                                   [](const LevelWaypoint& w) { return w.kind == 13; });
        if (player == entry.waypoints.end())
            continue;
        std::vector<std::pair<float, size_t>> byDistance;
        for (size_t i = 0; i < entry.waypoints.size(); ++i)
        {
            const LevelWaypoint& w = entry.waypoints[i];
            if (w.kind == 13)
                continue;
            const float dx = w.pos[0] - player->pos[0], dy = w.pos[1] - player->pos[1];
            byDistance.push_back({dx * dx + dy * dy, i});
        }
        if (byDistance.size() < 3)
            continue;
        std::sort(byDistance.begin(), byDistance.end());
        for (int third : {1, 2})
        {
            LevelEntry moved = entry;
            const LevelWaypoint& at = entry.waypoints[byDistance[byDistance.size() * third / 3].second];
            LevelWaypoint& boy = moved.waypoints[static_cast<size_t>(player - entry.waypoints.begin())];
            boy.pos = {at.pos[0], at.pos[1], std::max(at.pos[2], player->pos[2]) + 1.0f};
            seed("level", "sample_level_" + std::to_string(level) + "_from_" + std::to_string(third) + "_third",
                 levelSeed(static_cast<int>(level), moved.bytes()));
        }
    }

    // The sample level with the player's way point at y = -2.48e28: its
    // path and camera once met a NaN that became an integer.
    const LevelEntry sample = velmora::sampledata::levelZero().level.entry;
    LevelEntry far = sample;
    for (LevelWaypoint& w : far.waypoints)
        if (w.kind == 13)
            w.pos[1] = -2.48e28f;
    seed("level", "player_far_away", levelSeed(0, far.bytes()));

    // The sample level whose script with id 0, run as the loading ends,
    // hurts the player strongly: he is asked for the stunned form before
    // the restart has loaded his forms' models.
    LevelEntry hurt = sample;
    hurt.script(0).action(14, {1});
    seed("level", "strong_hurt_at_load", levelSeed(0, hurt.bytes()));

    // A script run as the loading ends that takes every kind of action once
    // (a cut-scene around the camera, the actors, a dialogue, the effects
    // and the music), in the first two sample levels.
    for (int level : {0, 1})
    {
        LevelEntry staged = levels[static_cast<size_t>(level)].level.entry;
        staged.scripts.insert(staged.scripts.begin(), LevelScript());
        staged.scripts.front()
            .action(100)
            .action(10, {1})
            .action(12, {1, 300, 100})
            .action(102, {0, 0, 0, 300})
            .action(105, {2, 1})
            .action(106, {2, 0, 0, 300})
            .action(107, {1})
            .action(109)
            .action(110, {0, 1})
            .action(5, {1})
            .action(6, {3})
            .action(7, {2})
            .action(103, {2, 1, 3, 300, 0, 0, 0})
            .action(104, {200})
            .action(13, {1})
            .action(108)
            .action(101);
        seed("level", "every_action_level_" + std::to_string(level), levelSeed(level, staged.bytes()));
    }
}

// fuzz_levelscene: the sample levels' scenes, each once, and the scene
// database files the deep scene target starts from (cameras, lights, skins,
// morphs and clips, which the level's loader removes or keeps).
void levelSceneSeeds()
{
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(Root + "/scene", error))
        seed("levelscene", "scene_" + file.path().filename().string(), fuzz::fileBytes(file.path().string()));
    std::vector<Bytes> scenes;
    for (const LevelFiles& level : velmora::sampledata::sampleLevels())
    {
        const std::vector<std::pair<std::string, Bytes>> files = level.sceneFiles();
        if (files.empty() || std::find(scenes.begin(), scenes.end(), files[0].second) != scenes.end())
            continue;
        scenes.push_back(files[0].second);
        seed("levelscene", files[0].first, files[0].second);
    }
}

// fuzz_frontend: the first byte chooses the file the rest replaces (k % 3:
// door room scene, its first animator file, a menu bank). The rooms' own
// files come from the writers of the front end's rooms.
void frontendSeeds()
{
    for (int n = 0; n < 7; ++n)
    {
        const MenuRoom room = velmora::sampledata::menuRoom(n);
        Bytes scene{static_cast<uint8_t>(3 * n)};
        const Bytes roomBytes = sceneBytes(menuRoomScene(room));
        scene.insert(scene.end(), roomBytes.begin(), roomBytes.end());
        seed("frontend", "room_" + std::to_string(n), scene);
        Bytes animator{static_cast<uint8_t>(3 * n + 1)};
        const Bytes animatorBytes = sceneBytes(menuRoomAnimator(room, 1));
        animator.insert(animator.end(), animatorBytes.begin(), animatorBytes.end());
        seed("frontend", "room_" + std::to_string(n) + "_ani1", animator);
    }
}

// Musepack: silent SV7 files as the game's own (no Debian tool writes SV7),
// and short SV8 tones from Debian's encoder when it is installed.
void mpcSeeds()
{
    seed("mpc", "sv7_one_frame", writeSilentSv7(1));
    seed("mpc", "sv7_48k", writeSilentSv7(3, 1));
    seed("mpc", "sv7_32k_claims_fewer", writeSilentSv7(4, 3, 2));
    std::filesystem::create_directories(Root + "/mpc");
    const std::vector<int16_t> stereo = sineTone(44100, 2, 3000, 440, {0.5, 0.25});
    const std::vector<int16_t> mono = sineTone(32000, 1, 2000, 1000, {0.8});
    if (!writeMusepack(Root + "/mpc/sv8_stereo.mpc", 2, 44100, stereo) ||
        !writeMusepack(Root + "/mpc/sv8_mono.mpc", 1, 32000, mono))
        std::fprintf(stderr, "make_seeds: no Musepack encoder, SV7 seeds only\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    Root = argv[1];
    zipSeeds();
    imageSeeds();
    bdaeSeeds();
    gameSeeds();
    saveSeeds();
    scriptsSeeds();
    levelSeeds();
    levelSceneSeeds();
    frontendSeeds();
    mpcSeeds();
    return 0;
}
