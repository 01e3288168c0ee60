#ifndef VELMORA_TEST_GUI_SUPPORT_H
#define VELMORA_TEST_GUI_SUPPORT_H

// What the GUI tests share: an element that records the events it gets and
// vetoes the kinds it is told to, a font of fixed metrics that records what
// it draws, and the engine clock driven by hand.

#include "IGUIElement.h"
#include "IGUIFont.h"
#include "irrMemHint.h"
#include "os.h"

#include <string>
#include <vector>

namespace velmora
{
namespace testing
{

//! An element that records GUI events; answers true to the kinds in Veto
//! and to mouse events when AbsorbMouse is set.
class RecordingElement : public irr::gui::IGUIElement
{
public:
    RecordingElement(irr::gui::IGUIEnvironment* env, irr::gui::IGUIElement* parent, irr::s32 id,
                     const irr::core::rect<irr::s32>& r)
        : irr::gui::IGUIElement(irr::gui::EGUIET_ELEMENT, env, parent, id, r)
    {
    }

    struct Seen
    {
        irr::gui::EGUI_EVENT_TYPE Type;
        irr::gui::IGUIElement* Caller;
        irr::gui::IGUIElement* Other;
    };

    bool OnEvent(const irr::SEvent& e) override
    {
        if (e.EventType == irr::EET_GUI_EVENT)
        {
            Events.push_back(Seen{e.GUIEvent.EventType, e.GUIEvent.Caller, e.GUIEvent.Element});
            for (irr::gui::EGUI_EVENT_TYPE v : Veto)
                if (v == e.GUIEvent.EventType)
                    return true;
        }
        if (e.EventType == irr::EET_MOUSE_INPUT_EVENT)
        {
            ++MouseEvents;
            if (AbsorbMouse)
                return true;
        }
        return irr::gui::IGUIElement::OnEvent(e);
    }

    //! The kinds received, in order.
    std::vector<irr::gui::EGUI_EVENT_TYPE> kinds() const
    {
        std::vector<irr::gui::EGUI_EVENT_TYPE> out;
        for (const Seen& s : Events)
            out.push_back(s.Type);
        return out;
    }

    std::vector<Seen> Events;
    std::vector<irr::gui::EGUI_EVENT_TYPE> Veto;
    bool AbsorbMouse = false;
    int MouseEvents = 0;
};

//! A font whose every character is Width x Height pixels; records draws.
class FixedFont : public irr::gui::IGUIFont
{
public:
    static constexpr irr::s32 Width = 6;
    static constexpr irr::s32 Height = 10;

    struct Draw
    {
        std::wstring Text;
        irr::core::rect<irr::s32> Position;
        irr::video::SColor Color;
        bool HasClip;
        irr::core::rect<irr::s32> Clip;
    };

    void draw(const wchar_t* text, const irr::core::rect<irr::s32>& position, irr::video::SColor color, bool,
              bool, const irr::core::rect<irr::s32>* clip) override
    {
        Draws.push_back(Draw{text, position, color, clip != 0, clip ? *clip : irr::core::rect<irr::s32>()});
    }
    void draw(const irr::c8* text, const irr::core::rect<irr::s32>& position, irr::video::SColor color, bool h,
              bool v, const irr::core::rect<irr::s32>* clip) override
    {
        std::wstring wide(text, text + std::char_traits<char>::length(text));
        draw(wide.c_str(), position, color, h, v, clip);
    }
    irr::core::dimension2d<irr::s32> getDimension(const wchar_t* text) const override
    {
        return irr::core::dimension2d<irr::s32>((irr::s32)std::wstring(text).size() * Width, Height);
    }
    irr::core::dimension2d<irr::s32> getDimension(const irr::c8* text) const override
    {
        return irr::core::dimension2d<irr::s32>((irr::s32)std::string(text).size() * Width, Height);
    }
    irr::s32 getCharacterFromPos(const wchar_t* text, irr::s32 x) const override
    {
        const irr::s32 i = x / Width;
        return i < (irr::s32)std::wstring(text).size() ? i : -1;
    }
    void setKerningWidth(irr::s32) override {}
    void setKerningHeight(irr::s32) override {}
    irr::s32 getKerningWidth(const wchar_t*, const wchar_t*) const override { return 0; }
    irr::s32 getKerningHeight() const override { return 0; }

    std::vector<Draw> Draws;
};

//! The engine clock reads Now (in ms) while the guard lives; set() moves it
//! and ticks.
class ManualClock
{
public:
    ManualClock()
    {
        Now = 0;
        irr::os::Timer::setRealTimeSource(&source);
        irr::os::Timer::setTime(0);
    }
    ~ManualClock() { irr::os::Timer::setRealTimeSource(0); }
    void set(irr::u32 ms)
    {
        Now = ms;
        irr::os::Timer::tick();
    }

private:
    static irr::u32 source() { return Now; }
    static irr::u32 Now;
};

inline irr::u32 ManualClock::Now = 0;

} // namespace testing
} // namespace velmora

#endif
