#ifndef VELMORA_C_IRR_FACTORY_H
#define VELMORA_C_IRR_FACTORY_H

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
class ICursorControl;
class IGUIEnvironment;
} // namespace gui

namespace scene
{
class ISceneManager;
} // namespace scene

//! Makes the file system, scene manager and GUI environment of a device. A
//! program may replace it by constructing its own (derived) factory, which
//! must stay alive while devices are created. Each create call returns an
//! object with one reference for the caller.
class CIrrFactory
{
public:
    //! The factory constructed last becomes the one in force.
    CIrrFactory();
    virtual ~CIrrFactory();

    virtual io::IFileSystem* createFileSystem();
    virtual scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs,
                                                     gui::ICursorControl* cursorControl,
                                                     gui::IGUIEnvironment* gui);
    virtual gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
                                                       IOSOperator* op);

    //! The factory in force; the built-in default one when none was made.
    static CIrrFactory* getInstance();

    static CIrrFactory* s_instance;

private:
    CIrrFactory(const CIrrFactory&);
    CIrrFactory& operator=(const CIrrFactory&);
};

} // namespace irr

#endif
