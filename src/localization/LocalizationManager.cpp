/*
 * Serves translated texts and the matching font face for the language named in the progress
 * record. A lookup finds or creates the one manager, loads the tables on first use, parses the
 * recorded name if it changed, and tries the current language before English. Changing the
 * language writes the record first and then emits the signal, so listeners that look up their text
 * again already get the new language.
 */
#include "localization/LocalizationManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/platform/PlayerNotice.h"
#include "localization/LanguageData.h"
#include "progress/Progress.h"

namespace {

engine::Task RaiseAfterAFrame(LocalizationManager* manager) {
    co_await engine::NextFrame();
    manager->OnLanguageChanged.Emit();
}

} // namespace

// Created on demand under the persistent root, so a label may ask for it before anything else has
// set it up, and a scene load does not remove it.
LocalizationManager* LocalizationManager::Instance() {
    engine::World& world = engine::World::Current();
    if (auto* existing = world.FindInstance(std::type_index(typeid(LocalizationManager)))) {
        return static_cast<LocalizationManager*>(existing);
    }
    auto& obj = world.Scenes().PersistentRoot().CreateChild("LocalizationManager");
    return &obj.AddComponent<LocalizationManager>();
}

void LocalizationManager::Load() {
    if (loaded) {
        return;
    }
    // Both Start and Table call this, and whichever comes first does the reading.
    loaded = true;
    for (Language language : {Language::English, Language::Japanese, Language::Korean}) {
        // The enum value is the array index, so a fourth language needs a larger array, an entry
        // in this loop and its cases in the switches.
        LanguageTable& table = tables[static_cast<std::size_t>(language)];
        table = LanguageTable::Parse(LanguageData::Text(language));
        for (const auto& problem : table.Problems()) {
            GetWorld().Log(std::string("[Localization] ERROR ") + LanguageNames::Name(language) + ".txt line " +
                           std::to_string(problem.Line) + ": " + problem.What);
        }
    }
}

const LanguageTable& LocalizationManager::Table(Language language) {
    LocalizationManager* manager = Instance();
    manager->Load();
    return manager->tables[static_cast<std::size_t>(language)];
}

Language LocalizationManager::Current() {
    // Every translated text asks, so the record's name is parsed again only when it changed.
    LocalizationManager* manager = Instance();
    const std::string& name = Progress::game().CurrentLanguage;
    // The flag forces the first parse even when the recorded name equals the initial currentName.
    if (!manager->currentParsed || name != manager->currentName) {
        manager->currentName = name;
        manager->current = LanguageNames::Parse(name);
        manager->currentParsed = true;
    }
    return manager->current;
}

void LocalizationManager::ChooseLanguage(Language language) {
    Progress::game().CurrentLanguage = LanguageNames::Name(language);
    ChangeLanguage();
}

// Current() compares the name again, so a record replaced as a whole is picked up here without any
// reset of the cached language.
void LocalizationManager::ChangeLanguage() {
    LocalizationManager* manager = Instance();
    manager->GetWorld().Log(std::string("[Localization] language ") + LanguageNames::Name(Current()));
    manager->OnLanguageChanged.Emit();
}

std::optional<std::string> LocalizationManager::Lookup(std::string_view key) {
    if (auto text = Table(Current()).Find(key)) {
        return std::string(*text);
    }
    if (auto text = Table(Language::English).Find(key)) {
        return std::string(*text);
    }
    return std::nullopt;
}

std::string LocalizationManager::GetLocalizedElement(std::string_view key) {
    if (auto text = Lookup(key)) {
        return *text;
    }
    return std::string(key);
}

// Interface stands for "no special face": the label components replace it with their own
// FontEnglish.
engine::FontId LocalizationManager::Face() {
    switch (Current()) {
    case Language::Japanese:
        return engine::FontId::Japanese;
    case Language::Korean:
        return engine::FontId::Korean;
    case Language::English:
        break;
    }
    return engine::FontId::Interface;
}

void LocalizationManager::Start() {
    Load();
    // Notices raised below the language layer (a save that failed) are worded in the player's language.
    GetWorld().State<engine::PlayerNotice>().SetWording(
        {[](std::string_view key) { return Lookup(key); }, [] { return Face(); }});
    // Labels that subscribed before the tables were read get their texts one frame in.
    StartCoroutine(RaiseAfterAFrame(this));
}

void LocalizationManager::OnDestroy() {
    // The wording callbacks belong to this manager's lifetime; left in place, a later notice would
    // call Instance() and could create a manager anew.
    GetWorld().State<engine::PlayerNotice>().ClearWording();
}
