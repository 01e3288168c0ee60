#ifndef VELMORA_C_COLLADA_BINARY_FILE_LOADER_H
#define VELMORA_C_COLLADA_BINARY_FILE_LOADER_H

#include "IMeshLoader.h"

namespace irr
{
namespace io
{
class IFileSystem;
} // namespace io

namespace scene
{

class ISceneManager;
class ISceneNode;

//! The scene manager's loader of scene database files: instead of a mesh it
//! builds the file's scene under the scene manager's root node.
class CColladaBinaryFileLoader : public IMeshLoader
{
public:
    CColladaBinaryFileLoader(ISceneManager* manager, io::IFileSystem* fileSystem);

    //! True when ".bdae" occurs anywhere in the name (case-sensitive).
    bool isALoadableFileExtension(const c8* fileName) const override;
    //! Builds the scene with its animator under the root node; returns null.
    IAnimatedMesh* createMesh(io::IReadFile* file) override;
    //! Null.
    virtual ISceneNode* createScene(io::IReadFile* file);

private:
    ISceneManager* SceneManager;
    io::IFileSystem* FileSystem;
};

} // namespace scene

namespace collada
{

//! Registers the loader and the scene constructor with the scene manager
//! class; the device calls it before it makes its scene manager (a static
//! registrar would be dropped by the static link).
void registerWithSceneManager();

} // namespace collada
} // namespace irr

#endif
