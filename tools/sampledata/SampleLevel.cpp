#include "SampleLevel.h"

#include <string>

#include "ImageFiles.h"
#include "LevelResource.h"
#include "Scene3dInternal.h"
#include "SpriteBankWriter.h"

namespace velmora
{
namespace sampledata
{
namespace
{
using namespace level0;
namespace shape = formats::shape;

const int16_t k_player = 13, k_pathPoint = 1, k_marker = 0;
const int k_shadowModel = 79;
const int16_t k_sceneSound = 11;

void setColour(uint8_t* rgba, uint32_t argb)
{
    rgba[0] = static_cast<uint8_t>(argb >> 16);
    rgba[1] = static_cast<uint8_t>(argb >> 8);
    rgba[2] = static_cast<uint8_t>(argb);
    rgba[3] = 255;
}

formats::LevelDecor& show(formats::LevelSpec& level, const std::string& name, const formats::Shape& s, uint32_t argb)
{
    return level.show(name, s, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                      static_cast<uint8_t>(argb));
}

std::string modelName(int type)
{
    return type >= 0 && type < 104 ? names[type] : "";
}
} // namespace

formats::LevelFiles levelZero(int scale)
{
    formats::LevelFiles files(Level);
    formats::LevelSpec& level = files.level;
    const shape::Lane lane{-LaneHalfWidth, LaneHalfWidth};

    // The ground on both sides of the pit, the platform and the end wall:
    // seen and collided with alike.
    formats::Shape ground = shape::floor(GroundStart, PitStart, GroundTop, lane);
    ground.add(shape::floor(PitEnd, GroundEnd, GroundTop, lane));
    level.ground = ground;
    setColour(level.groundColour, 0xFFFFFFFF);
    level.groundTexture = GroundTexture;
    formats::Shape platform = shape::box({-LaneHalfWidth, PlatformStart, GroundTop},
                                         {LaneHalfWidth, PlatformEnd, PlatformTop});
    const formats::Shape wall = shape::box({-LaneHalfWidth, WallY, GroundTop}, {LaneHalfWidth, WallY + 1, WallTop});
    show(level, "platform", platform, PlatformColour);
    show(level, "wall", wall, WallColour);
    formats::Shape solid = ground;
    solid.add(wall);
    level.collide(formats::ColKind::Solid, solid);
    level.collide(formats::ColKind::Solid, platform);
    level.collide(formats::ColKind::Dead, shape::floor(PitStart, PitEnd, PitBottom, lane));

    // A decoration beside the lane that the animator file lifts by 1.
    const formats::Shape decor = shape::box({LaneHalfWidth + 0.5f, 3, 0}, {LaneHalfWidth + 1, 3.5f, 0.5f});
    show(level, "decor", decor, DecorColour);
    formats::SceneSpec mover;
    formats::MeshSpec moved = formats::MeshSpec::of(decor);
    mover.meshes.push_back(moved);
    mover.nodes.push_back(formats::NodeSpec("decor").withMesh(0));
    mover.animations.push_back({"decor", 2000, {0, 0, 0}, {0, 0, 1}});
    level.animators.push_back(mover);
    level.cameraAndLight = true;

    // The player's way point, his path and the scripted way point.
    level.waypoint(k_player, {PlayerStart[0], PlayerStart[1], PlayerStart[2]}).link(1);
    level.waypoint(k_pathPoint, {PathPoints[0][0], PathPoints[0][1], PathPoints[0][2]}).link(2);
    level.waypoint(k_pathPoint, {PathPoints[1][0], PathPoints[1][1], PathPoints[1][2]});
    level.waypoint(k_marker, {0, -3, 0}).scriptRow(static_cast<int16_t>(ScriptRow));
    level.entry.script(static_cast<int16_t>(ScriptRow)).action(k_sceneSound, {0, 0, 0});
    level.waypoint(formats::wp::WP_CHECKPOINT, {CheckpointPos[0], CheckpointPos[1], CheckpointPos[2]});
    level.waypoint(formats::wp::WP_STATIC_OBJECT, {CannonPos[0], CannonPos[1], CannonPos[2]});

    // Grown for measuring: markers beside the lane, a finely cut solid
    // floor below the pit's bottom (never reached) and boxes past the wall.
    for (int n = 1; n < scale; ++n)
    {
        const float y = GroundStart + static_cast<float>(n % 32);
        for (int k = 0; k < 8; ++k)
            level.waypoint(k_marker, {LaneHalfWidth + 2.0f + k, y, 0});
        formats::Shape strips;
        for (int k = 0; k < 32; ++k)
        {
            const float x0 = -LaneHalfWidth + k * 0.1f;
            strips.add(shape::floor(GroundStart, GroundEnd, PitBottom - n, shape::Lane{x0, x0 + 0.1f}));
        }
        level.collide(formats::ColKind::Solid, strips);
        for (int k = 0; k < 8; ++k)
        {
            const float y0 = WallY + 2.0f + k;
            show(level, "grown" + std::to_string(n) + "_" + std::to_string(k),
                 shape::box({-1, y0, static_cast<float>(n)}, {1, y0 + 0.5f, n + 0.5f}), DecorColour);
        }
    }

    // The player's models (the hero, the skinned figure, also plays the
    // menu's clips: the menus load the same "hero.bdae"), the shadow and
    // the whirl.
    files.models = formats::PlayerKit().models(modelName);
    // The boy tints his form's mesh back to white after a flash: the forms'
    // boxes show their colour through a texture.
    for (formats::ModelSpec& form : files.models)
        if (form.figureTexture.empty())
            form.colourTexture = form.name + "_colour.tga";
    formats::ModelSpec* hero = files.model(modelName(0));
    hero->clip("menu_landing", 900).clip("toss_main", 400);
    formats::ModelSpec shadow(modelName(k_shadowModel));
    shadow.boxLo = {-0.5f, -0.5f, 0.0f};
    shadow.boxHi = {0.5f, 0.5f, 0.01f};
    setColour(shadow.colour, 0xFF202020);
    shadow.scopeBone.clear();
    files.models.push_back(shadow);
    return files;
}

formats::Bytes levelZeroScripts(int scale)
{
    return levelZeroScripts(levelZero(scale).level.entry);
}

formats::Bytes levelZeroScripts(const formats::LevelEntry& entry)
{
    std::vector<size_t> entryOf(ScriptsEntries, 0);
    entryOf[static_cast<size_t>(formats::levelScriptsEntry(Level))] = 1;
    return formats::buildScriptsContent({formats::LevelEntry().bytes(), entry.bytes()}, entryOf);
}

formats::BuiltBank levelZeroBackground()
{
    // One picture: the panorama across the top, the clouds and the
    // decoration in a row below it.
    const int width = 512, height = 256;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    struct Part
    {
        int x, y, w, h;
        uint32_t colour;
    };
    const Part parts[5] = {{0, 0, PanoramaWidth, PanoramaHeight, PanoramaColour},
                           {0, 128, 64, 32, CloudColours[0]},
                           {64, 128, 64, 32, CloudColours[1]},
                           {128, 128, 64, 32, CloudColours[2]},
                           {192, 128, 64, 64, BackgroundDecorColour}};
    formats::BuiltBank out;
    for (int m = 0; m < 5; ++m)
    {
        const Part& p = parts[m];
        out.bank.modules.push_back({static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), static_cast<int16_t>(p.w),
                                    static_cast<int16_t>(p.h)});
        formats::SpriteFModule placed;
        placed.index = static_cast<uint16_t>(m);
        out.bank.addFrame({placed});
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x)
                pixels[static_cast<size_t>(y) * width + x] = p.colour;
    }
    out.tga = formats::writeTga32(width, height, pixels);
    return out;
}

formats::Bytes levelZeroGroundTexture()
{
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[static_cast<size_t>(y) * 16 + x] = x < 8 ? GroundLeft : GroundRight;
    return formats::writeTga32(16, 16, pixels);
}

} // namespace sampledata
} // namespace velmora
