// The sample sprite banks hold every animation and frame the game's code
// draws, read back through the game's own bank reader.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ASprite.h"
#include "ActorFactory.h"
#include "Folders.h"
#include "LZMAFile.h"
#include "SampleData.h"
#include "SamplePictures.h"
#include "Scene3d.h"
#include "Scene3dInternal.h"
#include "WaypointKinds.h"

namespace sd = velmora::sampledata;

namespace
{
struct Ask
{
    int bank;
    std::vector<int> ids; //!< animations or frames
    const char* where;
    bool picture = true; //!< more than a one-pixel stand-in
};

std::vector<int> range(int first, int last)
{
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

// Animations the game's code paints or starts, by bank.
const std::vector<Ask>& animationAsks()
{
    static const std::vector<Ask> asks = {
        {9, {28}, "HUD: the snowball button"},
        {11, {0, 1}, "tutorial: the book opening and closing"},
        {11, {2, 3}, "tutorial: the narrow and the wide page"},
        // Cut-scene styles 0-5 paint animations 7, 8, 4, 5, 6 and 8; the
        // level room's balloons are 4 and 8; the final boss's end page 8.
        {11, {4, 5, 6, 7, 8}, "cut-scene bubbles, level-room balloons, final boss's end"},
        {11, range(10, 28), "tutorial: the tips of entries 0-18"},
        {17, {0}, "result row, tutorial slope: the diamond"},
        {18, {0}, "result row, level room, loading page: a won star coin"},
        {18, {2}, "level room, loading page: a star-coin slot not won"},
        {26, {0}, "result row: the hat"},
        {54, {0, 2, 3}, "the closing stars"},
        {59, {0, 1, 2, 3}, "help page and level rooms: the arrows"},
        {60, {0, 1}, "door rooms: the lit and unlit door markers"},
        {61, {0}, "cut-scene marker, level room's continue arrow"},
        {61, {1, 2, 3, 4}, "pause menu: the scroll arrows"},
        {61, {6}, "boss card hint, door pointer"},
        {41, {0}, "effects: the bomb"},
        {58, {0}, "effects: the biscuit crash"},
        {25, {0}, "items: the halo child"},
        {32, {0}, "items: the shine child"},
        {34, range(0, sd::COUNTDOWN_DIGITS - 1), "black hole: its count-down"},
    };
    return asks;
}

// Frames the game's code paints, by bank.
const std::vector<Ask>& frameAsks()
{
    static const std::vector<Ask> asks = {
        {1, {8, 9}, "main page's extras button, cheat grid"},
        {1, {11, 12}, "front end's big buttons"},
        {1, {26, 30}, "back buttons"},
        {1, {27, 28}, "small buttons: languages, on/off, confirm, game over"},
        {1, {34, 35}, "pause menu and in-level options entries"},
        {9, range(0, 10), "HUD: x and the digits"},
        {9, {11, 13, 14, 15, 16, 50}, "HUD: the lives icon of each form"},
        {9, {18, 19}, "HUD: the time bar"},
        {9, {21}, "HUD: the diamond"},
        {9, {37, 38, 46, 47, 48, 49, 70, 71}, "HUD: attack buttons"},
        {9, {39, 40, 51, 52, 53, 54, 55, 56}, "HUD: jump buttons"},
        {9, {41}, "HUD: pause"},
        {9, {44, 45}, "HUD: the cannon button"},
        {9, {57, 58}, "HUD: the door button"},
        {9, {62, 63}, "HUD: the flight bar"},
        {9, {64}, "HUD: the pad's ball"},
        {9, {72}, "HUD: the pad's centre", false},
        {11, {59, 60}, "tutorial: the slope page"},
        {12, range(0, 4), "level background of world 0: panorama, clouds, second layer"},
        {13, range(0, 4), "level background of world 1"},
        {14, range(0, 4), "level background of world 2"},
        {15, range(0, 4), "level background of world 3"},
        {16, range(0, 4), "level background of worlds 4 and 5"},
        {27, {8}, "result: the ink splash"},
        {31, {0}, "tutorial: the snowball"},
        {55, {0}, "the logo page"},
        {57, range(0, 12), "HUD: the pad and its lit arrows"},
        {59, {0}, "loading page"},
        {59, {1, 2, 3}, "menu scene: the clouds and the ship"},
        {59, {6}, "cut-scene closing picture"},
        {61, range(0, 7), "grey box: corners and edges"},
        {61, {8, 9}, "skip button"},
        {61, {12, 13, 14, 15, 16, 17, 18, 19, 20}, "grey box ornaments, the hint band"},
        {61, {21, 22, 23}, "sound page: the sliders"},
        {61, range(27, 32), "language flags"},
        {61, {35, 36}, "extras link, level label"},
    };
    return asks;
}

//! The generated banks, read once through the game's reader.
class SampleBanks : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Folder = new velmora::testing::TempFolder();
        std::ostringstream log;
        ASSERT_EQ(sd::generate(Folder->path(), log), sd::Result::Written) << log.str();
    }
    static void TearDownTestSuite()
    {
        Banks.clear();
        delete Folder;
        Folder = nullptr;
    }

    //! Bank i of the generated "spriteslib.bar"; null when unreadable.
    static ASprite* bank(int i)
    {
        auto it = Banks.find(i);
        if (it != Banks.end())
            return it->second.get();
        char cwd[4096];
        if (!getcwd(cwd, sizeof(cwd)) || chdir(Folder->path().c_str()) != 0)
            return nullptr;
        LZMAFile* file = LZMAFile::Open("spriteslib.bar");
        std::unique_ptr<ASprite> sprite(file ? new ASprite(file, i) : nullptr);
        LZMAFile::Close(file);
        EXPECT_EQ(chdir(cwd), 0);
        if (sprite && !sprite->IsLoaded())
            sprite.reset();
        return (Banks[i] = std::move(sprite)).get();
    }

    //! Whether frame f of s holds a picture: a module, larger than one
    //! pixel when a picture is asked for.
    static bool holdsFrame(const ASprite& s, int f, bool picture)
    {
        if (f < 0 || f >= s.m_nFrames || s.GetFrameModuleCount(f) == 0)
            return false;
        if (!picture)
            return true;
        const int m = s.m_pFModules[static_cast<size_t>(s.m_pFrameFirstModule[f]) * s.FModuleSize()];
        return s.GetModuleWidth(m) * s.GetModuleHeight(m) > 1;
    }

    //! The frames animation a of s shows; empty when it has none.
    static std::vector<int> animFrames(const ASprite& s, int a)
    {
        std::vector<int> out;
        if (a < 0 || a >= s.m_nAnims)
            return out;
        for (int k = 0; k < s.GetAnimFrameCount(a); ++k)
        {
            const unsigned char* r = s.m_pAFrames + static_cast<size_t>(s.m_pAnimFirstFrame[a] + k) * 5;
            out.push_back(r[0] + (r[4] & 0xC0) * 4);
        }
        return out;
    }

    static velmora::testing::TempFolder* Folder;
    static std::map<int, std::unique_ptr<ASprite>> Banks;
};
velmora::testing::TempFolder* SampleBanks::Folder = nullptr;
std::map<int, std::unique_ptr<ASprite>> SampleBanks::Banks;
} // namespace

TEST_F(SampleBanks, HoldEveryAnimationTheGameDraws)
{
    for (const Ask& ask : animationAsks())
    {
        SCOPED_TRACE(ask.where);
        const ASprite* s = bank(ask.bank);
        ASSERT_NE(s, nullptr) << "bank " << ask.bank;
        for (int a : ask.ids)
        {
            const std::vector<int> shown = animFrames(*s, a);
            EXPECT_FALSE(shown.empty()) << "bank " << ask.bank << " animation " << a;
            for (int f : shown)
                EXPECT_TRUE(holdsFrame(*s, f, ask.picture))
                    << "bank " << ask.bank << " animation " << a << " frame " << f;
        }
    }
}

TEST_F(SampleBanks, HoldEveryFrameTheGameDraws)
{
    for (const Ask& ask : frameAsks())
    {
        SCOPED_TRACE(ask.where);
        const ASprite* s = bank(ask.bank);
        ASSERT_NE(s, nullptr) << "bank " << ask.bank;
        for (int f : ask.ids)
            EXPECT_TRUE(holdsFrame(*s, f, ask.picture)) << "bank " << ask.bank << " frame " << f;
    }
}

// Sprite actors start animations 0-4 of their banks (a statue's hits, the
// book's moves, a spring's bounce), whichever table entry made the bank.
TEST_F(SampleBanks, SpriteActorsBanksHoldTheirAnimations)
{
    std::vector<int> banks(std::begin(k_spr_idx), std::end(k_spr_idx));
    for (int b : banks)
    {
        const ASprite* s = bank(b);
        ASSERT_NE(s, nullptr) << "bank " << b;
        for (int a = 0; a <= 4; ++a)
            EXPECT_FALSE(animFrames(*s, a).empty()) << "bank " << b << " animation " << a;
    }
}

// The wizard's fire burns on the floor: every frame's box (and so the fire's
// box in the level) stands on its point, centred on it, where the other
// sprite actors' boxes hang below theirs.
TEST_F(SampleBanks, TheWizardsFireStandsOnItsPoint)
{
    ActorRecipe r;
    ASSERT_TRUE(ChooseBulletRecipe(BULLET_WIZARD_FIRE, r));
    const int fireBank = k_spr_idx[r.typeId - Scene3d::SPRITE_TYPE_FIRST];
    ASSERT_TRUE(ChooseBulletRecipe(BULLET_UFO_BLOW, r));
    const int otherBank = k_spr_idx[r.typeId - Scene3d::SPRITE_TYPE_FIRST];
    ASSERT_NE(fireBank, otherBank);
    struct Case
    {
        int bank, x, y;
    };
    for (const Case& c : {Case{fireBank, -16, -32}, Case{otherBank, 0, 0}})
    {
        SCOPED_TRACE(c.bank);
        const ASprite* s = bank(c.bank);
        ASSERT_NE(s, nullptr);
        ASSERT_GT(s->m_nFrames, 0);
        for (int f = 0; f < s->m_nFrames; ++f)
        {
            SCOPED_TRACE(f);
            EXPECT_EQ(s->GetFrameBoxX(f), c.x);
            EXPECT_EQ(s->GetFrameBoxY(f), c.y);
            EXPECT_EQ(s->GetFrameBoxWidth(f), 32);
            EXPECT_EQ(s->GetFrameBoxHeight(f), 32);
        }
    }
}

// Each tip of the book has its own picture, and no two tips that show
// different controls look alike; a slot not won is not a coin.
TEST_F(SampleBanks, TipsAndSlotsShowWhatTheyAre)
{
    const ASprite* hint = bank(11);
    ASSERT_NE(hint, nullptr);
    for (int n = 0; n < sd::HINT_ENTRIES; ++n)
        EXPECT_FALSE(animFrames(*hint, sd::HINT_FIRST_ANIM + n).empty()) << "tip " << n;
    // Walking shows the pad, jumping the jump button, attacking the attack
    // button, the slope the tilted phone.
    EXPECT_NE(animFrames(*hint, sd::HINT_FIRST_ANIM + 0), animFrames(*hint, sd::HINT_FIRST_ANIM + 1));
    EXPECT_NE(animFrames(*hint, sd::HINT_FIRST_ANIM + 1), animFrames(*hint, sd::HINT_FIRST_ANIM + 2));
    EXPECT_EQ(animFrames(*hint, sd::HINT_FIRST_ANIM + 18), (std::vector<int>{59, 60}));
    const ASprite* coins = bank(18);
    ASSERT_NE(coins, nullptr);
    const std::vector<int> slot = animFrames(*coins, sd::STAR_COIN_SLOT_ANIM);
    ASSERT_EQ(slot.size(), 1u);
    for (int f : animFrames(*coins, 0))
        EXPECT_NE(f, slot[0]);
}
