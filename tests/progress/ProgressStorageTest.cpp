/*
 * Checks how the player's record and settings move between the running game, the staged values of
 * a key-value store and the values a flush has committed. The static Progress calls act on the
 * current World: the fixture provides one, and tests that need a later start or another device
 * open a further World under a WorldScope. The first use of Progress in a World creates the
 * instance and loads it, so store contents have to be in place before that. Letting time pass with
 * RunSeconds drives the periodic save, which stages, and the Save component, which flushes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerNotice.h"
#include "engine/time/Clock.h"
#include "engine/xml/Xml.h"
#include "progress/Progress.h"
#include "progress/Save.h"
#include "support/GameWorldFixture.h"

namespace {

using Game = Progress::Game;

// The keys are spelled out here, so a change of key, which would leave existing records unfound,
// makes these tests fail.
const std::string GameKey = "Progress+Game+_game";
const std::string SettingsKey = "Progress+Settings+_settings";

class ProgressStorageTest : public GameWorldFixture {
protected:
    // Reads the staged value, flushed or not. A missing key gives an empty string, so a test that
    // must tell the two apart asks HasKey first.
    std::string Stored(const std::string& key) { return Store().GetString(key).value_or(""); }
    std::string Committed(const std::string& key) {
        // Committed() is called twice here, and comparing the iterator with end() is valid only
        // while both calls return a reference to the same map.
        auto it = Store().Committed().find(key);
        return it == Store().Committed().end() ? "" : it->second;
    }
    // What the stored Game document holds, read back the way a later start would.
    Game StoredGame() {
        // The text is read into a separate Game without going through Progress, so the running
        // record stays untouched and the set-up of a start does not run on the result.
        Game g;
        engine::xml::Deserialize(Stored(GameKey), g, {});
        return g;
    }
    // The record a first start on an empty store gives, from a World of its own.
    static Game FirstStartGame() {
        // The scope is declared after the World and therefore ends before it. The record is
        // returned by value, so it is copied out before either is destroyed.
        engine::World other;
        engine::WorldScope scope(other);
        return Progress::game();
    }
    // A late-game record with a value in every kind of field.
    static void FillRecord(Game& g) {
        // This value comes back as the same double only if about 17 significant digits are
        // written; cut to six it would return as 1.23457e300 and the comparison of records would
        // fail.
        g.SetMoneyValue(1.2345678901234567e300);
        g.SetPremiumMoneyValue(4321);
        g.SetPrestigePointsValue(0.1);
        g.SetPrestigePointsSpentValue(-0.0);
        g.SetTopScoreValue(123456);
        g.SetLevelValue(1234);
        g.WeaponFragments = 77;
        // Far beyond the range of a float, which ends near 3.4e38, so a detour through float on
        // the way to the store would show.
        g.HighestDPS = 3.5e250;
        // The angle brackets and the ampersand must be escaped in the XML, and the last three
        // characters take several bytes each in UTF-8.
        g.UserName = "Digger <&> \"quoted\" 日本語";
        g.timeLastGame = engine::DateTime(2026, 12, 24, 23, 59, 58, 123);
        // Indexing does not grow a list, so the record passed in must already hold these entries,
        // as the one from Progress::game() does after its set-up.
        g.Upgrades[1] = 250;
        g.Upgrades[42] = 9;
        g.CharacterSkins[7] = true;
        g.Achievements[6].Level = 4;
        g.Achievements[6].ID = "6004";
        g.Achievements[6].Value = 11;
        g.Achievements[3].BigNumberValue = 9.87e54;
        g.Weapons[12].IsBought = true;
        g.Weapons[12].SetLevel(17);
        g.Weapons[12].Duplicates = 3;
        Game::MercenaryData m;
        m.Quality = "Epic";
        m.Name = "Brakka";
        m.XP = 0.3f;
        m.CreateTime = engine::DateTime(2026, 12, 20, 8, 0, 0);
        g.Mercenaries.push_back(m);
        Game::QuestData q;
        q.QuestDuration = "Long";
        q.RewardType = "Gems";
        q.RewardQty = 25;
        g.CurrentPossibleQuests.push_back(q);
        g.CurrentLanguage = "Korean";
        g.TimeDailyBonusClaimed = engine::DateTime(2026, 12, 23, 0, 0, 1);
    }
};

TEST_F(ProgressStorageTest, FirstSaveWritesExactlyTheTwoRecords) {
    EXPECT_TRUE(Store().Keys().empty());
    Progress::Instance();
    EXPECT_TRUE(Store().Keys().empty()) << "loading writes nothing";

    Progress::Save();
    // Comparing with a vector also fixes the order of the keys, Game before Settings, and rules
    // out a third key.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{GameKey, SettingsKey}));
    EXPECT_TRUE(Store().Committed().empty()) << "a save stages; the flush is separate";
    EXPECT_NE(Stored(SettingsKey).find("<Settings"), std::string::npos);
    EXPECT_NE(Stored(GameKey).find("<MoneyValue>0</MoneyValue>"), std::string::npos)
        << "accessors are written with their plain values";
}

TEST_F(ProgressStorageTest, RecordsSurviveASaveAndALaterStart) {
    Game& g = Progress::game();
    FillRecord(g);
    Progress::settings().IsSound = false;
    // A copy made before the save, so a change that saving made to the running record would also
    // show in the comparison below.
    const Game saved = g;
    Progress::Save();
    ASSERT_TRUE(Store().Flush());

    engine::World later;
    engine::WorldScope scope(later);
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    // Store() and Stored() still address the fixture's World although the later one is current;
    // this is what carries the texts across.
    store->SetString(GameKey, Stored(GameKey));
    store->SetString(SettingsKey, Stored(SettingsKey));
    // The filled store must be handed over before the first Progress::game() in this World,
    // because that call loads the record.
    later.SetStore(std::move(store));
    EXPECT_EQ(Progress::game(), saved);
    EXPECT_EQ(Progress::game().MoneyValue(), 1.2345678901234567e300);
    EXPECT_EQ(Progress::game().Weapons[12].Level(), 17);
    EXPECT_FALSE(Progress::settings().IsSound);
    EXPECT_TRUE(later.Store().Keys().size() == 2) << "a clean document makes no backup";
}

// A device in a zone with summer time, +01:00 in winter and +02:00 from 29 March to 25 October 2026 (the
// changes at 01:00 UTC); readings the change skips or repeats count as winter time.
class SummerTimeClock : public engine::Clock {
public:
    explicit SummerTimeClock(engine::DateTime localNow) : now(localNow) {}
    engine::DateTime Now() const override { return now; }
    engine::DateTime UtcNow() const override { return now - LocalOffset(); }
    engine::TimeSpan LocalOffset() const override { return OffsetAtLocal(now); }
    engine::TimeSpan OffsetAtUtc(engine::DateTime utc) const override {
        // The bounds are in UTC and half-open: 01:00:00 on 29 March is already summer, 01:00:00 on
        // 25 October is already winter.
        return utc >= engine::DateTime(2026, 3, 29, 1, 0, 0) && utc < engine::DateTime(2026, 10, 25, 1, 0, 0) ? Summer
                                                                                                              : Winter;
    }
    engine::TimeSpan OffsetAtLocal(engine::DateTime local) const override {
        // The same two changes as local readings. In March 02:00 jumps to 03:00, so a skipped
        // 02:30 still counts as winter; in October 03:00 falls back to 02:00, so the repeated
        // 02:30 counts as winter too.
        return local >= engine::DateTime(2026, 3, 29, 3, 0, 0) && local < engine::DateTime(2026, 10, 25, 2, 0, 0)
                   ? Summer
                   : Winter;
    }

private:
    static constexpr engine::TimeSpan Winter{1, 0, 0};
    static constexpr engine::TimeSpan Summer{2, 0, 0};
    engine::DateTime now;
};

TEST_F(ProgressStorageTest, DateTimesKeepTheirReadingAcrossAChangeOfSummerTime) {
    // About three hours before the clocks go back, so this reading has +02:00 while the one from
    // January below has +01:00.
    const engine::DateTime lastSeen(2026, 10, 24, 23, 59, 55);
    const engine::DateTime skillInWinter(2026, 1, 10, 8, 0, 0);
    std::string document;
    {
        engine::World summer;
        engine::WorldScope scope(summer);
        summer.SetClock(std::make_unique<SummerTimeClock>(lastSeen));
        Progress::game().timeLastGame = lastSeen;
        Progress::game().TimeUsedActiveSkill1 = skillInWinter;
        Progress::Save();
        document = summer.Store().GetString(GameKey).value_or("");
    }
    // Each reading carries the offset of its own season, not the one of the moment of the save.
    EXPECT_NE(document.find("<timeLastGame>2026-10-24T23:59:55+02:00</timeLastGame>"), std::string::npos);
    EXPECT_NE(document.find("<TimeUsedActiveSkill1>2026-01-10T08:00:00+01:00</TimeUsedActiveSkill1>"),
              std::string::npos);

    // Opened again after the clocks went back: the device's readings are what they were.
    engine::World winter;
    engine::WorldScope scope(winter);
    // At this moment the offset is +01:00. A load that converted through the current offset would
    // turn 23:59:55+02:00 into 22:59:55 and fail the first check below.
    winter.SetClock(std::make_unique<SummerTimeClock>(engine::DateTime(2026, 10, 25, 9, 0, 0)));
    winter.Store().SetString(GameKey, document);
    EXPECT_EQ(Progress::game().timeLastGame, lastSeen);
    EXPECT_EQ(Progress::game().TimeUsedActiveSkill1, skillInWinter);
}

TEST_F(ProgressStorageTest, OlderAndNewerDocumentsLoad) {
    struct Case {
        const char* What;
        std::string Document;
    };
    const Case cases[] = {
        {"older: no Achievements, no Weapons, only the accessor of the gold",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><Game><UserName>Old</UserName><MoneyValue>5000</MoneyValue>"
         "<LevelValue>40</LevelValue><Upgrades><int>1</int><int>2</int></Upgrades></Game>"},
        {"newer: unknown elements at the top and inside a list entry",
         "<Game><UserName>Old</UserName><FutureFeature><Deep>1</Deep></FutureFeature><MoneyValue>5000</MoneyValue>"
         "<Weapons><Weapon><ID>Com_1</ID><Sharpness>9</Sharpness><Level>3</Level></Weapon></Weapons>"
         "<LevelValue>40</LevelValue><Upgrades><int>1</int><int>2</int></Upgrades><Hats/></Game>"},
    };
    for (const Case& c : cases) {
        // A fresh World for each case, so that the first Progress::game() below loads this
        // document instead of returning a record already running.
        engine::World w;
        engine::WorldScope scope(w);
        w.Store().SetString(GameKey, c.Document);
        const Game& g = Progress::game();
        EXPECT_EQ(g.UserName, "Old") << c.What;
        EXPECT_EQ(g.MoneyValue(), 5000) << c.What;
        EXPECT_EQ(g.LevelValue(), 40) << c.What;
        // Both documents store two upgrades, yet the list has its full 51 entries after loading,
        // with the stored values at the front.
        EXPECT_EQ(g.Upgrades.size(), 51u) << c.What;
        EXPECT_EQ(g.Upgrades[1], 2) << c.What;
        EXPECT_EQ(g.Achievements.size(), 17u) << c.What << ": the set-up fills a missing list";
        EXPECT_FALSE(g.Weapons.empty()) << c.What;
        // The first letter of the label picks the expectation: the newer document stores level 3
        // for its weapon, while the older one has no weapons and gets level 1 from the set-up.
        // Rewording a label can therefore change what is tested.
        EXPECT_EQ(g.Weapons[0].Level(), c.What[0] == 'n' ? 3 : 1) << c.What;
        EXPECT_EQ(g.MaxMercenaries, 5) << c.What << ": missing members keep their defaults";
        EXPECT_EQ(w.Store().Keys().size(), 1u) << c.What << ": nothing was damaged, so nothing was copied";
    }
}

TEST_F(ProgressStorageTest, InstanceLivesInTheWorldAcrossSceneLoads) {
    GetWorld().Scenes().RegisterScene("Level", [](engine::SceneObject& root) { root.CreateChild("Thing"); });
    Progress& first = Progress::Instance();
    EXPECT_EQ(first.Object().Name(), "Progress");
    // Hanging under the persistent root is what lets the instance outlive the scene load below.
    EXPECT_EQ(first.Object().Parent(), &GetWorld().Scenes().PersistentRoot());
    Progress::game().SetLevelValue(77);

    GetWorld().Scenes().LoadSceneNow("Level");
    EXPECT_EQ(&Progress::Instance(), &first);
    EXPECT_EQ(Progress::game().LevelValue(), 77);
    EXPECT_EQ(StoredGame().LevelValue(), 77) << "a finished scene load writes the records";

    engine::World other;
    engine::WorldScope scope(other);
    // HasInstance does not create anything, so it has to be asked before game(), which does.
    EXPECT_FALSE(Progress::HasInstance());
    EXPECT_EQ(Progress::game().LevelValue(), 1) << "each World has its own record";
}

TEST_F(ProgressStorageTest, SavesEveryThirtySecondsOfUnscaledTime) {
    // The instance must exist before time runs, as it carries the save timer.
    Progress::Instance();
    // Paused game time must not stop the saves.
    GetWorld().Time().TimeScale = 0;
    RunSeconds(29);
    EXPECT_FALSE(Store().HasKey(GameKey));
    RunSeconds(1.5);
    ASSERT_TRUE(Store().HasKey(GameKey));
    EXPECT_EQ(StoredGame().LevelValue(), 1);

    Progress::game().SetLevelValue(5);
    // The first save fell at about 30 s and the clock now stands at 30.5 s. These 28 s lead to
    // 58.5 s, still short of the next save at 60 s; the 2 s after that cross it.
    RunSeconds(28);
    EXPECT_EQ(StoredGame().LevelValue(), 1) << "the timer restarts at the save";
    RunSeconds(2);
    EXPECT_EQ(StoredGame().LevelValue(), 5);
    EXPECT_TRUE(Store().Committed().empty()) << "nothing flushes without the Save component";
}

TEST_F(ProgressStorageTest, PauseAndResumeEachWriteAndTheNextSecondFlushes) {
    GetWorld().Scenes().RegisterScene("Level",
                                      [](engine::SceneObject& root) { root.CreateChild("Save").AddComponent<Save>(); });
    GetWorld().Scenes().LoadSceneNow("Level");
    RunFrames(1);
    Progress::game().SetLevelValue(10);
    GetWorld().Pause(true);
    // No frame has run since the call, so the write happens within Pause itself.
    EXPECT_EQ(StoredGame().LevelValue(), 10);

    Progress::game().SetLevelValue(11);
    GetWorld().Pause(false);
    EXPECT_EQ(StoredGame().LevelValue(), 11);
    // Pausing and resuming only staged the record; committing it is left to the flush after a
    // second of running time.
    EXPECT_EQ(Committed(GameKey), "");

    RunSeconds(1.05);
    EXPECT_EQ(Committed(GameKey), Stored(GameKey));
}

TEST_F(ProgressStorageTest, SaveComponentFlushesOncePerSecondOfGameTime) {
    GetWorld().Scenes().RegisterScene("Level",
                                      [](engine::SceneObject& root) { root.CreateChild("Save").AddComponent<Save>(); });
    GetWorld().Scenes().LoadSceneNow("Level");
    GetWorld().Time().TimeScale = 0.5f;
    // At half speed 1.9 s of real time are 0.95 s of game time, just too little. Another 0.2 s
    // make 1.05 s and bring the first flush, and 2 s more make 2.05 s and bring the second.
    RunSeconds(1.9);
    EXPECT_EQ(Store().FlushCount(), 0u);
    RunSeconds(0.2);
    EXPECT_EQ(Store().FlushCount(), 1u);
    RunSeconds(2);
    EXPECT_EQ(Store().FlushCount(), 2u);
}

// A store on a disk that fills up and empties again.
class FillingStore : public engine::MemoryKeyValueStore {
public:
    bool Full = false;
    // While the disk is full the base class is not called at all, so the staged values stay staged
    // and the committed ones keep their old state.
    bool Flush() override { return !Full && engine::MemoryKeyValueStore::Flush(); }
    // The text carries a path and a database message on purpose of the check below: the player's
    // notice must show just the short reason from its middle.
    std::string LastError() const override {
        return Full ? "cannot write the save file /x/progress.db here: the disk is full (commit: database or disk is "
                      "full)"
                    : "";
    }
};

TEST_F(ProgressStorageTest, AFailedFlushTellsThePlayerAndTheNextOneWritesWhatWasStaged) {
    auto own = std::make_unique<FillingStore>();
    // The reference is taken before ownership moves to the World. Moving the pointer does not move
    // the object, so the test can still switch Full.
    FillingStore& store = *own;
    GetWorld().SetStore(std::move(own));
    GetWorld().Scenes().RegisterScene("Level",
                                      [](engine::SceneObject& root) { root.CreateChild("Save").AddComponent<Save>(); });
    GetWorld().Scenes().LoadSceneNow("Level");
    auto& notice = GetWorld().State<engine::PlayerNotice>();

    store.Full = true;
    Progress::game().SetLevelValue(42);
    Progress::Save();
    RunSeconds(1.05);
    ASSERT_TRUE(notice.Shown());
    EXPECT_EQ(notice.Text(), "Progress not saved (the disk is full). Retrying...");
    EXPECT_EQ(LogLinesWith("could not write the store").size(), 1u);
    // Further flushes fail during these 10 s, yet the notice disappears and no second log line is
    // added.
    RunSeconds(10);
    EXPECT_FALSE(notice.Shown()) << "the notice is short";
    EXPECT_EQ(LogLinesWith("could not write the store").size(), 1u) << "logged once while it keeps failing";
    // About 33 s after the start the notice is up again, having been hidden at about 11 s.
    RunSeconds(22);
    EXPECT_TRUE(notice.Shown()) << "and comes back while saving still fails";
    EXPECT_TRUE(store.Committed().empty());

    store.Full = false;
    RunSeconds(1.05);
    EXPECT_EQ(notice.Text(), "Progress saved again.");
    Game g;
    // Reads the committed text, not the staged one, so the level must have reached the store
    // through the successful flush.
    engine::xml::Deserialize(store.Committed().at(GameKey), g, {});
    EXPECT_EQ(g.LevelValue(), 42) << "nothing staged was dropped";
}

TEST_F(ProgressStorageTest, QuitSavesAndFlushes) {
    Progress::game().SetMoneyValue(99);
    // No Save component is loaded in this test, so the commit comes from quitting itself and not
    // from the flush once a second.
    GetWorld().Quit();
    ASSERT_FALSE(Committed(GameKey).empty());
    Game g;
    engine::xml::Deserialize(Committed(GameKey), g, {});
    EXPECT_EQ(g.MoneyValue(), 99);
    EXPECT_FALSE(Committed(SettingsKey).empty());
}

TEST_F(ProgressStorageTest, ResetProgressGivesAFirstStart) {
    Game& g = Progress::game();
    FillRecord(g);
    // Shortened and emptied lists show that a reset rebuilds them in full instead of clearing the
    // entries that happen to be there.
    g.Achievements.resize(3);
    g.Weapons.clear();
    g.DonePrestige = true;
    Progress::settings().IsSound = false;
    Progress::Save();
    // A key that belongs to neither record: the reset empties the whole store, not just the two
    // documents.
    Store().SetString("Unrelated", "x");
    ASSERT_TRUE(Store().Flush());

    Progress::ResetProgress();
    EXPECT_TRUE(Store().Keys().empty());
    EXPECT_TRUE(Store().Committed().empty()) << "the reset is committed";
    EXPECT_EQ(Progress::game(), FirstStartGame());
    EXPECT_TRUE(Progress::settings().IsSound);
    EXPECT_TRUE(Progress::settings().IsSetup);

    Progress::Save();
    EXPECT_EQ(Store().Keys().size(), 2u);
    // Saving after the reset must write the new record; old values surviving in the running
    // instance would return to the store here.
    EXPECT_EQ(StoredGame(), FirstStartGame());
}

// A subclass with a list member: the list keeps its length when fewer entries are stored.
struct Slot {
    static constexpr const char* XmlName = "Slot";
    static constexpr const char* StoreTypeName = "Slot";
    // The default of -1 lets the test tell an entry that was reset or not stored from one that was
    // loaded.
    std::int32_t Value = -1;
    template <class V> void Fields(V& v) { v("Value", Value); }
};

// The stored key joins the entry's StoreTypeName, brackets for a list and the name given in
// StoredFields, which here makes "Slot[]+_slots".
class SlotBank : public ProgressBase<SlotBank> {
public:
    std::vector<Slot> Slots = std::vector<Slot>(4);
    template <class V> void StoredFields(V& v) { v("_slots", Slots); }
};

TEST_F(ProgressStorageTest, ListMembersKeepTheLongerOfStoredAndCurrentLength) {
    SlotBank& bank = SlotBank::Instance();
    EXPECT_EQ(bank.Slots.size(), 4u);
    bank.Slots.resize(2);
    bank.Slots[1].Value = 7;
    SlotBank::Save();
    const std::string key = "Slot[]+_slots";
    ASSERT_TRUE(Store().HasKey(key));
    EXPECT_NE(Stored(key).find("<ArrayOfSlot"), std::string::npos);

    // Five fresh entries against two stored ones: after loading, entry 1 must take its 7 from the
    // store, while entry 4, which has no stored counterpart, keeps -1 instead of being cut off.
    bank.Slots.assign(5, Slot{});
    SlotBank::LoadAllFields(bank);
    ASSERT_EQ(bank.Slots.size(), 5u);
    EXPECT_EQ(bank.Slots[1].Value, 7);
    EXPECT_EQ(bank.Slots[4].Value, -1);

    bank.Slots[1].Value = 8;
    // Clearing puts the entries back to their defaults but keeps the length. Entry 1 becomes -1,
    // neither the 8 just set nor the 7 still in the store.
    bank.ClearAllFields();
    ASSERT_EQ(bank.Slots.size(), 5u);
    EXPECT_EQ(bank.Slots[1].Value, -1);
}

} // namespace
