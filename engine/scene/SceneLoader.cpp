/*
 * Builds scene objects from JSON in two passes. Builder::Build creates each object, adds its
 * components and sets their fields, while references go into a queue; Resolve then works through
 * the queue, when every object exists. Templates are checked at load and stored in the scene as
 * functions, each run of which uses a Builder of its own. Errors in the scene file surface as
 * SceneError, except when a template is created later: then the message is logged and the caller
 * gets null.
 */
#include "engine/scene/SceneLoader.h"

#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Host.h"
#include "engine/json/JsonDocument.h"
#include "engine/scene/SceneError.h"

namespace engine {

namespace {

// Build and Validate both reject keys outside this set, so a new object field must be added here
// as well as read in Build.
const std::set<std::string, std::less<>> kObjectKeys{"id",    "name",       "tag",     "active", "position",
                                                     "rotation", "scale", "components", "children"};

// Yaw about up, then pitch, then roll: the order designers expect from the usual editors.
glm::quat EulerDegrees(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    // The rightmost factor acts on a vector first: the turn about z, then x, then y, all about
    // fixed axes. With {0, 90, 0}, +z ends up at +x.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Holds the state of one scene load or one template copy. Scene and registry are kept by reference
// and must outlive it. Call Build for every root first, then Resolve.
class Builder : public FieldContext {
public:
    Builder(Scene& scene, const ComponentRegistry& registry, std::string file)
        : scene_(scene), registry_(registry), file_(std::move(file)) {}

    // Builds one object tree. Template objects take run-time ids.
    GameObject* Build(const SceneJson& def, GameObject* parent, bool fromTemplate, const std::string& parentPath) {
        // Worked out before the type check so that even a malformed definition has a path for its
        // error message. An object without a name really is created as "?".
        const std::string name = def.is_object() && def.contains("name") && def["name"].is_string()
                                     ? def["name"].get<std::string>()
                                     : std::string("?");
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (!def.is_object()) Fail(path, "", "an object definition must be a JSON object");
        for (const auto& [key, _] : def.items())
            if (!kObjectKeys.count(key)) Fail(path, key, "unknown object field");

        // Template objects keep 0 here, which no scene object can have, since their ids must be
        // positive.
        int id = 0;
        if (!fromTemplate) {
            if (!def.contains("id") || !def["id"].is_number_integer()) Fail(path, "id", "every scene object needs an integer id");
            id = def["id"].get<int>();
            if (id <= 0) Fail(path, "id", "ids must be positive");
            if (scene_.IsIdTaken(id)) Fail(path, "id", "id " + std::to_string(id) + " is used twice");
        }
        GameObject* obj = scene_.CreateObject(name, parent, id);
        // A parent is created before its children, so the first object of a template build is its
        // root; later calls leave the pointer alone. In a scene build it stays null.
        if (!templateRoot_) templateRoot_ = fromTemplate ? obj : nullptr;

        Try(path, "tag", [&] { if (def.contains("tag")) obj->SetTag(ReadString(def["tag"])); });
        Try(path, "position", [&] { if (def.contains("position")) obj->transform.localPosition = ReadVec3(def["position"]); });
        Try(path, "rotation", [&] { if (def.contains("rotation")) obj->transform.localRotation = EulerDegrees(ReadVec3(def["rotation"])); });
        Try(path, "scale", [&] {
            if (!def.contains("scale")) return;
            const auto& s = def["scale"];
            // A single number scales evenly: 2 becomes (2, 2, 2).
            obj->transform.localScale = s.is_number() ? glm::vec3(ReadFloat(s)) : ReadVec3(s);
        });
        Try(path, "active", [&] { if (def.contains("active")) obj->SetActive(ReadBool(def["active"])); });

        if (def.contains("components")) {
            const auto& comps = def["components"];
            if (!comps.is_array()) Fail(path, "components", "expected an array");
            for (const auto& cdef : comps) AddComponent(*obj, cdef, path);
        }
        if (def.contains("children")) {
            const auto& children = def["children"];
            if (!children.is_array()) Fail(path, "children", "expected an array");
            // Children come after the parent's own components, so deferred references are also
            // queued, and later resolved, parent first.
            for (const auto& child : children) Build(child, obj, fromTemplate, path);
        }
        return obj;
    }

    void DeferObject(std::string path, std::function<void(GameObject*)> resolve) override {
        // The current component and field are copied, because both will have changed by the time
        // the reference is resolved and an error has to name the place it was written.
        deferred_.push_back({std::move(path), std::move(resolve), where_, whereField_});
    }
    const ComponentRegistry* Registry() const override { return &registry_; }

    void Resolve() {
        // A resolve callback must not call DeferObject: growing the vector would invalidate this
        // loop. An empty path passes null to the callback, while a path that finds nothing is an
        // error.
        for (auto& d : deferred_) {
            GameObject* target = nullptr;
            if (!d.path.empty()) {
                target = Lookup(d.path);
                if (!target) Fail(d.where, d.field, "reference \"@" + d.path + "\" names no object");
            }
            Try(d.where, d.field, [&] { d.resolve(target); });
        }
        deferred_.clear();
    }

    // Checks a template's component types and field names without building it.
    void Validate(const SceneJson& def, const std::string& parentPath) {
        if (!def.is_object()) Fail(parentPath, "", "a template must be a JSON object");
        const std::string name = def.value("name", std::string("?"));
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (const auto& [key, _] : def.items())
            if (!kObjectKeys.count(key)) Fail(path, key, "unknown object field");
        if (def.contains("components") && def["components"].is_array())
            for (const auto& cdef : def["components"]) {
                const ComponentRegistry::Type* type = TypeOf(cdef, path);
                // Only names are checked, so a misspelt field is reported at load even if the
                // template is never created. A wrong value shows up when it is built.
                for (const auto& [key, _] : cdef.items())
                    if (key != "type" && !type->fields.count(key))
                        Fail(path + " (" + type->name + ")", key, "unknown field");
            }
        if (def.contains("children") && def["children"].is_array())
            for (const auto& child : def["children"]) Validate(child, path);
    }

    [[noreturn]] void Fail(const std::string& object, const std::string& field, const std::string& what) const {
        // Gives, for example: scene.json: object "Studio/Gym (Room)", field "NameRoom": unknown
        // field.
        std::string msg = file_ + ": object \"" + object + "\"";
        if (!field.empty()) msg += ", field \"" + field + "\"";
        throw SceneError(msg + ": " + what);
    }

private:
    struct Deferred {
        std::string path;
        std::function<void(GameObject*)> resolve;
        std::string where;
        std::string field;
    };

    // Never returns null, since Fail throws; callers use the result without a check.
    const ComponentRegistry::Type* TypeOf(const SceneJson& cdef, const std::string& path) const {
        if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string())
            Fail(path, "components", "each component needs a \"type\" name");
        const auto typeName = cdef["type"].get<std::string>();
        const ComponentRegistry::Type* type = registry_.Find(typeName);
        if (!type) Fail(path, "components", "unknown component type \"" + typeName + "\"");
        return type;
    }

    void AddComponent(GameObject& obj, const SceneJson& cdef, const std::string& path) {
        const ComponentRegistry::Type* type = TypeOf(cdef, path);
        Component* c = type->add(obj);
        const std::string where = path + " (" + type->name + ")";
        for (const auto& [key, value] : cdef.items()) {
            if (key == "type") continue;
            auto it = type->fields.find(key);
            if (it == type->fields.end()) Fail(where, key, "unknown field");
            // Must be set before the setter runs, because DeferObject copies them from inside it.
            where_ = where;
            whereField_ = key;
            Try(where, key, [&, &v = value] { it->second(*c, v, *this); });  // clang 14 cannot capture a structured binding
        }
    }

    GameObject* Lookup(const std::string& path) const {
        // With a template root "Person", "Person" is the new copy itself and "Person/Hand" is
        // searched below it, so a copy refers to its own parts and not to another copy's. Other
        // paths, such as "Studio/Gym", go to the whole scene.
        if (templateRoot_) {
            const auto slash = path.find('/');
            if (path.substr(0, slash) == templateRoot_->Name())
                return slash == std::string::npos ? templateRoot_ : templateRoot_->FindChild(path.substr(slash + 1));
        }
        return scene_.Find(path);
    }

    template <class F>
    void Try(const std::string& object, const std::string& field, F&& f) const {
        try {
            f();
        } catch (const SceneError&) {
            // SceneError is itself a std::exception, so this handler must come first; otherwise a
            // finished message would be wrapped in a second file and object prefix.
            throw;
        } catch (const std::exception& e) {
            Fail(object, field, e.what());
        }
    }

    Scene& scene_;
    const ComponentRegistry& registry_;
    std::string file_;
    std::vector<Deferred> deferred_;
    GameObject* templateRoot_ = nullptr;
    std::string where_, whereField_;
};

} // namespace

void LoadScene(Scene& scene, const ComponentRegistry& registry, std::string_view fileName, std::string_view jsonText) {
    const std::string file(fileName);
    SceneJson doc;
    try {
        doc = ParseJsonDocument(jsonText);
    } catch (const JsonParseError& e) {
        throw SceneError(file + ": " + e.what());
    }
    if (!doc.is_object()) throw SceneError(file + ": the scene must be a JSON object with \"objects\"");
    for (const auto& [key, _] : doc.items())
        if (key != "objects" && key != "templates") throw SceneError(file + ": unknown top-level field \"" + key + "\"");

    if (doc.contains("templates")) {
        if (!doc["templates"].is_array()) throw SceneError(file + ": \"templates\" must be an array");
        for (const auto& def : doc["templates"]) {
            Builder(scene, registry, file).Validate(def, "");
            const std::string name = def.value("name", std::string());
            if (name.empty()) throw SceneError(file + ": every template needs a name");
            // The function outlives this call, so it holds its own copies of the file name and
            // definition. The registry is captured by reference and must live as long as the
            // template can be used.
            scene.AddTemplate(name, [&registry, file, def](Scene& s, GameObject* parent) -> GameObject* {
                Builder b(s, registry, file + " (template)");
                try {
                    GameObject* root = b.Build(def, parent, true, "");
                    b.Resolve();
                    return root;
                } catch (const SceneError& e) {
                    s.GetHost().log.Write(e.what());
                    return nullptr;
                }
            });
        }
    }

    if (!doc.contains("objects") || !doc["objects"].is_array())
        throw SceneError(file + ": the scene needs an \"objects\" array");
    // Nothing would run: no rooms, no camera, no interface, only a grey screen.
    if (doc["objects"].empty()) throw SceneError(file + ": \"objects\" is empty; the scene has nothing in it");
    // One Builder serves all root objects and resolves after the last, so a reference may point to
    // an object further down the file.
    Builder builder(scene, registry, file);
    for (const auto& def : doc["objects"]) builder.Build(def, nullptr, false, "");
    builder.Resolve();
    ReleaseJsonDocument(doc);
}

} // namespace engine
