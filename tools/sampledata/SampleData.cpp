#include "SampleData.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "CSfxPlayer.h"
#include "ImageFiles.h"
#include "LevelBuilder.h"
#include "PackedFile.h"
#include "PixelFont.h"
#include "SampleLevel.h"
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
const int k_japaneseLanguage = 5;

const int k_spriteBanks = 62;
//! The Latin fonts hold glyphs up to 159 (the mapping reaches 126 with "}").
const int k_latinGlyphs = 160;
//! Characters of "chartable.bin", in order: glyph n of the Japanese fonts is
//! the n-th. The controls space, grave accent, vertical bar and tilde come first.
const char16_t* const k_japaneseChars = u" `|~ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!.";

// Sound ids of the sample sounds: the title music and three menu effects.
const int k_titleMusic = 99;
const int k_effects[] = {43, 44, 46};
const int k_soundRate = 44100;

struct FontSpec
{
    int scale;
    uint32_t colour;
    bool japanese;
};
// Fonts 0-8; 4, 5, 6 and 8 are the Japanese forms of 2, 0, 3 and 7.
const FontSpec k_fonts[9] = {
    {1, 0xFFFFD040, false}, {2, 0xFF40FF80, false}, {3, FONT2_COLOUR, false},
    {2, 0xFFA0C0FF, false}, {3, 0xFFFF60A0, true},  {1, 0xFFE0E040, true},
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
    {"MainMenuBG3.tga", 128, 64, 0xFF503C28, 0xFF285064},
    {"MainMenuBG4.tga", 128, 64, 0xFF64283C, 0xFF3C6428},
    {"Velmora.tga", 128, 32, 0xFFF0B428, 0xFF28B4F0},
    {"Velmora_de.tga", 128, 32, 0xFFF07828, 0xFF2878F0},
    {"Velmora_jp.tga", 128, 32, 0xFFF03C78, 0xFF783CF0},
    {"ship.tga", 64, 32, 0xFF8C6446, 0xFF46648C},
    // The title's star sparkles, drawn over it: clear, so that the sample
    // title shows its own two pictures.
    {"SFX_starLogo.tga", 8, 8, 0x00FFFFFF, 0x00FFFFFF},
    {"SFX_starLogo2.tga", 8, 8, 0x00FFFFFF, 0x00FFFFFF}};

struct BankSpec
{
    int bank;
    int modules;
    int moduleWidth, moduleHeight;
    uint32_t colours[4];
};
// Banks besides the fonts that the title, the main menu (46 is the final
// boss's bubble, a part of his menu model), the effect pools (41, 47, 58) and
// the help page's tutorial book (11, 17, 31, 32, 34, 42) load.
const BankSpec k_banks[] = {{9, 2, 32, 32, {0xFFC8503C, 0xFF3C50C8}},
                            {11, 2, 16, 16, {0xFF46B4A0, 0xFFA0B446}},
                            {17, 2, 16, 16, {0xFFDC6E32, 0xFF326EDC}},
                            {18, 2, 16, 16, {0xFFE6C828, 0xFF28C8E6}},
                            {31, 2, 16, 16, {0xFF6E32A0, 0xFFA0326E}},
                            {32, 2, 16, 16, {0xFF3CA0C8, 0xFFC8A03C}},
                            {34, 2, 16, 16, {0xFF8CDC46, 0xFF46DC8C}},
                            {41, 2, 16, 16, {0xFF5A28C8, 0xFFC8285A}},
                            {42, 2, 16, 16, {0xFFB43C8C, 0xFF8C3CB4}},
                            {46, 2, 32, 32, {0xFF50A0DC, 0xFFDCA050}},
                            {47, 2, 16, 16, {0xFF28A05A, 0xFF5AA028}},
                            {55, 2, 64, 32, {0xFFB4283C, 0xFF3C28B4}},
                            {58, 2, 16, 16, {0xFFD2823C, 0xFF3C82D2}},
                            {59, 3, 32, 32, {0xFF78C828, 0xFF2878C8, 0xFFC87828}},
                            {60, 2, 32, 16, {0xFFA03C78, 0xFF783CA0}},
                            {61, 4, 16, 16, {0xFF8C8C28, 0xFF288C8C, 0xFF8C288C, 0xFFDCDCDC}}};

// The models of the 3D menu (the menu boy, the boy, the final boss, the girl
// and the whirl) with the clips the menu starts, and its seven door scenes.
const char* const k_menuModels[] = {"hero", "boy", "boss_final", "girl", "xuanwo"};
// The models the help page's tutorial book shows besides the hero.
const char* const k_tutorialModels[] = {"swordfish", "hero_fat", "mob1",       "stone",    "gate",
                                        "xuanwo_blue", "mob_ufo", "biscuit", "checkpoint", "mob_bee"};
const int k_menuScenes = 7;

struct LanguageTexts
{
    std::vector<std::u16string> pack0; //!< string 0 is the title prompt
    std::u16string pack1;
};
const LanguageTexts k_texts[7] = {
    {{UK_PROMPT, u"English", u"Play", u"Options"}, u"Velmora sample data"},
    {{u"Touchez l'ecran", u"Francais", u"Jouer", u"Options"}, u"Donnees d'exemple"},
    {{u"Tocca lo schermo", u"Italiano", u"Gioca", u"Opzioni"}, u"Dati di esempio"},
    {{u"Bildschirm beruehren", u"Deutsch", u"Spielen", u"Optionen"}, u"Beispieldaten"},
    {{u"Toca la pantalla", u"Espanol", u"Jugar", u"Opciones"}, u"Datos de ejemplo"},
    {{u"TOUCH THE SCREEN", u"NIHONGO", u"PLAY", u"OPTIONS"}, u"VELMORA SAMPLE DATA"},
    {{u"Touch the screen", u"Hangugeo", u"Play", u"Options"}, u"Velmora sample data"}};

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

//! The character whose glyph g is in a Latin font (0 for none).
int latinCharacter(int g)
{
    if (g == 126)
        return '}';
    return g >= 1 && g <= 94 ? g + 32 : 0;
}

//! A font from the built-in pixel font: cells of 5 x 8 pixels (times the
//! scale) advancing by 6.
formats::BuiltFont sampleFont(const FontSpec& spec)
{
    const std::u16string japanese = k_japaneseChars;
    const int count = spec.japanese ? static_cast<int>(japanese.size()) : k_latinGlyphs;
    const int s = spec.scale;
    formats::BitmapFont font;
    font.glyphs.resize(static_cast<size_t>(count));
    for (int g = 0; g < count; ++g)
    {
        formats::FontGlyph& glyph = font.glyphs[static_cast<size_t>(g)];
        glyph.width = static_cast<uint8_t>(PIXEL_GLYPH_WIDTH * s);
        glyph.height = static_cast<uint8_t>(8 * s);
        glyph.advance = static_cast<uint8_t>(6 * s);
        glyph.colour = spec.colour;
        const int c = spec.japanese ? japanese[static_cast<size_t>(g)] : latinCharacter(g);
        glyph.mask = pixelGlyphMask(c, s, 8);
    }
    font.newlineHeight = static_cast<uint8_t>(8 * s);
    return formats::buildBitmapFont(font);
}

//! A bank of modules side by side, one frame per module and one animation
//! through the frames; its picture gives each module its colour.
formats::BuiltBank sampleBank(const BankSpec& spec)
{
    formats::SolidColourBank b;
    b.moduleWidth = spec.moduleWidth;
    b.moduleHeight = spec.moduleHeight;
    b.colours.assign(spec.colours, spec.colours + spec.modules);
    std::vector<formats::SpriteAFrame> anim(static_cast<size_t>(spec.modules));
    for (int m = 0; m < spec.modules; ++m)
    {
        anim[static_cast<size_t>(m)].frame = static_cast<uint16_t>(m);
        anim[static_cast<size_t>(m)].duration = 4;
    }
    b.anims.push_back(anim);
    return formats::buildSolidColourBank(b);
}

bool writeArchive(const std::string& path, int levelScale)
{
    formats::ZipWriter zip;
    for (const Picture& p : k_pictures)
        zip.add(p.name, twoTonePicture(p.width, p.height, p.left, p.right), formats::ZipEntry::Deflated);
    for (int i = 0; i < 9; ++i)
        zip.add(k_spriteImages[i], sampleFont(k_fonts[i]).tga, formats::ZipEntry::Deflated);
    for (const BankSpec& spec : k_banks)
    {
        zip.add(k_spriteImages[spec.bank], sampleBank(spec).tga, formats::ZipEntry::Deflated);
    }
    // Level 0 with its models; the menu models it already holds (the hero
    // and the whirl) are not written twice.
    const formats::LevelFiles level0 = levelZero(levelScale);
    level0.addTo(zip);
    zip.add(level0::GroundTexture, levelZeroGroundTexture(), formats::ZipEntry::Deflated);
    zip.add(k_spriteImages[level0::BackgroundBank], levelZeroBackground().tga, formats::ZipEntry::Deflated);
    for (const char* stem : k_menuModels)
    {
        if (std::any_of(level0.models.begin(), level0.models.end(),
                        [stem](const formats::ModelSpec& m) { return m.name == stem; }))
            continue;
        formats::ModelSpec model(stem);
        model.clip("run", 600).clip("wait", 1000).clip("menu_landing", 900).clip("toss_main", 400);
        zip.add(model.file(), formats::sceneBytes(model.scene()), formats::ZipEntry::Deflated);
    }
    for (const char* stem : k_tutorialModels)
    {
        formats::ModelSpec model(stem);
        model.clip("idle", 600);
        zip.add(model.file(), formats::sceneBytes(model.scene()), formats::ZipEntry::Deflated);
    }
    for (int n = 0; n < k_menuScenes; ++n)
    {
        formats::SceneSpec room;
        room.meshes.push_back(formats::MeshSpec::quad({-8, -8, 0}, {8, 8, 0}).coloured(90, 140, 60));
        room.nodes.push_back(formats::NodeSpec("floor").withMesh(0));
        zip.add("level_0_" + std::to_string(n) + ".bdae", formats::sceneBytes(room), formats::ZipEntry::Deflated);
    }
    return zip.writeFile(path);
}

bool writeSprites(const std::string& path)
{
    std::vector<Bytes> banks(k_spriteBanks, formats::buildSpriteBank(formats::SpriteBank()));
    for (int i = 0; i < 9; ++i)
        banks[static_cast<size_t>(i)] = formats::buildSpriteBank(sampleFont(k_fonts[i]).bank);
    for (const BankSpec& spec : k_banks)
    {
        banks[static_cast<size_t>(spec.bank)] = formats::buildSpriteBank(sampleBank(spec).bank);
    }
    banks[level0::BackgroundBank] = formats::buildSpriteBank(levelZeroBackground().bank);
    return formats::writeSpriteLibrary(path, banks);
}

bool writeCharTable(const std::string& path)
{
    const std::u16string japanese = k_japaneseChars;
    std::vector<uint16_t> table(japanese.begin(), japanese.end());
    return formats::saveBytes(path, formats::buildCharTable(table));
}

bool writeLanguage(const std::string& path, int language)
{
    formats::TextPack pack0, pack1;
    pack0.strings = k_texts[language].pack0;
    pack1.strings = {k_texts[language].pack1};
    return formats::writeTextFile(path, {pack0, pack1});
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
    const double blips[] = {880.0, 660.0, 1320.0};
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
    std::vector<SampleFile> files = {{"data.bar", false,
                                      [levelScale](const std::string& path) { return writeArchive(path, levelScale); }},
                                     {"spriteslib.bar", false, writeSprites},
                                     {"chartable.bin", false, writeCharTable},
                                     {"scripts.bar", false, [levelScale](const std::string& path) {
                                          return formats::writePackedFile(path, levelZeroScripts(levelScale));
                                      }}};
    for (int l = 0; l < 7; ++l)
        files.push_back({k_languageFiles[l], false, [l](const std::string& path) { return writeLanguage(path, l); }});
    files.push_back({soundFile(k_titleMusic), true, writeTitleMusic});
    files.push_back({soundFile(level0::Music), true, writeLevelMusic});
    for (size_t i = 0; i < sizeof(k_effects) / sizeof(k_effects[0]); ++i)
        files.push_back({soundFile(k_effects[i]), true, [i](const std::string& path) { return writeEffect(path, i); }});
    return files;
}
} // namespace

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
