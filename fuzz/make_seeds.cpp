// Writes the seed corpus of every fuzz target, made with the format writers
// of tools/formats: <folder>/<target>/<seed>. Run at build time, so nothing
// binary is kept in the repository.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BdaeWriter.h"
#include "ByteOutput.h"
#include "ImageFiles.h"
#include "PvrWriter.h"
#include "ZipWriter.h"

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
        seed("bdae", "scene", w.bytes());
    }
    {
        BdaeWriter w;
        w.setTableAtEnd(true);
        w.library(bdae::Root::Images, 2).str(bdae::Image::Id, "image").str(bdae::Image::FileName, "rock.tga");
        seed("bdae", "table_at_end", w.bytes());
    }
    {
        BdaeWriter w;
        w.add(16).u32(0, 7);
        seed("bdae", "no_pointers", w.bytes());
    }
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
    return 0;
}
