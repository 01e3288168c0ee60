#include "CGUIEnvironment.h"

namespace irr
{
namespace gui
{

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op)
    : FileSystem(fileSystem), Driver(driver), Operator(op), UserReceiver(0)
{
}

CGUIEnvironment::~CGUIEnvironment()
{
}

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
    // Mouse events go to the focused or hovered element and key events may
    // move the focus; with no elements nothing absorbs either.
    (void)event;
    return false;
}

void CGUIEnvironment::setUserEventReceiver(IEventReceiver* receiver)
{
    UserReceiver = receiver;
}

} // namespace gui
} // namespace irr
