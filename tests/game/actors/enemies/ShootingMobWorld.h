#ifndef VELMORA_TESTS_SHOOTING_MOB_WORLD_H
#define VELMORA_TESTS_SHOOTING_MOB_WORLD_H

// The mobs that shoot from the level's pools: their models with the clips
// they play (the yeti's hands, the snowman's model and texture), and a mob
// bench with pools of the projectiles they take.

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ImageFiles.h"
#include "MobWorld.h"

namespace velmora
{
namespace testing
{

//! Clip length of the shooting mobs' models (the yeti's toss is longer).
const int k_shooterClipMs = 300;
const int k_tossClipMs = 600;

//! A model of the type with a 1 x 1 x 1 box standing on its position and
//! the clips given, each k_shooterClipMs long.
inline formats::ModelSpec shooterModel(int type, const std::vector<const char*>& clips)
{
    formats::ModelSpec m(gameModelNames()(type));
    m.boxLo = {-0.5f, -0.5f, 0.0f};
    m.boxHi = {0.5f, 0.5f, 1.0f};
    m.scopeBone = "";
    for (const char* c : clips)
        m.clip(c, std::string(c) == "toss" ? k_tossClipMs : k_shooterClipMs);
    return m;
}

//! The kit's files at the level index with the shell, the yeti (hands at
//! (+-0.3, 0, 0.8)), the snowman, the dandelion, their projectiles, the
//! stone and a platform.
inline formats::LevelFiles shooterFiles(int level)
{
    formats::LevelFiles files = kitFiles(level);
    files.models.push_back(shooterModel(65, {"idle", "open", "close"}));
    files.models.push_back(shooterModel(66, {"bullet"}));
    formats::ModelSpec yeti = shooterModel(83, {"idle", "turn", "toss", "toss_1", "dead"});
    yeti.child("Bip01_L_Hand", -0.3f, 0.0f, 0.8f).child("Bip01_R_Hand", 0.3f, 0.0f, 0.8f);
    files.models.push_back(yeti);
    formats::ModelSpec snowman = shooterModel(85, {"idle", "shake"});
    snowman.boxHi = {0.5f, 0.5f, 1.5f};
    files.models.push_back(snowman);
    files.models.push_back(shooterModel(24, {"idle", "blow", "dead", "lie"}));
    files.models.push_back(shooterModel(25, {"jet", "open", "fall"}));
    files.models.push_back(mobModel(23));
    files.models.push_back(mobModel(9));
    return files;
}

//! Writes the snowman's texture into the bench's folder (red, blue apart).
inline bool writeSnowmanTexture(const LevelContext& bench)
{
    const formats::Bytes tga = formats::writeTga32(2, 2, {0xFFFF2010u, 0xFFFF2010u, 0xFF1020FFu, 0xFF1020FFu});
    std::ofstream out(bench.folder() + "/snow_man.tga", std::ios::binary);
    out.write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    return static_cast<bool>(out);
}

//! The pool's projectile in slot i (stones first).
inline CDynamicObject* poolSlot(CLevel& level, int i)
{
    return level.FindObj(level.m_pBulletUids[i]);
}

} // namespace testing
} // namespace velmora

#endif
