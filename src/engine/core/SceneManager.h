#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class World;

// Scenes by name. A scene is built by its registered builder under a fresh root; loading a scene destroys the
// previous one. Objects under the persistent root survive scene loads.
class SceneManager {
public:
    using Builder = std::function<void(SceneObject& root)>;
    using LoadedHandler = std::function<void(const std::string& sceneName)>;

    explicit SceneManager(World& world);
    ~SceneManager();

    void RegisterScene(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const;

    // Loads at the start of the next frame, as engines do.
    void LoadScene(const std::string& name);
    // Loads at once; used at start-up and by tests. Asked during a frame, it waits for the next one.
    void LoadSceneNow(const std::string& name);
    void ApplyPendingLoad();

    const std::string& ActiveSceneName() const { return activeName; }
    SceneObject& ActiveRoot();
    SceneObject& PersistentRoot();

    // Finds an object by a full path from a root or by any tail of one; nullptr unless exactly one matches.
    SceneObject* Find(std::string_view path);
    // All objects whose path ends with the given tail.
    std::vector<SceneObject*> FindAll(std::string_view path);

    std::uint64_t OnSceneLoaded(LoadedHandler handler);
    void RemoveSceneLoaded(std::uint64_t id);

    // Every live component, persistent objects first, in tree order.
    void CollectComponents(std::vector<Component*>& out, bool activeOnly);
    void DestroyAll();

private:
    World& world;
    std::map<std::string, Builder> builders;
    std::unique_ptr<SceneObject> persistentRoot;
    std::unique_ptr<SceneObject> activeRoot;
    std::string activeName;
    std::optional<std::string> pending;
    std::map<std::uint64_t, LoadedHandler> loadedHandlers;
    std::uint64_t nextHandlerId = 1;
};

} // namespace engine
