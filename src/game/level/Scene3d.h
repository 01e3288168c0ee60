#ifndef VELMORA_SCENE3D_H
#define VELMORA_SCENE3D_H

// The game's view of the 3D scene on the engine device: the level and menu
// scenes, the models of the actors, the game's two cameras and its light,
// the collision data of the level, and the drawing of the scene and of the
// interface meshes.

#include "ECullingTypes.h"
#include "SColor.h"
#include "aabbox3d.h"
#include "irrArray.h"
#include "vector3d.h"

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class ICameraSceneNode;
class ILightSceneNode;
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
class ITimelineController;
class ITriangleSelector;
} // namespace scene
namespace video
{
class IVideoDriver;
}
} // namespace irr

class CDotLineSceneNode;
class CMySceneCollisionManager;

//! Kinds of collision meshes of a level scene.
enum COL_MESH_TYPE
{
    COL_MESH_SOLID = 0,
    COL_MESH_GLUE = 1,
    COL_MESH_NAIL = 2,
    COL_MESH_LEFT_ROLL = 3,
    COL_MESH_RIGHT_ROLL = 4,
    COL_MESH_ICE = 5,
    COL_MESH_LIGHT = 6,
    COL_MESH_DEAD = 7,
    COL_MESH_COUNT = 8
};

class Scene3d
{
public:
    enum
    {
        MAX_CAMERAS = 20,
        MAX_DEBUG_BOXES = 200,
        //! Levels 0-27 and menu scenes 0-6.
        LEVEL_COUNT = 28,
        MENU_SCENE_COUNT = 7,
        //! Actor type ids of the 3D models (0-103) and of the sprite
        //! actors (4096-4131).
        MODEL_COUNT = 104,
        SPRITE_TYPE_FIRST = 4096,
        SPRITE_TYPE_COUNT = 36
    };

    //! Keeps the device's scene manager and video driver (none without a
    //! device), makes the collision manager and an empty scene.
    explicit Scene3d(irr::IrrlichtDevice* device);
    ~Scene3d();

    //! Camera 0's projection values, and a new scene light (one more on
    //! every call).
    void Init();
    //! Removes every node, releases the collision data and makes the two
    //! cameras and the three roots anew; unloads the animator files.
    void ClearScene();
    //! The scene of level 0-27 under the level root with its animators,
    //! materials adjusted, cameras and lights removed; null when the level
    //! is not in the table or its file cannot be built.
    irr::scene::ISceneNode* LoadScene(int level);
    //! The front-end scene 0-6 under the level root; null as LoadScene.
    irr::scene::ISceneNode* LoadMenuScene(int n);
    //! The model of an actor type: root (with its creation reference, for
    //! the caller to attach), the node to colour and box (mesh) and the
    //! animation clock (null without animation). Always 1; the outputs are
    //! null when the type is not in the tables or its file cannot be built.
    int LoadMeshSceneNode(int type, irr::scene::ITimelineController*& timeline, irr::scene::ISceneNode*& mesh,
                          irr::scene::ISceneNode*& root);
    //! Culling c on the scene-database mesh nodes of the tree, off on all
    //! other nodes.
    void SetNodeCullMode(irr::scene::ISceneNode* node, irr::scene::E_CULLING_TYPE c);

    //! 1 and camera i active; 0 and nothing changed when i is not a camera
    //! of the list.
    int SetCurCamera(int i);
    irr::scene::ICameraSceneNode* GetCurCameraNode();
    int GetCameraCount() const { return m_CameraCount; }
    int GetCurCameraIdx() const { return m_CurCamera; }
    void ShowAllScene(bool flag);

    //! A dotted line with the texture "spot.tga" under m_pLevelRoot, owned
    //! by the scene graph; null when there is no level root.
    CDotLineSceneNode* AddDotLine(irr::core::vector3df start, irr::core::vector3df end, int count);

    //! Animates and draws the scene, then the debug boxes.
    void Render();
    //! Queues node for this frame's interface pass, drawn with camera
    //! (an index of the camera list; any other value keeps the last one).
    void DrawSingleMesh(irr::scene::ISceneNode* node, int camera);
    //! Draws the queued interface meshes over the scene and releases them.
    void DrawUIMeshs(bool flag);
    //! Stops or restarts the animation of the level tree.
    void PauseScene(bool pause);
    //! The world point at depth in front of the interface camera (camera 1)
    //! under the logical screen point (x, y); the origin without that camera.
    irr::core::vector3df ConvertScreen2World(int x, int y, float depth);
    //! A debug hook of the actors; draws nothing.
    void DrawBBox(const irr::core::aabbox3d<float>& box, const irr::video::SColor& colour);
    //! Draws and empties the debug-box queue.
    void DoDrawBBox();

    struct SDebugBox
    {
        irr::core::aabbox3d<float> box;
        irr::video::SColor colour;
    };

    //! Camera of the interface pass; 1 after construction.
    int m_UICamera;
    //! Level of the loaded level scene; -1 for none.
    int m_CurLevel;
    irr::scene::ISceneManager* m_pSceneManager;
    irr::video::IVideoDriver* m_pDriver;
    //! The last light added by Init (the scene graph owns it).
    irr::scene::ILightSceneNode* m_pLight;
    //! Level and menu scenes and the level's actors hang below it.
    irr::scene::ISceneNode* m_pLevelRoot;
    //! The interface meshes queued for one DrawUIMeshs.
    irr::scene::ISceneNode* m_pUIRoot;
    //! Effect nodes drawn with the scene and, when asked, in the interface pass.
    irr::scene::ISceneNode* m_pOverlayRoot;
    //! 0 is the game camera, 1 the interface camera.
    irr::scene::ICameraSceneNode* m_Cameras[MAX_CAMERAS];
    int m_CameraCount;
    int m_CurCamera;
    CMySceneCollisionManager* m_pCollisionManager;
    //! One list per collision-mesh kind; one reference per selector.
    irr::core::array<irr::scene::ITriangleSelector*> m_ColSelectors[COL_MESH_COUNT];
    //! World box of each selector, same order.
    irr::core::array<irr::core::aabbox3d<float>> m_ColBoxes[COL_MESH_COUNT];
    SDebugBox m_DebugBoxes[MAX_DEBUG_BOXES];
    int m_DebugBoxCount;
    //! Passed to the collision-type query; the stone changes it.
    int m_nNoRecord;

private:
    Scene3d(const Scene3d&) = delete;
    Scene3d& operator=(const Scene3d&) = delete;

    //! Builds a scene file with the database's default factory and hangs it
    //! below the level root; null when it cannot be built.
    irr::scene::ISceneNode* LoadRootScene(const char* file);
    //! Adds the animator files (format with the two numbers and 1..count)
    //! to root until one cannot be built.
    void LoadAnimatorFiles(irr::scene::ISceneNode* root, const char* format, int a, int b, int count);
    //! The sprite actor of type id type (4096-4131).
    void LoadSpriteSceneNode(int type, irr::scene::ISceneNode*& mesh, irr::scene::ISceneNode*& root);
};

//! Destroys a node tree (children first) and sets node to null. The
//! parent's reference (or the caller's, for a node without parent) is the
//! last one: no other holder may keep a pointer to the tree.
void DeleteSceneNode(irr::scene::ISceneNode*& node);
//! The resource-file cache forgets the file.
void UnloadAnimatorFile(const char* name);
//! Unloads the animator files of a level (nothing for an index outside 0-27).
void UnloadLevelSceneAnimatorFiles(int level);
//! Unloads the animator files of the seven menu scenes.
void UnloadAllMenuSceneAnimatorFiles();
//! One reference fewer unless the animator has only one.
void DropAnimatorToOne(irr::scene::ISceneNodeAnimator* animator);

#endif
