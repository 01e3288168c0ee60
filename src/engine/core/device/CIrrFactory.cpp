#include "CIrrFactory.h"

#include "CFileSystem.h"
#include "CGUIEnvironment.h"
#include "irrMemHint.h"

namespace irr
{

CIrrFactory* CIrrFactory::s_instance = 0;

CIrrFactory::CIrrFactory()
{
    s_instance = this;
}

CIrrFactory::~CIrrFactory()
{
    // A destroyed factory must not stay in force.
    if (s_instance == this)
        s_instance = 0;
}

CIrrFactory* CIrrFactory::getInstance()
{
    if (s_instance)
        return s_instance;
    static CIrrFactory defaultFactory;
    // The default factory may have been replaced and the replacement
    // destroyed since it was first made: it is in force again.
    s_instance = &defaultFactory;
    return s_instance;
}

io::IFileSystem* CIrrFactory::createFileSystem()
{
    return new (MEMHINT_NONE) io::CFileSystem();
}

scene::ISceneManager* CIrrFactory::createSceneManager(video::IVideoDriver*, io::IFileSystem*,
                                                      gui::ICursorControl*, gui::IGUIEnvironment*)
{
    // The scene graph is not part of the engine build yet.
    return 0;
}

gui::IGUIEnvironment* CIrrFactory::createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
                                                        IOSOperator* op)
{
    return new (MEMHINT_NONE) gui::CGUIEnvironment(fs, driver, op);
}

} // namespace irr
