#ifndef VELMORA_SAMPLEDATA_SAMPLE_TEXTS_H
#define VELMORA_SAMPLEDATA_SAMPLE_TEXTS_H

// The words of the sample text packs: one row per string id that the game
// shows (the front end's pages, the HUD, the help book, the cut-scenes, the
// result screen, the credits, the world and level names), with what it
// means and its text in English, French, Italian, German, Spanish and
// Japanese. Korean has no glyphs of its own in the game's fonts (their
// Latin mapping keeps only 12 bits of a character), so its pack holds the
// English words.

#include <string>
#include <vector>

namespace velmora
{
namespace sampledata
{

//! The languages of a row, in the order of the language table.
enum TextLanguage
{
    TEXT_UK = 0,
    TEXT_FR,
    TEXT_IT,
    TEXT_DE,
    TEXT_SP,
    TEXT_JP,
    TEXT_LANGUAGES
};

struct SampleText
{
    int id;
    const char* meaning;
    const char16_t* words[TEXT_LANGUAGES];
};

//! Every row, by id.
const std::vector<SampleText>& sampleTexts();
//! The row of an id; null for an id the game does not show.
const SampleText* sampleTextOf(int id);
//! The text of id in language 0-6 (the game's order) as its pack holds it:
//! Korean, and Japanese when japaneseScript is false, hold the English
//! words; empty for an id without a row.
std::u16string packText(int id, int language, bool japaneseScript);

} // namespace sampledata
} // namespace velmora

#endif
