#ifndef VELMORA_TESTS_SPRITE_FIXTURE_H
#define VELMORA_TESTS_SPRITE_FIXTURE_H

// Sprite banks made by the writer, loaded from a packed file, painted
// through a recording driver that the game singleton hands to the painters.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ASprite.h"
#include "CMainGame.h"
#include "CRecordingVideoDriver.h"
#include "Folders.h"
#include "LZMAFile.h"
#include "SpriteBankWriter.h"

namespace velmora
{
namespace testing
{

//! Records indexed triangle lists with their vertices and indices as they
//! were at the call (the bank reuses its four vertices for every quad).
class QuadRecordingDriver : public irr::video::CRecordingVideoDriver
{
public:
    struct Quad
    {
        std::vector<irr::video::S3DVertex> v;
        std::vector<irr::u16> indices;
        irr::u32 triangles;
        irr::video::SMaterial material;
        irr::core::matrix4 world;
    };

    void drawIndexedTriangleList(const irr::video::S3DVertex* vertices, irr::u32 vertexCount,
                                 const irr::u16* indexList, irr::u32 triangleCount) override
    {
        Quad q;
        q.v.assign(vertices, vertices + vertexCount);
        q.indices.assign(indexList, indexList + 3 * triangleCount);
        q.triangles = triangleCount;
        q.material = Material;
        q.world = Transforms[irr::video::ETS_WORLD];
        Quads.push_back(q);
    }

    std::vector<Quad> Quads;
};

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
    QuadRecordingDriver Driver;
    irr::video::CTestTexture Texture;
};

} // namespace testing
} // namespace velmora

#endif
