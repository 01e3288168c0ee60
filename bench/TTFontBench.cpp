// TrueType text: layout of a line, drawing a line on the headless GL ES
// driver, a page with the glyph cache cold and warm, attaching a face, and
// the built-in bitmap font drawing the same line for comparison.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "CGUITTFont.h"
#include "CNullDriver.h"
#include "HeadlessDevice.h"
#include "IGUIEnvironment.h"
#include "IGUISkin.h"
#include "IVideoDriver.h"
#include "IrrlichtDevice.h"
#include "irrMemHint.h"

using namespace irr;

namespace
{

const wchar_t* const Line80 =
    L"The quick brown fox jumps over the lazy dog; Velmora's boy runs, jumps, swims!!";
// 64 characters long; the line-drawing benchmarks multiply by that number, so a change of text
// must change it there too.
const wchar_t* const Line64 = L"Pack my box with five dozen liquor jugs, said the boy of Velmora";

// 94 characters from 0x21 to 0x7E and 192 from 0xC0 to 0x17F, 286 in all. None repeats, so within
// one cold pass no character finds its glyph already cached by an earlier one.
std::wstring page()
{
    std::wstring text;
    for (wchar_t c = 0x21; c < 0x7F; ++c)
        text += c;
    for (wchar_t c = 0xC0; c < 0x180; ++c)
        text += c;
    return text;
}

// The caller owns the reference that comes with new and must drop it. Each benchmark does so after
// dropping the font that uses the face.
gui::CGUITTFace* loadFace()
{
    gui::CGUITTFace* face = new (MEMHINT_NONE) gui::CGUITTFace();
    face->load(VELMORA_TEST_FONT);
    return face;
}

void BM_TTLayout(benchmark::State& state)
{
    // The null driver does no real rendering, so the time is that of the layout and not of OpenGL
    // ES.
    video::CNullDriver* driver = new (MEMHINT_NONE) video::CNullDriver(0, core::dimension2d<s32>(480, 320));
    gui::CGUITTFace* face = loadFace();
    gui::CGUITTFont* font = new (MEMHINT_NONE) gui::CGUITTFont(driver);
    font->attach(face, 16, 0, video::SColor(0));
    font->getDimension(Line80); // glyphs cached
    for (auto _ : state)
        benchmark::DoNotOptimize(font->getDimension(Line80));
    state.SetItemsProcessed(state.iterations() * 80);
    // Released in the reverse order of use: the font first, then the face and the driver it was
    // built on.
    font->drop();
    face->drop();
    driver->drop();
}
BENCHMARK(BM_TTLayout);

void BM_TTDrawLine(benchmark::State& state)
{
    IrrlichtDevice* device = headlessDevice();
    if (!device)
    {
        state.SkipWithError("no GL ES device");
        return;
    }
    video::IVideoDriver* driver = device->getVideoDriver();
    gui::CGUITTFace* face = loadFace();
    gui::CGUITTFont* font = new (MEMHINT_NONE) gui::CGUITTFont(driver);
    font->attach(face, 16, 0, video::SColor(0));
    // Measuring the line once caches its glyphs, so the first timed frame does not pay for
    // rendering them.
    font->getDimension(Line64);
    u32 calls = 0;
    for (auto _ : state)
    {
        // Beginning and ending the scene are timed along with the text. BM_BuiltInFontDrawLine
        // does the same, so the overhead is common to both results.
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        font->draw(Line64, core::rect<s32>(0, 100, 320, 140), video::SColor(255, 255, 255, 255));
        driver->endScene();
        // Overwritten on each pass and not summed. A frame draws one line, so the last value read
        // stands as the count per line.
        calls = driver->getDrawCall2DCount();
    }
    state.SetItemsProcessed(state.iterations() * 64);
    state.counters["draw_calls_2d_per_line"] = calls;
    font->drop();
    face->drop();
    device->drop();
}
BENCHMARK(BM_TTDrawLine);

void BM_TTPage(benchmark::State& state)
{
    // Argument 1 selects the cold run and 0 the warm one.
    const bool cold = state.range(0) != 0;
    IrrlichtDevice* device = headlessDevice();
    if (!device)
    {
        state.SkipWithError("no GL ES device");
        return;
    }
    gui::CGUITTFace* face = loadFace();
    gui::CGUITTFont* font = new (MEMHINT_NONE) gui::CGUITTFont(device->getVideoDriver());
    font->attach(face, 16, 0, video::SColor(0));
    const std::wstring text = page();
    // Fills the cache for the warm run. The cold run gains nothing from it, since it attaches
    // afresh before each pass.
    font->getDimension(text.c_str());
    for (auto _ : state)
    {
        if (cold)
        {
            // Attaching is kept out of the timing so that the cold figure covers glyph lookups
            // alone; BM_TTAttach measures the attach itself.
            state.PauseTiming();
            font->attach(face, 16, 0, video::SColor(0)); // fresh, uncached glyphs
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(font->getDimension(text.c_str()));
    }
    // One item is one character looked up, 286 for each pass.
    state.SetItemsProcessed(state.iterations() * (s64)text.size());
    state.SetLabel(cold ? "cold: every lookup renders and uploads" : "warm: every lookup a hit");
    font->drop();
    face->drop();
    device->drop();
}
BENCHMARK(BM_TTPage)->Arg(1)->Arg(0);

void BM_TTAttach(benchmark::State& state)
{
    video::CNullDriver* driver = new (MEMHINT_NONE) video::CNullDriver(0, core::dimension2d<s32>(480, 320));
    gui::CGUITTFace* face = loadFace();
    gui::CGUITTFont* font = new (MEMHINT_NONE) gui::CGUITTFont(driver);
    // The same font is attached again and again, so from the second iteration on the time includes
    // replacing the previous attachment. No text is measured here, so no glyph lookups are
    // counted.
    for (auto _ : state)
        benchmark::DoNotOptimize(font->attach(face, 16, 0, video::SColor(0)));
    font->drop();
    face->drop();
    driver->drop();
}
BENCHMARK(BM_TTAttach);

void BM_BuiltInFontDrawLine(benchmark::State& state)
{
    IrrlichtDevice* device = headlessDevice();
    if (!device)
    {
        state.SkipWithError("no GL ES device");
        return;
    }
    video::IVideoDriver* driver = device->getVideoDriver();
    // This font belongs to the skin and was not created here, so unlike the TrueType fonts it is
    // not dropped.
    gui::IGUIFont* font = device->getGUIEnvironment()->getSkin()->getFont();
    u32 calls = 0;
    for (auto _ : state)
    {
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        // The text, rectangle and colour are those of BM_TTDrawLine; keep them equal or the two
        // timings no longer compare.
        font->draw(Line64, core::rect<s32>(0, 100, 320, 140), video::SColor(255, 255, 255, 255));
        driver->endScene();
        calls = driver->getDrawCall2DCount();
    }
    state.SetItemsProcessed(state.iterations() * 64);
    state.counters["draw_calls_2d_per_line"] = calls;
    device->drop();
}
BENCHMARK(BM_BuiltInFontDrawLine);

} // namespace
