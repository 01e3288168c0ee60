#ifndef VELMORA_SCENE3D_H
#define VELMORA_SCENE3D_H

// The game's view of the 3D scene on the engine device: the level and menu
// scenes, the models of the actors, the game's two cameras and its light,
// the collision data of the level, and the drawing of the scene and of the
// interface meshes.

#include <set>
#include <string>

#include "ECullingTypes.h"
#include "SColor.h"
#include "aabbox3d.h"
#include "irrArray.h"
#include "line3d.h"
#include "position2d.h"
#include "triangle3d.h"
#include "vector3d.h"

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class ICameraSceneNode;
class ILightSceneNode;
class IMesh;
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
class CStaticOctTreeTriangleSelector;
class CTriangleAABBSelector;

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

//! Base names of the collision-mesh nodes by kind ("col_solid", ...); a
//! level names its meshes of a kind base01, base02, ... or the bare base.
extern const char k_strColMeshNames[COL_MESH_COUNT][20];

//! What a level contact is, by mesh kind and slope (0 = no contact). The
//! actor physics adds its own bits from 0x40000 on.
enum COL_RESULT
{
    COL_GROUND = 0x1,
    COL_WALL = 0x2,
    COL_CEILING = 0x4,
    COL_STEEP = 0x8,
    COL_GLUE_GROUND = 0x10,
    COL_GLUE_OTHER = 0x20,
    COL_NAIL_GROUND = 0x40,
    COL_NAIL_SIDE = 0x80,
    COL_LEFT_ROLL = 0x100,
    COL_RIGHT_ROLL = 0x200,
    COL_ICE_GROUND = 0x400,
    COL_ICE_STEEP = 0x1000,
    COL_LIGHT_GROUND = 0x2000,
    COL_LIGHT_WALL = 0x4000,
    COL_LIGHT_CEILING = 0x8000,
    COL_NAIL_WALL = 0x10000,
    COL_DEAD = 0x20000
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
    //! A debug hook of the actors; draws nothing.
    void DrawBBox(const irr::core::aabbox3d<float>& box, const irr::video::SColor& colour);
    //! Draws and empties the debug-box queue.
    void DoDrawBBox();
    //! Debug drawing: the ellipsoid's three axis ellipses (red in the y-z
    //! plane, green in x-z, blue in x-y) as 2D lines through the active
    //! camera.
    void DrawEllipsoid(irr::core::vector3df centre, irr::core::vector3df radius);

    //! The contact bits of a triangle of mesh kind kind whose normal makes
    //! d with the up direction. Walls, ceilings and steep faces of a kind's
    //! later meshes (and every non-ground face of the roll meshes) answer 0
    //! and put the last ellipsoid contact's triangle on the ignore list;
    //! noRecord non-zero answers such walls instead (the roll faces still
    //! go on the list).
    int GetCollisionType(int kind, float d, int noRecord);
    //! The bits of the nearest collision triangle the segment meets (0 for
    //! none), with the point and the triangle; down measures the slope
    //! against the down direction. Never changes the ignore list.
    int GetCollisionGround(irr::core::line3df& line, irr::core::vector3df& outPoint,
                           irr::core::triangle3df& outTriangle, bool down);
    //! The bits of the nearest contact of an ellipsoid moving by move
    //! against the collision meshes whose boxes meet box (0 when the move is
    //! free), with where it stops and the triangle touched. Contacts that
    //! the kind lets through go on the ignore list and the search runs again.
    int GetCollisionWorld(const irr::core::aabbox3df& box, const irr::core::vector3df& centre,
                          const irr::core::vector3df& radius, const irr::core::vector3df& move,
                          irr::core::vector3df& outPosition, irr::core::triangle3df& outTriangle, bool reversed);
    //! A new octree selector over the mesh placed by node (32 triangles to
    //! an octree node for the level); the caller owns it.
    CStaticOctTreeTriangleSelector* CreateStaticTriSelector(irr::scene::IMesh* mesh, irr::scene::ISceneNode* node,
                                                            int minimalPolysPerNode);
    //! A new selector of the box's twelve triangles; the caller owns it.
    CTriangleAABBSelector* CreateTriSelectorFromAABBox(const irr::core::aabbox3df& box);
    //! Finds the collision-mesh nodes of the scene by kind and number, and
    //! builds a selector and a world box for each (the nodes are hidden).
    //! Part of LoadScene; the triangle ids start again at 1.
    void BuildCollisionMeshes();

    //! Where a world point shows on the screen through the current camera;
    //! turn gives the position as the portrait frame sees it.
    irr::core::position2d<irr::s32> GetScreenPos(irr::core::vector3df& p, bool turn);
    //! The world point depth units in front of the interface camera under
    //! the logical screen point (x, y).
    irr::core::vector3df ConvertScreen2World(int x, int y, float depth);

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
    //! Model files that could not be built and sprite banks that could not
    //! be had, each reported once.
    std::set<std::string> m_MissingModels;
    std::set<int> m_MissingSpriteBanks;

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
