#ifndef VELMORA_TESTS_SPRITE_FIXTURE_H
#define VELMORA_TESTS_SPRITE_FIXTURE_H

// Sprite banks made by the writer, loaded from a packed file, painted
// through a recording driver that the game singleton hands to the painters;
// and the game's sprite and text files made in a test folder, for tests
// that load banks and strings through the game's own loading.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ASprite.h"
#include "BitmapFontWriter.h"
#include "CMainGame.h"
#include "CRecordingVideoDriver.h"
#include "Folders.h"
#include "LZMAFile.h"
#include "SpriteBankWriter.h"
#include "TextFiles.h"
#include "ZipWriter.h"

namespace velmora
{
namespace testing
{

class SpriteTest : public ::testing::Test
{
protected:
    SpriteTest() : Texture("bank.tga", irr::core::dimension2d<irr::s32>(128, 64))
    {
        getGame()->m_pDriver = &Driver;
    }
    ~SpriteTest() override { getGame()->m_pDriver = nullptr; }

    //! Bank entry `index` of a library of the given banks, with the test texture.
    std::unique_ptr<ASprite> load(const std::vector<formats::Bytes>& banks, int index = 0, bool texture = true)
    {
        const std::string path = Dir.file("spriteslib.bar");
        EXPECT_TRUE(formats::writeSpriteLibrary(path, banks));
        LZMAFile* file = LZMAFile::Open(path.c_str());
        EXPECT_NE(file, nullptr);
        std::unique_ptr<ASprite> sprite(new ASprite(file, index));
        LZMAFile::Close(file);
        if (texture)
            sprite->m_pTexture = &Texture;
        return sprite;
    }
    std::unique_ptr<ASprite> load(const formats::SpriteBank& bank)
    {
        return load(std::vector<formats::Bytes>{formats::buildSpriteBank(bank)});
    }

    std::vector<irr::video::CRecordingVideoDriver::SCall> images() const
    {
        return Driver.callsOf(irr::video::CRecordingVideoDriver::ECK_IMAGE_2D_RECT);
    }

    TempFolder Dir;
    irr::video::CRecordingVideoDriver Driver;
    irr::video::CTestTexture Texture;
};

//! The game's sprite library ("spriteslib.bar" with its pictures in
//! "data.bar" under the sprite table's names) and text files, as a test
//! names them:
//!
//!   GameFiles files;
//!   formats::SolidColourBank hud;
//!   hud.colours = {0xFFC03010, 0xFF10C030};
//!   hud.anims = {{{0, 2}, {1, 3}}};          // frame, duration
//!   files.bank(9, formats::buildSolidColourBank(hud));
//!   files.font(3, formats::BitmapFont::uniform(200, 8, 8));
//!   files.texts({{26, u"Jump!"}, {63, u"Level 1"}});
//!   ASSERT_TRUE(files.write(dir));
class GameFiles
{
public:
    //! Bank index (0-61) of the library, with its picture.
    void bank(int index, const formats::BuiltBank& built) { Banks[index] = built; }
    void font(int index, const formats::BitmapFont& font) { bank(index, formats::buildBitmapFont(font)); }
    //! A language's text file holding each string at its id.
    void texts(const std::map<int, std::u16string>& strings, const std::string& file = "UK.bar")
    {
        Texts[file] = strings;
    }

    //! Writes "data.bar", "spriteslib.bar" (62 banks, empty where none was
    //! given) and the text files into the folder.
    bool write(const TempFolder& dir) const
    {
        formats::ZipWriter zip;
        std::vector<formats::Bytes> banks(SPRITE_TABLE_SIZE, formats::buildSpriteBank(formats::SpriteBank()));
        for (const auto& b : Banks)
        {
            if (b.first < 0 || b.first >= SPRITE_TABLE_SIZE)
                return false;
            banks[static_cast<size_t>(b.first)] = formats::buildSpriteBank(b.second.bank);
            zip.add(k_spriteImages[b.first], b.second.tga, formats::ZipEntry::Deflated);
        }
        if (!zip.writeFile(dir.file("data.bar")) || !formats::writeSpriteLibrary(dir.file("spriteslib.bar"), banks))
            return false;
        for (const auto& t : Texts)
            if (!formats::writeTextFile(dir.file(t.first), formats::textPacksWithIds(t.second)))
                return false;
        return true;
    }

private:
    std::map<int, formats::BuiltBank> Banks;
    std::map<std::string, std::map<int, std::u16string>> Texts;
};

} // namespace testing
} // namespace velmora

#endif
