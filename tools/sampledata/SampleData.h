#ifndef VELMORA_SAMPLEDATA_SAMPLE_DATA_H
#define VELMORA_SAMPLEDATA_SAMPLE_DATA_H

// The sample data set: what the game reads at start-up, made with the format
// writers, so the game can run without the real data. A stamp file with the
// generator's version, and the size and CRC-32 of each file it made, marks a
// folder as ours: an older stamp is regenerated, a file that is missing or
// differs from its record is made again, a folder holding game files without
// a stamp is someone's own data and is left alone. The save file
// "velmora.sav" is never written or removed.

#include <cstdint>
#include <ostream>
#include <string>

#include "MenuScenes.h"

namespace velmora
{
namespace sampledata
{

//! Raised whenever the generated files change.
const int VERSION = 14;
//! The stamp: "velmora sample data <version>" and "sound <0|1>" lines, then
//! "file <name> <size> <crc-32 in hex>" for each file made.
const char* const STAMP_FILE = "sampledata.stamp";

// Known places of the sample pictures, for tests. Each start-up picture is
// split in a left and a right half of two colours (ARGB).
const int SPLASH_WIDTH = 480;
const int SPLASH_HEIGHT = 160;
const uint32_t SPLASH1_LEFT = 0xFFC83214;
const uint32_t SPLASH1_RIGHT = 0xFFDCA01E;
const uint32_t SPLASH2_LEFT = 0xFF1E3CC8;
const uint32_t SPLASH2_RIGHT = 0xFF28B45A;
//! The title logo of the default language ("Velmora.tga", 128 x 32), in a
//! left and a right half.
const uint32_t LOGO_LEFT = 0xFFF0B428;
const uint32_t LOGO_RIGHT = 0xFF28B4F0;
//! Colour of the glyphs of font 0 and its Japanese form (the dialogue
//! bubbles' and the credits' font): dark enough for the light bubbles,
//! bright enough for the dark credits box.
const uint32_t FONT0_COLOUR = 0xFFE05014;
//! Colour of the glyphs of font 2 (the title prompt's font).
const uint32_t FONT2_COLOUR = 0xFFF02818;
//! The title prompt, string 0 of "UK.bar".
const char16_t* const UK_PROMPT = u"Touch the screen";

//! Door d's colour (ARGB) in every door room of the front end.
const uint32_t MENU_DOOR_COLOURS[6] = {0xFFDC3C28, 0xFF283CDC, 0xFFE6B428, 0xFF28B4E6, 0xFFB428E6, 0xFF8CDC28};
//! Menu scene n ("level_0_<n>.bdae"): the world room (0) with six doors,
//! the level rooms with four, at the front end's door angles.
formats::MenuRoom menuRoom(int n);
//! The colour (ARGB) of frame f of a sample sprite bank besides the fonts
//! and bank 12; 0 for none.
uint32_t bankFrameColour(int bank, int frame);

enum class Result
{
    Written,  //!< files were (re)made
    UpToDate, //!< the stamp is current and every file as it records: nothing written
    Foreign,  //!< game files without a stamp: left alone
    Failed    //!< a file or folder could not be written
};

//! Characters of "chartable.bin", in order (glyph n of the Japanese fonts
//! is the n-th): the controls space, grave accent, vertical bar and tilde,
//! the other printable ASCII, then, when the Japanese texts are drawn in
//! their own script, each other character they use.
std::u16string japaneseChars(bool script);
//! Whether the Japanese texts are drawn in their own script: Debian's CJK
//! font is there with a glyph for each of their characters.
bool japaneseScript();

//! Makes the sample data in folder (created when missing); progress and
//! problems go to log.
Result generate(const std::string& folder, std::ostream& log);

struct Options
{
    //! Level 0 grown for measuring: levelScale times the lane's way points,
    //! collision triangles and shown boxes (1: the level as played).
    int levelScale = 1;
};
Result generate(const std::string& folder, std::ostream& log, const Options& options);

} // namespace sampledata
} // namespace velmora

#endif
