// Scene construction of the database: the node tree of a file, its
// elements through the factory, and the static entries over the cache.

#include "CColladaDatabase.h"

#include "CColladaCameraSceneNode.h"
#include "CColladaImage.h"
#include "CColladaMeshSceneNode.h"
#include "CColladaModularSkinnedMesh.h"
#include "CColladaMorphingMesh.h"
#include "CColladaSkinnedMesh.h"
#include "CColladaParticleSystemSceneNode.h"
#include "CMaterial.h"
#include "os.h"
#include "CColladaLightSceneNode.h"
#include "CForceSceneNode.h"
#include "CResFile.h"
#include "CResFileManager.h"
#include "CRootSceneNode.h"
#include "ISceneNodeAnimator.h"
#include "irrMemHint.h"

#include <cstring>

namespace irr
{
namespace collada
{

namespace
{

// Turns an index into a record pointer for the overloads that take an int. The index isn't checked
// here and has to satisfy 0 <= i < library.count: a pointer beyond the end isn't null, so the null
// tests of the methods that receive it can't tell it from a real record.
template <class T>
T* recordAt(const res::vector<T>& library, int i)
{
    return library.data.get() + i;
}

// For lists that only refer to their elements, such as Skins and Lights. No reference is taken, so
// an entry is good only while somebody else holds the element. A null list, which is what a caller
// without a root passes, or a null element changes nothing.
template <class T>
void appendTo(core::list<T*>* list, T* element)
{
    if (list && element)
        list->push_back(element);
}

//! Appends with a reference of the list's own, which the root gives back.
template <class T>
void appendHeld(core::list<T*>* list, T* element)
{
    if (!list || !element)
        return;
    // This reference is separate from the creation reference, which still belongs to the caller,
    // so the element outlives the usual addChild and drop and even its removal from the tree.
    element->grab();
    list->push_back(element);
}

//! Loads through the cache; on success builds with a temporary handle while
//! automatic unloading is off. The handle is released before the flag is
//! restored, so the file stays cached with the references of what was built.
template <class Result, class Build>
Result* buildFrom(CResFile* file, CColladaFactory* factory, Build build)
{
    // A null file, as from a load that failed, makes the static entry return null as well, without
    // touching the cache flag.
    if (!file)
        return 0;
    CResFileManager::SAutoUnloadOff off(CResFileManager::s_Inst);
    CColladaDatabase handle(file, factory);
    return build(handle);
}

} // namespace

// ------------------------------------------------------------------ scene

CRootSceneNode* CColladaDatabase::constructScene()
{
    // Works in two phases. First the tree is built, and the construct methods enter skins, cameras
    // and other elements in the root's lists on the way; then the lists are walked to make the
    // links that need the finished tree. Without a document the result is null, but a scene whose
    // instances all lead nowhere still gives an empty root. The caller owns the returned
    // reference.
    SCollada* collada = getCollada();
    if (!collada)
        return 0;
    CRootSceneNode* root = Factory->createScene(*this);
    if (!root)
        return 0;
    // The same object as root, seen through its base class. It is handed down the whole recursion
    // so that elements at any depth register with this one root.
    IRootSceneNode* registry = root;
    for (SInstance& entry : collada->scene)
    {
        if (entry.type != EIT_VISUAL_SCENE)
            continue;
        SInstanceVisualScene* instance = entry.as<SInstanceVisualScene>();
        // An instance whose url finds no visual scene is skipped and the others are still built.
        SVisualScene* scene = instance ? getVisualScene(urlId(instance->url)) : 0;
        if (!scene)
            continue;
        if (scene::ISceneNode* group = constructVisualScene(scene, registry))
        {
            root->addChild(group);
            // From addChild on the root holds the group, so the creation reference is given back
            // here. The same pair of calls recurs wherever a child is hung into the tree; without
            // the drop the child would never be freed.
            group->drop();
        }
    }
    // Absolute transforms are brought up to date first, since the box and the attachments below
    // are worked out on the placed tree.
    root->updateAbsolutePosition(true);
    root->computeBoundingBox(root->SceneBox);
    // A skin is created in the middle of the recursion, when nodes that come later in the file
    // don't exist yet. That is why it is attached to the root in a pass of its own.
    for (core::list<scene::CColladaSkinnedMesh*>::Iterator it = registry->Skins.begin();
         it != registry->Skins.end(); ++it)
        (*it)->attach(root);
    // Camera targets last, so that a target anywhere in the tree is found.
    for (core::list<CCameraSceneNode*>::Iterator it = registry->Cameras.begin(); it != registry->Cameras.end(); ++it)
    {
        CCameraSceneNode* camera = *it;
        const char* target = camera->getRecord()->target.c_str();
        // The first character of the target is skipped, as the lookup wants the bare id: "#box" is
        // searched as "box". A camera with an empty target is left as it was built.
        if (target && *target)
            camera->setTargetNode(root->getSceneNodeFromUID(target + 1));
    }
    for (core::list<CParticleSystemSceneNode*>::Iterator it = registry->ParticleSystems.begin();
         it != registry->ParticleSystems.end(); ++it)
        (*it)->attach(root);
    return root;
}

CRootSceneNode* CColladaDatabase::constructScene(bool withAnimator)
{
    // The animator is an addition to a finished scene: constructAnimator gives null for a file
    // without animations, animated images and events, and the root is then returned without one.
    CRootSceneNode* root = constructScene();
    if (root && withAnimator)
        if (scene::ISceneNodeAnimator* animator = constructAnimator())
        {
            root->addAnimator(animator);
            animator->drop();
        }
    return root;
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(SVisualScene* scene, IRootSceneNode* root)
{
    if (!scene)
        return 0;
    // The group is made without a node record, hence the null, and takes only its name from the
    // visual scene. The transforms come from the nodes below it.
    CSceneNode* group = Factory->createNode(*this, 0);
    if (!group)
        return 0;
    group->setName(scene->name.c_str());
    for (SNode& node : scene->nodes)
        if (scene::ISceneNode* child = constructNode(&node, root))
        {
            group->addChild(child);
            child->drop();
        }
    return group;
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(int i, IRootSceneNode* root)
{
    return constructVisualScene(recordAt(getCollada()->visualScenes, i), root);
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(const char* id, IRootSceneNode* root)
{
    return constructVisualScene(getVisualScene(id), root);
}

// Builds one node with its instances and then, by recursion, its children. With OptimizeSceneNodes
// a node that has exactly one instance is merged with it: a node with one mesh gives one scene
// node instead of a group plus a mesh node, while a node with two meshes gives three scene nodes
// either way. The result carries one reference for the caller.
scene::ISceneNode* CColladaDatabase::constructNode(SNode* node, IRootSceneNode* root)
{
    if (!node)
        return 0;
    const bool single = OptimizeSceneNodes && node->instances.count == 1;
    // Stays null in the merged case until the loop below supplies the element, so no group node is
    // made that would have to be thrown away.
    scene::ISceneNode* self = single ? 0 : Factory->createNode(*this, node);

    for (SInstance& instance : node->instances)
    {
        scene::ISceneNode* element = 0;
        switch (instance.type)
        {
        case EIT_CAMERA:
        {
            // The url is resolved to the record here, and the overload taking an SCamera does the
            // building; the one taking an SInstanceCamera always returns null.
            SCamera* camera = getCamera(urlId(instance.as<SInstanceCamera>()->url));
            if (camera)
                element = constructCamera(camera, root);
            break;
        }
        case EIT_LIGHT:
        {
            SLight* light = getLight(urlId(instance.as<SInstanceLight>()->url));
            if (light)
                element = constructLight(light, root);
            break;
        }
        case EIT_FORCE:
            element = constructForce(instance.as<SInstanceForce>(), root);
            break;
        default:
            element = constructInstance(instance, node, root);
            // Set only for skins and morphs, which change shape: their bounding box is tested
            // against the view frustum. Other elements keep the culling mode they were created
            // with.
            if (element && instance.type == EIT_CONTROLLER)
                element->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
            break;
        }
        // An instance whose record wasn't found, or whose type isn't built, is left out; the rest
        // of the node is still constructed.
        if (!element)
            continue;
        if (single)
        {
            // The element's creation reference becomes the one returned to the caller, so there is
            // no drop here, unlike in the branch below where the group takes the element over.
            self = element;
        }
        else
        {
            self->addChild(element);
            element->drop();
        }
    }
    // A single instance that gave nothing: a group node stands in, so that
    // the name, the transform and the children have a node.
    if (!self)
        self = Factory->createNode(*this, node);
    if (!self)
        return 0;

    // Name and transform go to self in both cases. For a merged element they replace the values it
    // was created with; for a group the elements below keep their own and are moved by the group.
    self->setName(node->name.c_str());
    self->setPosition(node->position);
    self->setRotation(node->rotation);
    self->setScale(node->scale);
    for (SNode& child : node->children)
        if (scene::ISceneNode* c = constructNode(&child, root))
        {
            self->addChild(c);
            c->drop();
        }
    return self;
}

// Builds a single subtree under a fresh root, which also collects its skins, cameras and lights.
// Only the tree is made here; the passes that constructScene runs over the finished tree belong to
// that method. If the node yields nothing the root comes back empty, not null.
CRootSceneNode* CColladaDatabase::constructNode(SNode* node)
{
    if (!node)
        return 0;
    CRootSceneNode* root = Factory->createScene(*this);
    if (!root)
        return 0;
    if (scene::ISceneNode* tree = constructNode(node, root))
    {
        root->addChild(tree);
        tree->drop();
    }
    return root;
}

// An unknown uid gives null, so a caller can tell it from a node that built an empty tree.
CRootSceneNode* CColladaDatabase::constructNode(const char* uid)
{
    SNode* node = getNode(uid);
    return node ? constructNode(node) : 0;
}

// --------------------------------------------------------------- elements

scene::ISceneNode* CColladaDatabase::constructInstance(SInstance& instance, SNode* node, IRootSceneNode* root)
{
    // Passed on to the factory untouched. The methods of CColladaFactory ignore it. The node must
    // not be null, as it is read before the type is looked at.
    void* userProperty = node->userProperty.get();
    switch (instance.type)
    {
    case EIT_GEOMETRY:
    {
        SInstanceGeometry* record = instance.as<SInstanceGeometry>();
        // This overload already binds the materials of the instance, so the mesh is ready for
        // prepareMaterial below. The controller case has to call bindMaterials itself.
        scene::IColladaMesh* mesh = constructGeometry(record, root);
        if (!mesh)
            return 0;
        scene::ISceneNode* e = Factory->createMeshNode(*this, mesh, root, userProperty);
        // Dropped whether or not a node came back. After a failure this frees the mesh; after a
        // success the node has to be holding a reference of its own.
        mesh->drop();
        if (e)
        {
            e->setRenderingLayer(record->renderingLayer);
            // The factory returns a plain ISceneNode, so the cast finds out whether there are
            // materials to prepare. It has to come after the binding, which decides what each
            // buffer is drawn with.
            if (scene::CColladaMeshSceneNode* meshNode = dynamic_cast<scene::CColladaMeshSceneNode*>(e))
                meshNode->prepareMaterial();
        }
        return e;
    }
    case EIT_EMITTER:
    {
        SInstanceEmitter* record = instance.as<SInstanceEmitter>();
        CParticleSystemSceneNode* e = constructEmitter(record, root);
        if (e)
        {
            e->setRenderingLayer(record->renderingLayer);
            // The material records were added by constructEmitter after the factory had
            // initialised the system, so the material can be prepared only at this point.
            e->prepareMaterial();
        }
        return e;
    }
    case EIT_CONTROLLER:
    {
        SInstanceController* record = instance.as<SInstanceController>();
        SController* controller = getController(urlId(record->url));
        if (!controller || (controller->type != ECT_SKIN && controller->type != ECT_MORPH &&
                            controller->type != ECT_MODULAR_SKIN))
            return 0;
        scene::IColladaMesh* mesh = constructController(controller, root);
        if (!mesh)
            return 0;
        bindMaterials(mesh, record->materials);
        // The node class follows the type the mesh reports, not the controller record: skinned and
        // modular skinned meshes get a skin node, a morph gets an ordinary mesh node. The type is
        // read before the mesh is dropped.
        const scene::E_COLLADA_MESH_TYPE type = mesh->getType();
        scene::ISceneNode* e = type == scene::ECMT_SKINNED || type == scene::ECMT_MODULAR_SKINNED
                                   ? Factory->createSkinNode(*this, mesh, root, userProperty)
                                   : Factory->createMeshNode(*this, mesh, root, userProperty);
        mesh->drop();
        if (e)
        {
            e->setRenderingLayer(record->renderingLayer);
            if (scene::CColladaMeshSceneNode* meshNode = dynamic_cast<scene::CColladaMeshSceneNode*>(e))
                meshNode->prepareMaterial();
        }
        return e;
    }
    default:
        return 0;
    }
}

// Writes into the mesh's own array, so it has to run before the materials are prepared. With three
// bindings and two buffers, buffers 0 and 1 are set and the third binding is unused; with one
// binding and two buffers, buffer 1 keeps the entry it had.
void CColladaDatabase::bindMaterials(scene::IColladaMesh* mesh, const res::vector<SInstanceMaterial>& materials)
{
    // Binding j supplies the material of buffer j (a material of this
    // file); bindings beyond the buffers are ignored.
    core::array<const SMaterial*>& bindings = mesh->getMaterialBindings();
    // The count is signed and the array size unsigned. Testing j against the count first means
    // that a zero or negative count ends the loop before the cast matters.
    for (s32 j = 0; j < materials.count && static_cast<u32>(j) < bindings.size(); ++j)
        bindings[static_cast<u32>(j)] = getMaterial(materials[j].materialIndex);
}

// Chooses the builder by the type in the record; an unknown type gives null. The material bindings
// are left as the mesh was created with, and it is up to the caller to bind those of an instance.
scene::IColladaMesh* CColladaDatabase::constructController(SController* controller, IRootSceneNode* root)
{
    if (!controller)
        return 0;
    switch (controller->type)
    {
    case ECT_SKIN:
        return constructSkin(controller, root);
    case ECT_MORPH:
        return constructMorph(controller, root);
    case ECT_MODULAR_SKIN:
        return constructModularSkin(controller, root);
    default:
        return 0;
    }
}

scene::IColladaMesh* CColladaDatabase::constructController(int i, IRootSceneNode* root)
{
    return constructController(recordAt(getCollada()->controllers, i), root);
}

scene::IColladaMesh* CColladaDatabase::constructController(const char* id, IRootSceneNode* root)
{
    return constructController(getController(id), root);
}

// Unlike the overloads by record, index or id, this one knows the instance and so binds its
// materials too. The caller gets a mesh that still needs a scene node.
scene::IColladaMesh* CColladaDatabase::constructController(SInstanceController* instance, IRootSceneNode* root)
{
    if (!instance)
        return 0;
    scene::IColladaMesh* mesh = constructController(getController(urlId(instance->url)), root);
    if (mesh)
        bindMaterials(mesh, instance->materials);
    return mesh;
}

scene::CColladaSkinnedMesh* CColladaDatabase::constructSkin(SController* controller, IRootSceneNode* root)
{
    if (!controller || controller->type != ECT_SKIN)
        return 0;
    // No skeleton ids are passed. The skin is entered in the root's Skins, which constructScene
    // later walks to attach it; without a root the caller has to see to the attachment.
    scene::CColladaSkinnedMesh* skin = Factory->createSkin(*this, controller, 0, root);
    appendTo(root ? &root->Skins : 0, skin);
    return skin;
}

scene::CColladaSkinnedMesh* CColladaDatabase::constructSkin(int i, IRootSceneNode* root)
{
    return constructSkin(recordAt(getCollada()->controllers, i), root);
}

scene::CColladaSkinnedMesh* CColladaDatabase::constructSkin(const char* id, IRootSceneNode* root)
{
    return constructSkin(getController(id), root);
}

CColladaMorphingMesh* CColladaDatabase::constructMorph(SController* controller, IRootSceneNode* root)
{
    // The type is tested again although constructController has done so, because the overloads by
    // index and id come here directly with any kind of controller.
    if (!controller || controller->type != ECT_MORPH)
        return 0;
    CColladaMorphingMesh* morph = Factory->createMorph(*this, controller);
    // The root's reference keeps the mesh for the weight bindings of the
    // scene's animator.
    appendHeld(root ? &root->Morphs : 0, morph);
    return morph;
}

// The root goes to the factory with the controller, but the mesh isn't entered in Skins here, so
// the attach pass of constructScene doesn't reach it through this method.
scene::CColladaModularSkinnedMesh* CColladaDatabase::constructModularSkin(SController* controller,
                                                                          IRootSceneNode* root)
{
    if (!controller || controller->type != ECT_MODULAR_SKIN)
        return 0;
    return Factory->createModularSkin(*this, controller, root);
}

scene::CColladaModularSkinnedMesh* CColladaDatabase::constructModularSkin(int i, IRootSceneNode* root)
{
    return constructModularSkin(recordAt(getCollada()->controllers, i), root);
}

scene::CColladaModularSkinnedMesh* CColladaDatabase::constructModularSkin(const char* id, IRootSceneNode* root)
{
    return constructModularSkin(getController(id), root);
}

CColladaMorphingMesh* CColladaDatabase::constructMorph(int i, IRootSceneNode* root)
{
    return constructMorph(recordAt(getCollada()->controllers, i), root);
}

CColladaMorphingMesh* CColladaDatabase::constructMorph(const char* id, IRootSceneNode* root)
{
    return constructMorph(getController(id), root);
}

CMaterial* CColladaDatabase::constructMaterial(SMaterial* material, IRootSceneNode* root)
{
    if (!material)
        return 0;
    // A record of another file shows that file's textures.
    CResFileManager* cache = CResFileManager::s_Inst;
    // The record counts as this file's own only if all of its bytes lie inside the file's memory.
    // Mesh bindings may point to materials of other files, as constructGeometry stores them, and
    // such a record is built with a database on its owner. If no cached file contains it, this
    // database is used.
    if (File && cache && !File->getBlob().contains(material, sizeof(SMaterial)))
        if (CResFile* owner = cache->findFileContaining(material))
        {
            CColladaDatabase handle(owner, Factory);
            return Factory->createMaterial(handle, material, root);
        }
    return Factory->createMaterial(*this, material, root);
}

CMaterial* CColladaDatabase::constructMaterial(int i, IRootSceneNode* root)
{
    return constructMaterial(recordAt(getCollada()->materials, i), root);
}

CMaterial* CColladaDatabase::constructMaterial(const char* id, IRootSceneNode* root)
{
    return constructMaterial(getMaterial(id), root);
}

// Created directly and not through the factory. The root isn't used.
CImage* CColladaDatabase::constructImage(SImage* image, IRootSceneNode*)
{
    return image ? new (MEMHINT_NONE) CImage(*this, image) : 0;
}

CImage* CColladaDatabase::constructImage(int i, IRootSceneNode* root)
{
    return constructImage(recordAt(getCollada()->images, i), root);
}

CImage* CColladaDatabase::constructImage(const char* id, IRootSceneNode* root)
{
    return constructImage(getImage(id), root);
}

// Gives the bare mesh, without the materials of any instance. The root is unused and is there to
// match the other overloads.
scene::IColladaMesh* CColladaDatabase::constructGeometry(SGeometry* geometry, IRootSceneNode*)
{
    return geometry ? Factory->createGeometry(*this, geometry) : 0;
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(int i, IRootSceneNode* root)
{
    return constructGeometry(recordAt(getCollada()->geometries, i), root);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const char* id, IRootSceneNode* root)
{
    return constructGeometry(getGeometry(id), root);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const char* file, const char* id, IRootSceneNode*)
{
    CResFileManager* cache = CResFileManager::s_Inst;
    // The current File is passed along with the name, so a database without a file can't reach
    // another one and ends in the error branch.
    CResFile* other = cache && File ? cache->get(File, file, true) : 0;
    if (!other)
    {
        os::Printer::log("File not found", ELL_ERROR);
        os::Printer::log(file, ELL_ERROR);
        return 0;
    }
    scene::IColladaMesh* mesh = 0;
    {
        // The other file stays cached when the temporary handle lets it go.
        CResFileManager::SAutoUnloadOff off(cache);
        // Built with DefaultFactory, not with this database's Factory, so a custom factory isn't
        // asked for geometry that comes from another file.
        CColladaDatabase handle(other, &DefaultFactory);
        SGeometry* geometry = handle.getGeometry(id);
        if (geometry)
            mesh = DefaultFactory.createGeometry(handle, geometry);
    }
    // Reached both when the id is unknown and when the creation failed. The file itself was found,
    // so file and id are logged together.
    if (!mesh)
    {
        os::Printer::log("Geometry not found", ELL_ERROR);
        os::Printer::log(file, ELL_ERROR);
        os::Printer::log(id, ELL_ERROR);
    }
    return mesh;
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root)
{
    if (!instance)
        return 0;
    // An instance that names a file takes its geometry from there, otherwise from this database.
    // The url is reduced to its id in both cases.
    scene::IColladaMesh* mesh = instance->file ? constructGeometry(instance->file.c_str(), urlId(instance->url), root)
                                               : constructGeometry(getGeometry(urlId(instance->url)), root);
    if (!mesh)
        return 0;
    // Binding j supplies the material of buffer j; bindings beyond the
    // buffers are ignored.
    core::array<const SMaterial*>& bindings = mesh->getMaterialBindings();
    for (s32 j = 0; j < instance->materials.count && static_cast<u32>(j) < bindings.size(); ++j)
    {
        const SInstanceMaterial& binding = instance->materials[j];
        // Each binding makes the same choice for itself, so a mesh of this file can use a material
        // of another. The stored pointer then leads into that other file's memory, which
        // constructMaterial checks for.
        bindings[static_cast<u32>(j)] = binding.file ? getMaterial(binding.file.c_str(), urlId(binding.url))
                                                     : getMaterial(binding.materialIndex);
    }
    return mesh;
}

CParticleSystemSceneNode* CColladaDatabase::constructEmitter(SEmitter* emitter, res::vector<res::String>* strings,
                                                             IRootSceneNode* root)
{
    return emitter ? Factory->createParticleSystem(*this, emitter, strings, root) : 0;
}

CParticleSystemSceneNode* CColladaDatabase::constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root)
{
    if (!instance)
        return 0;
    // The address of the instance's force list is passed, not a copy. It lies in the file's data,
    // so the file has to stay loaded for as long as the list is used.
    CParticleSystemSceneNode* system = constructEmitter(getEmitter(urlId(instance->url)), &instance->forces, root);
    // One record is added for each binding, in file order and without a limit, as there is no
    // buffer count to compare with.
    if (system)
        for (const SInstanceMaterial& binding : instance->materials)
            system->getMaterialRecords().push_back(getMaterial(binding.materialIndex));
    return system;
}

CCameraSceneNode* CColladaDatabase::constructCamera(SCamera* camera, IRootSceneNode* root)
{
    if (!camera)
        return 0;
    // With a root the camera leaves here with two references, the caller's and the one in Cameras;
    // without a root it has only the caller's.
    CCameraSceneNode* node = Factory->createCameraNode(*this, camera);
    // Held, so that the root can clear the camera's target before the scene's
    // nodes go, also after the camera left the tree.
    appendHeld(root ? &root->Cameras : 0, node);
    return node;
}

CCameraSceneNode* CColladaDatabase::constructCamera(int i, IRootSceneNode* root)
{
    return constructCamera(recordAt(getCollada()->cameras, i), root);
}

CCameraSceneNode* CColladaDatabase::constructCamera(const char* id, IRootSceneNode* root)
{
    return constructCamera(getCamera(id), root);
}

CCameraSceneNode* CColladaDatabase::constructCamera(SInstanceCamera*, IRootSceneNode*) { return 0; }

CLightSceneNode* CColladaDatabase::constructLight(SLight* light, IRootSceneNode* root)
{
    if (!light)
        return 0;
    CLightSceneNode* node = Factory->createLight(*this, light);
    // The list takes no reference: the light belongs to the tree, or to the caller until it is
    // hung in.
    appendTo(root ? &root->Lights : 0, node);
    return node;
}

CLightSceneNode* CColladaDatabase::constructLight(int i, IRootSceneNode* root)
{
    return constructLight(recordAt(getCollada()->lights, i), root);
}

CLightSceneNode* CColladaDatabase::constructLight(const char* id, IRootSceneNode* root)
{
    return constructLight(getLight(id), root);
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(SForce* force, IRootSceneNode*)
{
    if (!force)
        return 0;
    // The null test above serves the factory's force methods too, which pass the record on
    // unchecked. A type other than these three gives no node.
    switch (force->type)
    {
    case EFT_GRAVITY:
        return Factory->createParticleSystemGravityForce(*this, force);
    case EFT_WIND:
        return Factory->createParticleSystemWindForce(*this, force);
    case EFT_DEFLECTOR:
        return Factory->createParticleSystemDeflectorForce(*this, force);
    default:
        return 0;
    }
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(int i, IRootSceneNode* root)
{
    return constructForce(recordAt(getCollada()->forces, i), root);
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(const char* id, IRootSceneNode* root)
{
    return constructForce(getForce(id), root);
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(SInstanceForce* instance, IRootSceneNode* root)
{
    return instance ? constructForce(getForce(urlId(instance->url)), root) : 0;
}

// ---------------------------------------------------------- static entries

CRootSceneNode* CColladaDatabase::constructScene(const char* name, bool withAnimator, CColladaFactory* factory)
{
    // The flag is captured by value and the lambda runs before buildFrom returns. The temporary
    // database is gone by then, and the caller owns the root.
    return buildFrom<CRootSceneNode>(loadNamed(name), factory,
                                     [withAnimator](CColladaDatabase& h) { return h.constructScene(withAnimator); });
}

CRootSceneNode* CColladaDatabase::constructScene(const char* name, CColladaFactory* factory)
{
    // The short form builds the animator as well.
    return constructScene(name, true, factory);
}

CRootSceneNode* CColladaDatabase::constructScene(io::IReadFile* file, bool withAnimator, bool inPlace,
                                                 CColladaFactory* factory)
{
    return buildFrom<CRootSceneNode>(loadOpen(file, inPlace), factory,
                                     [withAnimator](CColladaDatabase& h) { return h.constructScene(withAnimator); });
}

CRootSceneNode* CColladaDatabase::constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory)
{
    // Without an explicit choice the file isn't used in place. The two flags of the longer form
    // are both bool and easily swapped: withAnimator comes first, then inPlace.
    return constructScene(file, withAnimator, false, factory);
}

scene::ISceneNodeAnimator* CColladaDatabase::constructAnimator(const char* name, CColladaFactory* factory)
{
    // Null can mean that the file didn't load or that it has nothing to animate; the result
    // doesn't tell which.
    return buildFrom<scene::ISceneNodeAnimator>(loadNamed(name), factory,
                                                [](CColladaDatabase& h) { return h.constructAnimator(); });
}

scene::ISceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, bool inPlace,
                                                               CColladaFactory* factory)
{
    return buildFrom<scene::ISceneNodeAnimator>(loadOpen(file, inPlace), factory,
                                                [](CColladaDatabase& h) { return h.constructAnimator(); });
}

scene::ISceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, CColladaFactory* factory)
{
    return constructAnimator(file, false, factory);
}

CRootSceneNode* CColladaDatabase::constructNode(const char* name, const char* uid, CColladaFactory* factory)
{
    // Only the pointer to the uid is captured. That is enough, since the search is over before
    // this call returns.
    return buildFrom<CRootSceneNode>(loadNamed(name), factory,
                                     [uid](CColladaDatabase& h) { return h.constructNode(uid); });
}

CRootSceneNode* CColladaDatabase::constructNode(io::IReadFile* file, const char* uid, bool inPlace,
                                                CColladaFactory* factory)
{
    // Same path as by name, except that the data comes from an open file. A uid that isn't found
    // gives null here too.
    return buildFrom<CRootSceneNode>(loadOpen(file, inPlace), factory,
                                     [uid](CColladaDatabase& h) { return h.constructNode(uid); });
}

CRootSceneNode* CColladaDatabase::constructNode(io::IReadFile* file, const char* uid, CColladaFactory* factory)
{
    return constructNode(file, uid, false, factory);
}

} // namespace collada
} // namespace irr
