#include "SampleData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "CLevel.h"
#include "CSfxPlayer.h"
#include "GlyphRenderer.h"
#include "ImageFiles.h"
#include "LevelBuilder.h"
#include "MenuManager.h"
#include "MenuScenes.h"
#include "PackedFile.h"
#include "PixelFont.h"
#include "SampleLevel.h"
#include "SampleStory.h"
#include "SamplePictures.h"
#include "SampleTexts.h"
#include "SampleWorlds.h"
#include "Scene3dInternal.h"
#include "SceneSpec.h"
#include "SoundFiles.h"
#include "SpriteBankWriter.h"
#include "TextFiles.h"
#include "ZipWriter.h"

namespace velmora
{
namespace sampledata
{
namespace
{
using formats::Bytes;

// Files the game reads from its install folder; any of them without our
// stamp means the folder holds someone's own data.
const char* const k_gameFiles[] = {"data.bar", "spriteslib.bar", "scripts.bar", "chartable.bin", "UK.bar",
                                   "FR.bar",   "IT.bar",         "DE.bar",      "SP.bar",        "JP.bar",
                                   "KR.bar",   "sound"};
const char* const k_languageFiles[7] = {"UK.bar", "FR.bar", "IT.bar", "DE.bar", "SP.bar", "JP.bar", "KR.bar"};

const int k_spriteBanks = 62;
//! The Latin fonts hold glyphs up to 159 (the mapping reaches 126 with "}").
const int k_latinGlyphs = 160;
//! The controls space, grave accent, vertical bar and tilde, first in
//! "chartable.bin".
const char16_t* const k_japaneseControls = u" `|~";
//! Pixel size of the kana and kanji of a Japanese font of that scale.
int japanesePixelSize(int scale)
{
    return std::max(12, 8 * scale);
}

// Sound ids of the sample sounds: the title music and the front end's effects.
const int k_titleMusic = 99;
const int k_effects[] = {43, 44, 46, 0, 45, 92, 95, 100};
const int k_soundRate = 44100;

struct FontSpec
{
    int scale;
    uint32_t colour;
    bool japanese;
};
// Fonts 0 and 2-8 by bank; 4, 5, 6 and 8 are the Japanese forms of 2, 0, 3
// and 7. Bank 1 ("word_2d.tga") holds the buttons' frames (k_banks), so no
// font is made for it (its entry here is not used).
const FontSpec k_fonts[9] = {
    {1, FONT0_COLOUR, false}, {2, 0xFF40FF80, false}, {3, FONT2_COLOUR, false},
    {2, 0xFFA0C0FF, false}, {3, 0xFFFF60A0, true},  {1, FONT0_COLOUR, true},
    {2, 0xFF60E0E0, true},  {3, 0xFF2048F0, false}, {3, 0xFF8060F0, true}};

struct Picture
{
    const char* name;
    int width, height;
    uint32_t left, right;
};
// The pictures start-up and the title load.
const Picture k_pictures[] = {
    {"splash1.tga", SPLASH_WIDTH, SPLASH_HEIGHT, SPLASH1_LEFT, SPLASH1_RIGHT},
    {"splash2.tga", SPLASH_WIDTH, SPLASH_HEIGHT, SPLASH2_LEFT, SPLASH2_RIGHT},
    {"MainMenuBG1.tga", 128, 64, 0xFF3C6450, 0xFF50643C},
    {"MainMenuBG2.tga", 128, 64, 0xFF46325A, 0xFF5A3246},
    {"MainMenuBG3.tga", 128, 64, 0xFF503C28, 0xFF285064},
    {"MainMenuBG4.tga", 128, 64, 0xFF64283C, 0xFF3C6428},
    {"Velmora.tga", 128, 32, LOGO_LEFT, LOGO_RIGHT},
    {"Velmora_de.tga", 128, 32, 0xFFF07828, 0xFF2878F0},
    {"Velmora_jp.tga", 128, 32, 0xFFF03C78, 0xFF783CF0},
    {"ship.tga", 64, 32, 0xFF8C6446, 0xFF46648C},
    // The title's star sparkles, drawn over it: clear, so that the sample
    // title shows its own two pictures.
    {"SFX_starLogo.tga", 8, 8, 0x00FFFFFF, 0x00FFFFFF},
    {"SFX_starLogo2.tga", 8, 8, 0x00FFFFFF, 0x00FFFFFF},
    {"menuRotationRay.tga", 32, 32, 0x80F0DC78, 0x8078DCF0},
    {"resultLine.tga", 64, 8, 0xFFE6A03C, 0xFF3CA0E6}};

//! The effect textures the pools, the actors and the front end load, and
//! the dots of the dotted lines: one white star serves under each name.
const char* const k_effectTextures[] = {
    "SFX_airflow.tga", "SFX_attack.tga", "SFX_attack2.tga", "SFX_attackMirage.tga", "SFX_attackMirage_flip.tga",
    "SFX_attackstone1.tga", "SFX_attackstone2.tga", "SFX_bigStar.tga", "SFX_bighalo_2d.tga", "SFX_bonusBall.tga",
    "SFX_boxPiece.tga", "SFX_boxSmog.tga", "SFX_bubble.tga", "SFX_bubble_water.tga", "SFX_cross.tga",
    "SFX_cross2.tga", "SFX_fire1.tga", "SFX_fireBall.tga", "SFX_fireBallBomb.tga", "SFX_glow.tga",
    "SFX_honey1.tga", "SFX_honeySplash.tga", "SFX_hunter.tga", "SFX_ink.tga",
    "SFX_light_2d.tga", "SFX_lighttouched.tga", "SFX_mirage.tga", "SFX_piece.tga", "SFX_platformSmallStar.tga",
    "SFX_platformStar.tga", "SFX_powerup.tga", "SFX_reJumpStar.tga", "SFX_snow1.tga", "SFX_snow2.tga",
    "SFX_snowball.tga", "SFX_star.tga", "SFX_glowForFireBall.tga", "bubble.tga", "hurt_lighting2.tga",
    "snow_man.tga", "word_ah.tga", "word_boing.tga", "word_boom.tga", "word_yeah.tga", "spot.tga"};

struct BankSpec
{
    int bank;
    int frames; //!< one module a frame
    int anims;  //!< 1: one animation through every frame; more: animation k shows frame k
    int moduleWidth, moduleHeight;
    uint32_t colours[4]; //!< of the first frames; the others' colours are made
};
// Banks besides the fonts that the title, the front end's pages (1 buttons,
// 54 stars, 55 logo, 59 menu elements, 60 markers, 61 grey box), the HUD (9
// digits, icons and pad buttons, 11 dialogue bubbles, 17, 18, 26, 27, 57), the
// main menu (46 is the final boss's bubble, a part of his menu model), the
// effect pools (41, 47, 58) and the help page's tutorial book (11, 17, 31, 32,
// 34, 42) load. Those of them that sprite actors show too hold as many
// animations as the actors' own banks.
const BankSpec k_banks[] = {{1, 36, 1, 32, 16, {0xFF2896D2, 0xFFD29628}},
                            {9, 75, 1, 32, 32, {0xFFC8503C, 0xFF3C50C8}},
                            {11, HINT_FRAMES, 1, 16, 16, {0xFF46B4A0, 0xFFA0B446}},
                            {17, 8, 1, 16, 16, {0xFFDC6E32, 0xFF326EDC}},
                            {18, 3, 1, 16, 16, {0xFFE6C828, 0xFF28C8E6}},
                            {26, 8, 1, 16, 16, {0xFF6450DC, 0xFFDC5064}},
                            {27, 12, 1, 16, 16, {0xFF1EB478, 0xFF78B41E}},
                            {31, 2, 1, 16, 16, {0xFF6E32A0, 0xFFA0326E}},
                            {32, 2, 1, 16, 16, {0xFF3CA0C8, 0xFFC8A03C}},
                            {34, COUNTDOWN_DIGITS, 1, 16, 16, {0xFF8CDC46, 0xFF46DC8C}},
                            {41, 2, 1, 16, 16, {0xFF5A28C8, 0xFFC8285A}},
                            {42, 2, 1, 16, 16, {0xFFB43C8C, 0xFF8C3CB4}},
                            {46, 2, 1, 32, 32, {0xFF50A0DC, 0xFFDCA050}},
                            {47, 2, 1, 16, 16, {0xFF28A05A, 0xFF5AA028}},
                            {54, 8, 1, 16, 16, {0xFFF0C83C, 0xFF3CC8F0}},
                            {55, 2, 1, 64, 32, {0xFFB4283C, 0xFF3C28B4}},
                            {57, 13, 1, 32, 32, {0xFF965AC8, 0xFFC85A96}},
                            {58, 2, 1, 16, 16, {0xFFD2823C, 0xFF3C82D2}},
                            {59, 11, 5, 32, 32, {0xFF78C828, 0xFF2878C8, 0xFFC87828}},
                            {60, 4, 2, 32, 16, {0xFFA03C78, 0xFF783CA0}},
                            {61, 43, 7, 16, 16, {0xFF8C8C28, 0xFF288C8C, 0xFF8C288C, 0xFFDCDCDC}}};

const BankSpec* bankSpec(int bank)
{
    for (const BankSpec& spec : k_banks)
        if (spec.bank == bank)
            return &spec;
    return nullptr;
}

// The models of the 3D menu (the menu boy, the boy, the final boss, the girl
// and the whirl) with the clips the menu starts, and its seven door scenes.
const char* const k_menuModels[] = {"hero", "boy", "boss_final", "girl", "xuanwo"};
const uint32_t k_menuModelColours[] = {0xFFFFFFFF, 0xFFE68232, 0xFF7832C8, 0xFFF05AA0, 0xFF32C8B4};
// The models the help page's tutorial book shows besides the hero.
const char* const k_tutorialModels[] = {"swordfish", "hero_fat", "mob1",       "stone",    "gate",
                                        "xuanwo_blue", "mob_ufo", "biscuit", "checkpoint", "mob_bee"};
const int k_menuScenes = 7;

std::string join(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

//! Creates the folder and its parents.
bool makeFolders(const std::string& path)
{
    if (path.empty() || isFolder(path))
        return !path.empty();
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && isFolder(path));
}

//! Whether an executable of that name is on the PATH.
bool onPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return false;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access(join(folder, program).c_str(), X_OK) == 0)
            return true;
    return false;
}

//! What the stamp records of a file it made.
struct Made
{
    uint64_t size = 0;
    uint32_t crc = 0;
    bool operator==(const Made& o) const { return size == o.size && crc == o.crc; }
};

struct Stamp
{
    bool present = false;
    int version = 0; //!< 0 when unreadable: counts as older
    bool sound = false;
    std::map<std::string, Made> files;
};

Stamp readStamp(const std::string& folder)
{
    Stamp s;
    std::ifstream in(join(folder, STAMP_FILE));
    if (!in)
        return s;
    s.present = true;
    std::string line;
    const std::string head = "velmora sample data ";
    if (std::getline(in, line) && line.compare(0, head.size(), head) == 0)
        s.version = std::atoi(line.c_str() + head.size());
    s.sound = std::getline(in, line) && line == "sound 1";
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        std::string word, name;
        Made made;
        if (fields >> word >> name >> made.size >> std::hex >> made.crc && word == "file")
            s.files[name] = made;
    }
    return s;
}

bool writeStamp(const std::string& folder, bool sound, const std::map<std::string, Made>& files)
{
    std::ofstream out(join(folder, STAMP_FILE), std::ios::trunc);
    out << "velmora sample data " << VERSION << "\nsound " << (sound ? 1 : 0) << "\n";
    char crc[9];
    for (const auto& f : files)
    {
        std::snprintf(crc, sizeof(crc), "%08x", static_cast<unsigned>(f.second.crc));
        out << "file " << f.first << " " << f.second.size << " " << crc << "\n";
    }
    return static_cast<bool>(out.flush());
}

//! The size and CRC-32 of a regular file; nothing when there is none.
std::optional<Made> measure(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Made made;
    uLong crc = crc32(0L, Z_NULL, 0);
    char buffer[65536];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
    {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(in.gcount()));
        made.size += static_cast<uint64_t>(in.gcount());
    }
    made.crc = static_cast<uint32_t>(crc);
    return made;
}

//! A picture whose left half is one colour and right half another.
Bytes twoTonePicture(int width, int height, uint32_t left, uint32_t right)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = x < width / 2 ? left : right;
    return formats::writeTga32(static_cast<uint16_t>(width), static_cast<uint16_t>(height), pixels);
}

//! The character whose glyph g is in a Latin font (0 for none): the
//! inverse of the game's Latin mapping (ASCII at c - 32, the Latin-1
//! letters at c - 100, a few marks of their own).
int latinCharacter(int g)
{
    switch (g)
    {
    case 91: return 0xBF;  // inverted question mark
    case 122: return 0xA9; // copyright sign
    case 123: return 0xA1; // inverted exclamation mark
    case 124: return 0xE0; // a grave (the mapping gives it before the ordinal sign)
    case 126: return '}';
    case 155: return 0xDF; // sharp s
    default: break;
    }
    if (g >= 1 && g <= 90)
        return g + 32;
    return g > 91 && g + 100 <= 0xFF ? g + 100 : 0;
}

//! A font from the built-in pixel font: cells of 5 x 8 pixels (times the
//! scale) advancing by 6. A Japanese font holds the characters of the
//! character table; in Japanese script its kana and kanji come from the CJK
//! font in square cells of the pixel size.
formats::BuiltFont sampleFont(const FontSpec& spec, bool script)
{
    const std::u16string japanese = japaneseChars(script);
    const int count = spec.japanese ? static_cast<int>(japanese.size()) : k_latinGlyphs;
    const int s = spec.scale;
    const int size = japanesePixelSize(s);
    const int cellHeight = spec.japanese && script ? size : 8 * s;
    std::unique_ptr<GlyphRenderer> cjk;
    if (spec.japanese && script)
        cjk.reset(new GlyphRenderer(CJK_FONT_FILE, size));
    formats::BitmapFont font;
    font.glyphs.resize(static_cast<size_t>(count));
    for (int g = 0; g < count; ++g)
    {
        formats::FontGlyph& glyph = font.glyphs[static_cast<size_t>(g)];
        const int c = spec.japanese ? japanese[static_cast<size_t>(g)] : latinCharacter(g);
        glyph.colour = spec.colour;
        glyph.height = static_cast<uint8_t>(cellHeight);
        if (cjk && c > 126)
        {
            glyph.width = static_cast<uint8_t>(size);
            glyph.advance = static_cast<uint8_t>(size);
            glyph.mask = cjk->mask(static_cast<char32_t>(c), size, size);
            continue;
        }
        glyph.width = static_cast<uint8_t>(PIXEL_GLYPH_WIDTH * s);
        glyph.advance = static_cast<uint8_t>(6 * s);
        // Pixel-font glyphs stand on the CJK glyphs' baseline.
        const std::vector<uint8_t> pixel = pixelGlyphMask(c, s, 8);
        const int top = cellHeight - 8 * s - (cellHeight > 8 * s ? (cellHeight - 8 * s) / 2 : 0);
        glyph.mask.assign(static_cast<size_t>(glyph.width) * cellHeight, 0);
        std::copy(pixel.begin(), pixel.end(), glyph.mask.begin() + static_cast<long>(top) * glyph.width);
    }
    font.newlineHeight = static_cast<uint8_t>(cellHeight);
    return formats::buildBitmapFont(font);
}

//! Animation a of a bank of several: the frame it shows. The arrows (the
//! menu elements' 0-3, the frame bank's 0-4) and the door pointer (the frame
//! bank's 6) have pictures of their own.
int animFrame(int bank, int a)
{
    const int elements[4] = {7, 8, 9, 10};
    const int frames[7] = {37, 39, 40, 41, 42, 5, 38};
    if (bank == 59 && a >= 0 && a < 4)
        return elements[a];
    return bank == 61 && a >= 0 && a < 7 ? frames[a] : a;
}

//! A bank of pictures, one frame each: the frame's own picture when it has
//! one, else a square of the frame's colour; the bank's own animations, or
//! one through the frames (and, for a sprite actor's bank, up to actorAnims
//! animations in all), or one a frame.
formats::BuiltBank sampleBank(const BankSpec& spec, int actorAnims)
{
    formats::PictureBank b;
    for (int f = 0; f < spec.frames; ++f)
    {
        const std::optional<formats::BankPicture> own = framePicture(spec.bank, f);
        b.pictures.push_back(own ? *own : Canvas(spec.moduleWidth, spec.moduleHeight, bankFrameColour(spec.bank, f)).picture());
    }
    b.anims = bankAnimations(spec.bank, spec.frames);
    if (!b.anims.empty())
        return formats::buildPictureBank(b);
    if (spec.anims == 1)
    {
        std::vector<formats::SpriteAFrame> anim(static_cast<size_t>(spec.frames));
        for (int m = 0; m < spec.frames; ++m)
        {
            anim[static_cast<size_t>(m)].frame = static_cast<uint16_t>(m);
            anim[static_cast<size_t>(m)].duration = 4;
        }
        b.anims.push_back(anim);
        // A sprite actor's bank: animation k shows frame k (of those there
        // are), as in the actors' own banks.
        for (int k = 1; k < actorAnims; ++k)
        {
            formats::SpriteAFrame shown;
            shown.frame = static_cast<uint16_t>(k % spec.frames);
            shown.duration = 4;
            b.anims.push_back({shown});
        }
    }
    else
        for (int a = 0; a < spec.anims; ++a)
        {
            formats::SpriteAFrame shown;
            shown.frame = static_cast<uint16_t>(animFrame(spec.bank, a));
            shown.duration = 4;
            b.anims.push_back({shown});
        }
    return formats::buildPictureBank(b);
}

//! The sprite actors' banks and how many animations each holds.
struct ActorBanks
{
    std::vector<std::pair<int, formats::BuiltBank>> banks;
    //! Animations a bank of the front end's table holds when sprite actors
    //! show it too; 1 for the others.
    int animsOf(int bank) const
    {
        for (const auto& b : banks)
            if (b.first == bank)
                return static_cast<int>(b.second.bank.anims.size());
        return 1;
    }
};
ActorBanks sampleActorBanks()
{
    return {actorSpriteBanks()};
}

//! The effects' shared picture: a white four-pointed star on clear.
Bytes effectStar()
{
    std::vector<uint32_t> pixels(16 * 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int dx = std::abs(2 * x - 15), dy = std::abs(2 * y - 15);
            if (dx * dy <= 12 || dx + dy <= 8)
                pixels[static_cast<size_t>(y) * 16 + x] = 0xFFFFFFFF;
        }
    return formats::writeTga32(16, 16, pixels);
}

//! The iris's hole: black with a clear round hole that touches its edges,
//! so that the closing iris is black outside the circle.
Bytes irisHole()
{
    const int size = 64;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
            pixels[static_cast<size_t>(y) * size + x] = dx * dx + dy * dy <= size * size ? 0x00000000u : 0xFF000000u;
        }
    return formats::writeTga32(size, size, pixels);
}

//! Whether bank i of the sprite table is one of the sample fonts.
bool isFontBank(int i)
{
    return i >= 0 && i < 9 && !bankSpec(i);
}

bool writeArchive(const std::string& path, int levelScale, bool script)
{
    formats::ZipWriter zip;
    for (const Picture& p : k_pictures)
        zip.add(p.name, twoTonePicture(p.width, p.height, p.left, p.right), formats::ZipEntry::Deflated);
    for (int i = 0; i < 9; ++i)
        if (isFontBank(i))
            zip.add(k_spriteImages[i], sampleFont(k_fonts[i], script).tga, formats::ZipEntry::Deflated);
    const ActorBanks actorBanks = sampleActorBanks();
    for (const BankSpec& spec : k_banks)
        zip.add(k_spriteImages[spec.bank], sampleBank(spec, actorBanks.animsOf(spec.bank)).tga,
                formats::ZipEntry::Deflated);
    // Every level's scene, level 0 with the player's models, the actors'
    // models; the menu and tutorial models the levels already hold (the
    // hero, the whirl, some of the player's forms and actors) are not
    // written twice: a menu model the levels hold gains the menu's clips.
    const std::vector<formats::LevelFiles> levels = sampleLevels(levelScale);
    for (const formats::LevelFiles& level : levels)
        if (!level.level.entry.waypoints.empty())
            level.addTo(zip);
    std::vector<formats::ModelSpec> actors = actorModels(levels);
    const formats::LevelFiles& level0 = levels.front();
    const auto inLevels = [&level0, &actors](const char* stem) {
        const auto named = [stem](const formats::ModelSpec& m) { return m.name == stem; };
        return std::any_of(level0.models.begin(), level0.models.end(), named) ||
               std::any_of(actors.begin(), actors.end(), named);
    };
    const std::pair<const char*, int32_t> menuClips[] = {{"run", 600},      {"wait", 1000},   {"menu_landing", 900},
                                                         {"toss_main", 400}, {"throw", 500},   {"laugh_l", 800},
                                                         {"idle_air_l", 800}};
    for (formats::ModelSpec& model : actors)
        if (std::find_if(std::begin(k_menuModels), std::end(k_menuModels),
                         [&model](const char* stem) { return model.name == stem; }) != std::end(k_menuModels))
            for (const auto& clip : menuClips)
                if (!model.findClip(clip.first))
                    model.clip(clip.first, clip.second);
    for (const formats::ModelSpec& model : actors)
        for (const auto& file : model.files())
            zip.add(file.first, file.second, formats::ZipEntry::Deflated);
    zip.add(level0::GroundTexture, levelZeroGroundTexture(), formats::ZipEntry::Deflated);
    for (int bank = worlds::FirstBackgroundBank; bank <= worlds::LastBackgroundBank; ++bank)
        zip.add(k_spriteImages[bank], worlds::background(bank).tga, formats::ZipEntry::Deflated);
    for (const auto& bank : actorBanks.banks)
        if (!bankSpec(bank.first) && !isFontBank(bank.first))
            zip.add(k_spriteImages[bank.first], bank.second.tga, formats::ZipEntry::Deflated);
    for (const char* const& stem : k_menuModels)
    {
        if (inLevels(stem))
            continue;
        formats::ModelSpec model(stem);
        for (const auto& clip : menuClips)
            model.clip(clip.first, clip.second);
        const uint32_t colour = k_menuModelColours[&stem - k_menuModels];
        model.colour[0] = static_cast<uint8_t>(colour >> 16);
        model.colour[1] = static_cast<uint8_t>(colour >> 8);
        model.colour[2] = static_cast<uint8_t>(colour);
        zip.add(model.file(), formats::sceneBytes(model.scene()), formats::ZipEntry::Deflated);
    }
    for (const char* stem : k_tutorialModels)
    {
        if (inLevels(stem))
            continue;
        formats::ModelSpec model(stem);
        model.clip("idle", 600);
        zip.add(model.file(), formats::sceneBytes(model.scene()), formats::ZipEntry::Deflated);
    }
    for (int n = 0; n < k_menuScenes; ++n)
        formats::addMenuRoom(zip, n, menuRoom(n));
    for (const char* name : k_effectTextures)
        zip.add(name, effectStar(), formats::ZipEntry::Deflated);
    zip.add("SFX_hole.tga", irisHole(), formats::ZipEntry::Deflated);
    return zip.writeFile(path);
}

bool writeSprites(const std::string& path, bool script)
{
    std::vector<Bytes> banks(k_spriteBanks, formats::buildSpriteBank(formats::SpriteBank()));
    for (int i = 0; i < 9; ++i)
        if (isFontBank(i))
            banks[static_cast<size_t>(i)] = formats::buildSpriteBank(sampleFont(k_fonts[i], script).bank);
    const ActorBanks actorBanks = sampleActorBanks();
    for (const BankSpec& spec : k_banks)
        banks[static_cast<size_t>(spec.bank)] =
            formats::buildSpriteBank(sampleBank(spec, actorBanks.animsOf(spec.bank)).bank);
    for (int bank = worlds::FirstBackgroundBank; bank <= worlds::LastBackgroundBank; ++bank)
        banks[static_cast<size_t>(bank)] = formats::buildSpriteBank(worlds::background(bank).bank);
    for (const auto& bank : actorBanks.banks)
        if (!bankSpec(bank.first) && !isFontBank(bank.first))
            banks[static_cast<size_t>(bank.first)] = formats::buildSpriteBank(bank.second.bank);
    return formats::writeSpriteLibrary(path, banks);
}

bool writeCharTable(const std::string& path, bool script)
{
    const std::u16string japanese = japaneseChars(script);
    std::vector<uint16_t> table(japanese.begin(), japanese.end());
    return formats::saveBytes(path, formats::buildCharTable(table));
}

//! Every text of the table in the language's words.
bool writeLanguage(const std::string& path, int language, bool script)
{
    std::map<int, std::u16string> strings;
    for (const SampleText& row : sampleTexts())
        strings[row.id] = packText(row.id, language, script);
    return formats::writeTextFile(path, formats::textPacksWithIds(strings));
}

//! Notes of sine tones with a short fade at both ends, so they do not click.
std::vector<int16_t> tones(const std::vector<double>& frequencies, double seconds, double amplitude, int channels)
{
    std::vector<int16_t> out;
    const long frames = static_cast<long>(k_soundRate * seconds);
    const long fade = k_soundRate / 100;
    for (double f : frequencies)
    {
        std::vector<int16_t> note =
            formats::sineTone(k_soundRate, channels, frames, f, std::vector<double>(static_cast<size_t>(channels), amplitude));
        for (long i = 0; i < fade && i < frames; ++i)
            for (int c = 0; c < channels; ++c)
            {
                const double k = static_cast<double>(i) / fade;
                note[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(note[static_cast<size_t>(i * channels + c)] * k);
                const size_t end = static_cast<size_t>((frames - 1 - i) * channels + c);
                note[end] = static_cast<int16_t>(note[end] * k);
            }
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

std::string soundFile(int id)
{
    return std::string("sound/") + k_strMpcFiles[id] + ".mpc";
}

bool writeTitleMusic(const std::string& path)
{
    // A short tune in C major for the title.
    return formats::writeMusepack(path, 2, k_soundRate,
                                  tones({523.25, 659.25, 783.99, 1046.5, 783.99, 659.25, 587.33, 523.25}, 0.3, 0.4, 2));
}

bool writeLevelMusic(const std::string& path)
{
    // A slow walking bass line for level 0, looped by the game.
    return formats::writeMusepack(path, 2, k_soundRate, tones({196.0, 246.94, 293.66, 246.94}, 0.4, 0.35, 2));
}

bool writeEffect(const std::string& path, size_t i)
{
    const double blips[] = {880.0, 660.0, 1320.0, 440.0, 990.0, 740.0, 1175.0, 587.0};
    return formats::writeMusepack(path, 1, k_soundRate, tones({blips[i]}, 0.15, 0.5, 1));
}

//! A file of the sample data and how it is made (at the path given).
struct SampleFile
{
    std::string name; //!< relative to the folder
    bool sound;       //!< needs the encoder
    std::function<bool(const std::string&)> write;
};

std::vector<SampleFile> sampleFiles(int levelScale)
{
    const bool script = japaneseScript();
    std::vector<SampleFile> files = {{"data.bar", false,
                                      [levelScale, script](const std::string& path) {
                                          return writeArchive(path, levelScale, script);
                                      }},
                                     {"spriteslib.bar", false,
                                      [script](const std::string& path) { return writeSprites(path, script); }},
                                     {"chartable.bin", false,
                                      [script](const std::string& path) { return writeCharTable(path, script); }},
                                     {"scripts.bar", false, [levelScale](const std::string& path) {
                                          return formats::writePackedFile(path, sampleScripts(sampleLevels(levelScale)));
                                      }}};
    for (int l = 0; l < 7; ++l)
        files.push_back({k_languageFiles[l], false,
                         [l, script](const std::string& path) { return writeLanguage(path, l, script); }});
    files.push_back({soundFile(k_titleMusic), true, writeTitleMusic});
    files.push_back({soundFile(level0::Music), true, writeLevelMusic});
    for (int music : worlds::levelMusic())
        if (music != level0::Music)
            files.push_back({soundFile(music), true, writeLevelMusic});
    for (int level : {story::OpeningLevel, story::EndingLevel})
        files.push_back({soundFile(MUSIC_INDEX[level]), true, writeLevelMusic});
    for (size_t i = 0; i < sizeof(k_effects) / sizeof(k_effects[0]); ++i)
        files.push_back({soundFile(k_effects[i]), true, [i](const std::string& path) { return writeEffect(path, i); }});
    return files;
}
} // namespace

formats::MenuRoom menuRoom(int n)
{
    formats::MenuRoom room;
    if (n == 0)
        room.doorAngles.assign(MENU_WORLD_DOOR_ANGLE, MENU_WORLD_DOOR_ANGLE + 6);
    else
        room.doorAngles.assign(MENU_LEVEL_DOOR_ANGLE, MENU_LEVEL_DOOR_ANGLE + 4);
    for (size_t d = 0; d < room.doorAngles.size(); ++d)
        room.doorColours.push_back(MENU_DOOR_COLOURS[d]);
    // One animator a door and one more, so that the last door counts as
    // lit, up to the files the scene loads.
    room.animatorFiles = std::min(static_cast<int>(room.doorAngles.size()) + 1, k_menuAnimCount[n]);
    return room;
}

std::u16string japaneseChars(bool script)
{
    std::u16string chars = k_japaneseControls;
    for (char16_t c = 33; c <= 126; ++c)
        if (chars.find(c) == std::u16string::npos)
            chars += c;
    if (!script)
        return chars;
    std::u16string others;
    for (const SampleText& row : sampleTexts())
        for (char16_t c : std::u16string(row.words[TEXT_JP]))
            if (chars.find(c) == std::u16string::npos && others.find(c) == std::u16string::npos && c != u'\n')
                others += c;
    std::sort(others.begin(), others.end());
    return chars + others;
}

bool japaneseScript()
{
    const GlyphRenderer cjk(CJK_FONT_FILE, japanesePixelSize(1));
    if (!cjk.ok())
        return false;
    for (char16_t c : japaneseChars(true))
        if (c > 126 && !cjk.has(c))
            return false;
    return true;
}

uint32_t bankFrameColour(int bank, int frame)
{
    const BankSpec* spec = bankSpec(bank);
    if (!spec || frame < 0 || frame >= spec->frames)
        return 0;
    if (frame < 4 && spec->colours[frame] != 0)
        return spec->colours[frame];
    // Red and blue at least 60 apart, every frame of the bank its own colour.
    const uint32_t r = static_cast<uint32_t>(40 + (frame * 23 + bank * 7) % 60);
    const uint32_t g = static_cast<uint32_t>(30 + (frame * 41 + bank * 13) % 200);
    const uint32_t b = static_cast<uint32_t>(160 + (frame * 11 + bank) % 90);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

Result generate(const std::string& folder, std::ostream& log)
{
    return generate(folder, log, Options());
}

Result generate(const std::string& folder, std::ostream& log, const Options& options)
{
    const bool encoder = onPath("mpcenc");
    const Stamp stamp = readStamp(folder);
    if (!stamp.present)
        for (const char* name : k_gameFiles)
            if (exists(join(folder, name)))
            {
                log << folder << " holds game data of its own (no " << STAMP_FILE << "): left alone\n";
                return Result::Foreign;
            }
    // A current stamp vouches for each file it recorded that still has its
    // size and CRC-32; any other file is made (again).
    const bool current = stamp.present && stamp.version >= VERSION;
    std::map<std::string, Made> made;
    std::vector<const SampleFile*> toMake;
    const std::vector<SampleFile> files = sampleFiles(options.levelScale);
    for (const SampleFile& f : files)
    {
        const auto recorded = stamp.files.find(f.name);
        const std::optional<Made> now = measure(join(folder, f.name));
        if (current && recorded != stamp.files.end() && now && *now == recorded->second)
            made[f.name] = *now;
        else if (!f.sound || encoder)
            toMake.push_back(&f);
    }
    if (current && toMake.empty())
    {
        log << "Sample data in " << folder << " is up to date\n";
        return Result::UpToDate;
    }

    if (!makeFolders(folder))
    {
        log << "Cannot create the folder " << folder << "\n";
        return Result::Failed;
    }
    for (const SampleFile* f : toMake)
    {
        const std::string path = join(folder, f->name);
        if (current && stamp.files.count(f->name))
            log << "Remaking " << path << ": it is missing or not as it was made\n";
        const bool written = makeFolders(path.substr(0, path.find_last_of('/'))) && f->write(path);
        const std::optional<Made> now = written ? measure(path) : std::nullopt;
        if (now)
            made[f->name] = *now;
        else if (f->sound)
            log << "mpcenc failed on " << path << ": the sample data has no sound\n";
        else
        {
            log << "Cannot write the sample data to " << folder << "\n";
            return Result::Failed;
        }
    }
    bool sound = true;
    for (const SampleFile& f : files)
        sound = sound && (!f.sound || made.count(f.name));
    if (!encoder && !sound)
        log << "mpcenc (Debian package musepack-tools) is missing: the sample data has no sound\n";
    // The stamp comes last: an interrupted run is redone.
    if (!writeStamp(folder, sound, made))
    {
        log << "Cannot write " << join(folder, STAMP_FILE) << "\n";
        return Result::Failed;
    }
    log << "Sample data written to " << folder << "\n";
    return Result::Written;
}

} // namespace sampledata
} // namespace velmora
