#ifndef VELMORA_C_GUI_ENVIRONMENT_H
#define VELMORA_C_GUI_ENVIRONMENT_H

#include "IGUIEnvironment.h"

namespace irr
{
class IOSOperator;

namespace io
{
class IFileSystem;
} // namespace io

namespace video
{
class IVideoDriver;
} // namespace video

namespace gui
{

//! The engine's GUI environment. It holds no elements yet, so no element
//! hovers, takes the focus or absorbs an event.
class CGUIEnvironment : public IGUIEnvironment
{
public:
    CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op);
    ~CGUIEnvironment() override;

    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* receiver) override;

private:
    io::IFileSystem* FileSystem;
    video::IVideoDriver* Driver;
    IOSOperator* Operator;
    IEventReceiver* UserReceiver;
};

} // namespace gui
} // namespace irr

#endif
