#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/xml/Xml.h"
#include "progress/DamagedEntry.h"
#include "progress/RecordDocument.h"

// The persistent single instance: a component whose stored members are each one store entry, keyed by the
// member's type and name and holding the member's XML document. T lists its stored members in declaration
// order with `template <class V> void StoredFields(V& v) { v("_name", _name); ... }`; each member's type names
// itself for the key with `static constexpr const char* StoreTypeName`.
//
// The instance lives in the World, not in static storage: Instance() finds the registered one or makes it on
// an object under the persistent root, loads every member and runs the start-up hook before returning it.
//
// It writes the members every 30 s of unscaled frame time, when the application is paused or resumed, when
// it quits (then also committing the store) and when a scene has finished loading.
template <class T> class ProgressBase : public engine::Component {
public:
    static constexpr float SaveIntervalSeconds = 30.0f;

    static T& Instance() {
        engine::World& world = engine::World::Current();
        if (auto* existing = world.FindInstance(std::type_index(typeid(T)))) {
            return *static_cast<T*>(existing);
        }
        return Create(world);
    }

    static bool HasInstance() {
        engine::World* world = engine::World::CurrentOrNull();
        return world && world->FindInstance(std::type_index(typeid(T))) != nullptr;
    }

    // Writes every stored member to the store; committing them is left to the next flush.
    static void Save() { Instance().SaveAllFields(); }

    static void LoadAllFields(T& instance) {
        instance.damagedMembers.clear();
        Loader loader{&instance.damagedMembers};
        instance.StoredFields(loader);
    }

    // A missing entry gives the member its defaults; a damaged one keeps what can be read and is copied aside.
    // What was wrong with it goes to `damage` when one is given.
    template <class M> static void LoadField(const char* name, M& member, engine::xml::ReadReport* damage = nullptr) {
        engine::World& world = engine::World::Current();
        const std::string key = KeyOf<M>(name);
        std::optional<std::string> text = world.Store().GetString(key);
        if (!text) {
            CreateDefaultField(member, -1);
            return;
        }
        M loaded{};
        engine::xml::ReadReport report = RecordDocument::Read(*text, loaded, OptionsOf(world));
        if (!report.Clean()) {
            DamagedEntry::Keep(world, key, *text, report);
            if (damage) {
                *damage = std::move(report);
            }
        }
        member = std::move(loaded);
    }

    // A list member keeps at least its current length: the stored entries are laid over default ones.
    template <class E>
    static void LoadArrayField(const char* name, std::vector<E>& member, engine::xml::ReadReport* damage = nullptr) {
        engine::World& world = engine::World::Current();
        const std::string key = KeyOf<std::vector<E>>(name);
        std::optional<std::string> text = world.Store().GetString(key);
        if (!text) {
            CreateDefaultField(member, -1);
            return;
        }
        std::vector<E> stored;
        engine::xml::ReadReport report = RecordDocument::ReadArray(*text, stored, OptionsOf(world));
        if (!report.Clean()) {
            DamagedEntry::Keep(world, key, *text, report);
            if (damage) {
                *damage = std::move(report);
            }
        }
        std::vector<E> merged(std::max(stored.size(), member.size()));
        std::copy(stored.begin(), stored.end(), merged.begin());
        member = std::move(merged);
    }

    // A list member becomes `arrayLength` default entries (its current length when negative); any other
    // member a default-constructed value.
    template <class M> static void CreateDefaultField(M& member, int arrayLength) {
        if constexpr (engine::xml::detail::IsVector<M>::value) {
            const std::size_t length = arrayLength < 0 ? member.size() : static_cast<std::size_t>(arrayLength);
            member = M(length);
        } else {
            member = M{};
        }
    }

    template <class M> static void SaveField(const char* name, M& member) {
        engine::World& world = engine::World::Current();
        if constexpr (engine::xml::detail::IsVector<M>::value) {
            world.Store().SetString(KeyOf<M>(name), RecordDocument::WriteArray(member, OptionsOf(world)));
        } else {
            world.Store().SetString(KeyOf<M>(name), engine::xml::Serialize(member, OptionsOf(world)));
        }
    }

    // Every stored member back to its defaults; lists keep their length.
    void ClearAllFields() {
        Clearer clearer;
        static_cast<T*>(this)->StoredFields(clearer);
    }

    // "Progress+Game+_game": the member type's full name, a plus sign and the member's name.
    template <class M> static std::string KeyOf(const char* name) {
        if constexpr (engine::xml::detail::IsVector<M>::value) {
            return std::string(M::value_type::StoreTypeName) + "[]+" + name;
        } else {
            return std::string(M::StoreTypeName) + "+" + name;
        }
    }

    // Runs after every load of the members; T brings the stored data up to date here.
    virtual void SetupStartingProgressData() {}

    // Whether `field` of the stored member `member` was read from the store as it was written: true when the
    // entry was missing (the defaults stand for a first start) or read without damage, and when the entry was
    // damaged only if it was whole (not cut short) and that field itself read. A migration that destroys data
    // runs only on the strength of a trusted field.
    bool FieldWasRead(const std::string& member, const std::string& field) const {
        auto it = std::find_if(damagedMembers.begin(), damagedMembers.end(),
                               [&member](const auto& entry) { return entry.first == member; });
        if (it == damagedMembers.end()) {
            return true;
        }
        const engine::xml::ReadReport& report = it->second;
        return report.Parsed && std::find(report.UnreadableFields.begin(), report.UnreadableFields.end(), field) ==
                                    report.UnreadableFields.end();
    }

private:
    // Asked for many times a frame, made once: the making stays out of the callers' way.
    [[gnu::noinline]] static T& Create(engine::World& world) {
        // Registered as it is constructed, so code that the loading or the set-up reaches finds this one.
        T& instance = world.Scenes().PersistentRoot().CreateChild(engine::TypeName<T>()).template AddComponent<T>();
        LoadAllFields(instance);
        instance.SetupStartingProgressData();
        return instance;
    }

protected:
    ProgressBase() : world(&engine::World::Current()) { world->RegisterInstance(std::type_index(typeid(T)), this); }
    ~ProgressBase() override { world->UnregisterInstance(std::type_index(typeid(T)), this); }

    void OnEnable() override {
        sceneLoadedHandler = world->Scenes().OnSceneLoaded([this](const std::string&) { SaveAllFields(); });
    }
    void OnDisable() override {
        world->Scenes().RemoveSceneLoaded(sceneLoadedHandler);
        sceneLoadedHandler = 0;
    }
    void OnDestroy() override { world->UnregisterInstance(std::type_index(typeid(T)), this); }

    void Update() override {
        timer += world->Time().UnscaledDeltaTime;
        if (timer >= SaveIntervalSeconds) {
            timer = 0;
            SaveAllFields();
        }
    }
    void OnApplicationPause(bool) override { SaveAllFields(); }
    void OnApplicationQuit() override {
        SaveAllFields();
        engine::KeyValueStore& store = world->Store();
        if (!store.Flush()) {
            world->Log(std::string(DamagedEntry::LogPrefix) +
                       "could not write the progress on quit: " + store.LastError());
        }
    }

    // Forgets what the last load found damaged, once the members no longer hold what was read (a reset).
    void ForgetLoadDamage() { damagedMembers.clear(); }

private:
    using DamagedMembers = std::vector<std::pair<std::string, engine::xml::ReadReport>>;

    struct Loader {
        DamagedMembers* Damaged;

        template <class M> void operator()(const char* name, M& member) {
            engine::xml::ReadReport damage;
            damage.Parsed = true;
            if constexpr (engine::xml::detail::IsVector<M>::value) {
                LoadArrayField(name, member, &damage);
            } else {
                LoadField(name, member, &damage);
            }
            if (!damage.Clean()) {
                Damaged->emplace_back(name, std::move(damage));
            }
        }
    };
    struct Saver {
        template <class M> void operator()(const char* name, M& member) { SaveField(name, member); }
    };
    struct Clearer {
        template <class M> void operator()(const char*, M& member) {
            if constexpr (engine::xml::detail::IsVector<M>::value) {
                CreateDefaultField(member, static_cast<int>(member.size()));
            } else {
                CreateDefaultField(member, -1);
            }
        }
    };

    // Date-times carry the offset of their own moment, so that they survive a change of summer time.
    static engine::xml::Options OptionsOf(engine::World& world) {
        return {world.GetClock().LocalOffset(), &world.GetClock()};
    }

    void SaveAllFields() {
        // Saving may happen while another World is current (a handler run by this World's scene manager).
        engine::WorldScope scope(*world);
        Saver saver;
        static_cast<T*>(this)->StoredFields(saver);
    }

    engine::World* world;
    // The stored members whose entries were damaged at the last load, with what was wrong.
    DamagedMembers damagedMembers;
    float timer = 0; // seconds of unscaled frame time since the last save
    std::uint64_t sceneLoadedHandler = 0;
};
