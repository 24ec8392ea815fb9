/*
 * Runs the lessons as coroutines that show a text, usually lock the screen to one control, wait
 * for the game to reach a state and put the screen back. OnEnable installs the hooks through which
 * lessons are requested, then resumes Intro at the stored step or wakes the ProgressionManager
 * gate. StartLesson picks a coroutine by name and refuses while running is nonzero. A lesson that
 * pauses the gate must clear running before it wakes the gate again, or the next request would be
 * turned down.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <string>

#include "common/FinishedLessons.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "hud/ProgressionManager.h"
#include "localization/LocalizationManager.h"
#include "online/Analytics.h"
#include "progress/Progress.h"
#include "tutorial/TutorialFocus.h"

namespace {

constexpr int HeroRows = 42;
// Presses made in this time after a text appears do not dismiss it.
constexpr float TapDelaySeconds = 0.3f;

engine::SceneObject* Find(const std::string& path) {
    return engine::World::Current().Scenes().Find(path);
}

// An object that is missing counts as closed, so a wait for it to open goes on until it exists and
// is shown.
bool Open(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

void SetShown(const std::string& path, bool shown) {
    if (engine::SceneObject* o = Find(path)) {
        o->SetActive(shown);
    }
}

// Changes only whether the button reacts. A hidden button stays hidden, so lessons that need one
// call SetShown as well; a missing object or button is skipped.
void SetUsable(const std::string& path, bool usable) {
    if (engine::SceneObject* o = Find(path)) {
        if (auto* button = o->GetComponent<engine::Button>()) {
            button->Interactable = usable;
        }
    }
}

// Raises the panel above its siblings. Lessons call Lock afterwards, which lifts the shades and
// the text back over it.
void OpenPanel(const std::string& path) {
    if (engine::SceneObject* o = Find(path)) {
        o->SetActive(true);
        o->SetAsLastSibling();
    }
}

// The seven buttons most lessons switch off, and the skins button with them.
const char* const MainButtons[] = {"BottomBar/ButtonUpgrades",     "HUD/ButtonSettings",     "BottomBar/ButtonLeaderboard",
                                   "BottomBar/ButtonAchievements", "BottomBar/ButtonShop",   "BottomBar/ButtonGemsUsage",
                                   "BottomBar/ButtonBoosters",     "BottomBar/ButtonSkins"};

// Asks HasInstance first, so a scene without the gate gives nullptr and the callers do nothing.
ProgressionManager* Checker() {
    return ProgressionManager::HasInstance() ? ProgressionManager::Instance() : nullptr;
}

// The count of presses so far; lessons compare two readings to notice a new press anywhere on the
// screen.
std::uint64_t Presses() {
    return engine::UIInput::Of(engine::World::Current()).PressCount();
}

} // namespace

// The index picks the localized string, so 3 reads "tutorial.3". The panel is placed before it is
// shown, and then raised above its siblings.
void TutorialManager::ShowTutorialText(int index, engine::Vector2 position) {
    if (TextTutorial) {
        TextTutorial->SetText(LocalizationManager::GetLocalizedElement("tutorial." + std::to_string(index)));
    }
    if (ObjTutorialText) {
        PlaceText(position);
        ObjTutorialText->SetActive(true);
        ObjTutorialText->SetAsLastSibling();
    }
}

// Callers check ObjTutorialText first. A position of -250 becomes 250 on the canvas, which lies
// below the centre.
void TutorialManager::PlaceText(engine::Vector2 position) {
    // The canvas counts y downwards; text positions count upwards from the centre.
    ObjTutorialText->GetTransform().AnchoredPosition = {position.X, -position.Y};
}

void TutorialManager::HideTutorialText() {
    if (ObjTutorialText) {
        ObjTutorialText->SetActive(false);
    }
}

// Call this after ShowTutorialText: the overlap test looks only at a text that is already active.
// It can be called again to move the hole to another control, as HireArchaeologists does.
void TutorialManager::Lock(engine::SceneObject* target) {
    if (ObjTutorialClickLock) {
        ObjTutorialClickLock->Object().SetActive(true);
        ObjTutorialClickLock->Object().SetAsLastSibling();
        ObjTutorialClickLock->SetTarget(target);
    }
    // The text stays readable over the shade, and never covers the control it points at: over a low control it
    // moves up, between the active block and the panel below it.
    if (ObjTutorialText && ObjTutorialText->ActiveSelf()) {
        ObjTutorialText->SetAsLastSibling();
        if (target) {
            const engine::Rect text = engine::RectTransform::WorldRect(*ObjTutorialText);
            const engine::Rect control = engine::RectTransform::WorldRect(*target);
            if (!text.Intersect(control).Empty()) {
                PlaceText(AboveTargetPosition);
            }
        }
    }
}

// The target is dropped before the lock is hidden, so no pointer to a control is kept between
// lessons.
void TutorialManager::Unlock() {
    if (ObjTutorialClickLock) {
        ObjTutorialClickLock->SetTarget(nullptr);
        ObjTutorialClickLock->Object().SetActive(false);
    }
}

// The leading :: reaches the list of paths, which this method's own name would otherwise hide.
// Only the buttons' reaction changes, not whether they are shown.
void TutorialManager::MainButtons(bool on) {
    for (const char* path : ::MainButtons) {
        SetUsable(path, on);
    }
}

// Rows count from 1, so the paths run from Apgreid_1 to Apgreid_42; rows that do not exist are
// skipped.
void TutorialManager::HeroSkills(bool on) {
    for (int row = 1; row <= HeroRows; ++row) {
        SetUsable("Apgreid_" + std::to_string(row) + "/ButtonSkills", on);
    }
}

// Keeps the gate quiet while a lesson changes the buttons. Each coroutine that calls this has to
// bring the gate back through CheckerOn on its way out.
void TutorialManager::CheckerOff() {
    if (ProgressionManager* gate = Checker()) {
        gate->Deactivate();
    }
}

void TutorialManager::CheckerOn() {
    if (ProgressionManager* gate = Checker()) {
        gate->Activate();
    }
}

// Clearing running frees the place for the next lesson, so code that starts one or wakes the gate
// has to come after this call.
void TutorialManager::Finish() {
    HideTutorialText();
    Unlock();
    running = 0;
}

// Plays the introduction from the stored step up to IntroSteps. Each pass of the loop handles one
// step and stores the next number only when the step is complete, so an interrupted step is played
// again from its beginning.
engine::Task TutorialManager::Intro() {
    // Declared outside the switch because the waits capture it by reference across suspensions,
    // and because a case label may not jump past an initialized variable.
    std::uint64_t pressesBefore = 0;
    auto& g = Progress::game();
    // Clears the screen for a new player; the steps below bring back the pieces they need.
    if (g.TutorialStep < IntroSteps) {
        CheckerOff();
        for (const char* path : ::MainButtons) {
            SetShown(path, false);
        }
        SetShown("HUD/ButtonSettings", false);
        SetShown("BottomBar", false);
        HeroSkills(false);
        // Logged only when starting from the first step, not on a resume.
        if (g.TutorialStep == 0) {
            Analytics::LogFunnel("Tutorial_Start");
        }
    }
    while (g.TutorialStep < IntroSteps) {
        const int step = g.TutorialStep;
        switch (step) {
        case 0:
            // Tap to continue: the text, a moment to read it, then the next press anywhere.
            ShowTutorialText(0);
            co_await engine::WaitSeconds(TapDelaySeconds);
            // Read after the delay, so earlier presses do not count: if the count went from 7 to 9
            // during the delay, the wait ends at 10.
            pressesBefore = Presses();
            co_await engine::WaitUntil([&] { return Presses() != pressesBefore; });
            HideTutorialText();
            break;
        // No text and no lock here: the player plays freely until the money reaches 1. Step 3 does
        // the same with 5.
        case 1:
            co_await engine::WaitUntil([] { return Progress::game().MoneyValue() >= 1.0; });
            break;
        case 2:
            // Tap to continue: the text, a moment to read it, then the next press anywhere.
            ShowTutorialText(1);
            co_await engine::WaitSeconds(TapDelaySeconds);
            pressesBefore = Presses();
            co_await engine::WaitUntil([&] { return Presses() != pressesBefore; });
            HideTutorialText();
            break;
        case 3:
            co_await engine::WaitUntil([] { return Progress::game().MoneyValue() >= 5.0; });
            break;
        case 4: {
            // Both the bar and the button were hidden at the start, so both have to be shown
            // before the lock points at the button.
            SetShown("BottomBar", true);
            SetShown("BottomBar/ButtonUpgrades", true);
            SetUsable("BottomBar/ButtonUpgrades", true);
            ShowTutorialText(2);
            Lock(Find("BottomBar/ButtonUpgrades"));
            co_await engine::WaitUntil([] { return Open("Canvas/PanelUpgrades"); });
            HideTutorialText();
            Unlock();
            break;
        }
        case 5: {
            // Repeats what step 4 left on the screen, since a resumed introduction can begin here
            // with the bar hidden and the panel closed.
            SetShown("BottomBar", true);
            SetShown("BottomBar/ButtonUpgrades", true);
            OpenPanel("Canvas/PanelUpgrades");
            ShowTutorialText(3);
            Lock(Find("Apgreid_1/ButtonUpgrade"));
            // Without its close button the panel stays open until the purchase is made.
            SetShown("PanelUpgrades/ButtonClose", false);
            HeroSkills(false);
            // Entry 1 has to reach 2, so a player who holds 1 still has one purchase to make. The
            // size check covers a list that has no such entry yet.
            co_await engine::WaitUntil([] {
                const auto& upgrades = Progress::game().Upgrades;
                return upgrades.size() > 1 && upgrades[1] >= 2;
            });
            HeroSkills(true);
            SetShown("PanelUpgrades/ButtonClose", true);
            HideTutorialText();
            Unlock();
            break;
        }
        default:
            // Tap to continue: the text, a moment to read it, then the next press anywhere.
            ShowTutorialText(4);
            co_await engine::WaitSeconds(TapDelaySeconds);
            pressesBefore = Presses();
            co_await engine::WaitUntil([&] { return Presses() != pressesBefore; });
            HideTutorialText();
            break;
        }
        // The number is taken from the local copy, so it goes up by exactly one per completed
        // step. All but the last step go straight on to the next without giving up a frame.
        g.TutorialStep = step + 1;
        Analytics::LogFunnel("Tutorial_" + std::to_string(step + 1));
        if (step + 1 < IntroSteps) {
            continue;
        }
        co_await engine::NextFrame();
    }
    // Undoes every restriction of the introduction in one place, whichever step it resumed at.
    HeroSkills(true);
    SetShown("BottomBar", true);
    for (const char* path : ::MainButtons) {
        SetShown(path, true);
        SetUsable(path, true);
    }
    SetShown("HUD/ButtonSettings", true);
    // Cleared before the gate wakes, so that its first request is not refused.
    running = 0;
    CheckerOn();
}

// Leads the player to the skills button of the first row and ends when the skills panel is open.
engine::Task TutorialManager::Skills() {
    CheckerOff();
    Analytics::LogFunnel("Tutorial_Skills_Start");
    OpenPanel("Canvas/PanelUpgrades");
    SetShown("PanelUpgrades/ButtonClose", false);
    MainButtons(false);
    HeroSkills(false);
    // Has to follow HeroSkills(false), which switches this row off together with the others.
    SetUsable("Apgreid_1/ButtonSkills", true);
    // The flag is set before the wait, so a player who leaves halfway is not given the lesson
    // again. The other lessons that set a flag do the same.
    Progress::game().DoneTutSkills = true;
    ShowTutorialText(8);
    Lock(Find("Apgreid_1/ButtonSkills"));
    co_await engine::WaitUntil([] { return Open("Canvas/UIPanelHeroSkills"); });
    MainButtons(true);
    SetShown("PanelUpgrades/ButtonClose", true);
    HeroSkills(true);
    Finish();
    Analytics::LogFunnel("Tutorial_Skills_End");
    CheckerOn();
}

// Asks for the purchase of the second row, then closes the panel and shows a closing text. The
// gate is not paused here; StartLesson turns other requests away while running is set.
engine::Task TutorialManager::BuyMiner() {
    std::uint64_t pressesBefore = 0;
    // Nothing in these methods sets this back, so StartLesson does not begin the lesson again, and
    // the TutorialDone hook reports it as done from here on.
    tutorial_buy_miner_active = true;
    Analytics::LogFunnel("Tutorial_BuyMiner_Start");
    ShowTutorialText(5);
    OpenPanel("Canvas/PanelUpgrades");
    SetShown("PanelUpgrades/ButtonClose", false);
    HeroSkills(false);
    SetUsable("Apgreid_1/ButtonUpgrade", false);
    Lock(Find("Apgreid_2/ButtonUpgrade"));
    // One purchase is enough here: entry 2 only has to rise above zero. The TutorialDone hook uses
    // the same test for a purchase made without the lesson.
    co_await engine::WaitUntil([] {
        const auto& upgrades = Progress::game().Upgrades;
        return upgrades.size() > 2 && upgrades[2] > 0;
    });
    SetUsable("Apgreid_1/ButtonUpgrade", true);
    HeroSkills(true);
    SetShown("PanelUpgrades/ButtonClose", true);
    HideTutorialText();
    Unlock();
    // The panel closes first, so the next text stands over the open game.
    SetShown("Canvas/PanelUpgrades", false);
    // Tap to continue: the text, a moment to read it, then the next press anywhere.
    ShowTutorialText(6);
    co_await engine::WaitSeconds(TapDelaySeconds);
    pressesBefore = Presses();
    co_await engine::WaitUntil([&] { return Presses() != pressesBefore; });
    HideTutorialText();
    Finish();
    Analytics::LogFunnel("Tutorial_BuyMiner_End");
}

// A text only, with no lock and no restored buttons: a press anywhere after the delay ends it.
// StartLesson tests no flag of its own for this lesson.
engine::Task TutorialManager::ArchaeologyFragment() {
    std::uint64_t pressesBefore = 0;
    Analytics::LogFunnel("Tutorial_Archaeology");
    // Tap to continue: the text, a moment to read it, then the next press anywhere.
    ShowTutorialText(7);
    co_await engine::WaitSeconds(TapDelaySeconds);
    pressesBefore = Presses();
    co_await engine::WaitUntil([&] { return Presses() != pressesBefore; });
    HideTutorialText();
    Finish();
}

// Requested under the lesson name "Prestige". The button it points at is not in the MainButtons
// list, so switching those off leaves it usable.
engine::Task TutorialManager::Evacuation() {
    CheckerOff();
    Analytics::LogFunnel("Tutorial_Evacuation_Start");
    MainButtons(false);
    HeroSkills(false);
    Progress::game().DoneTutEvacuation = true;
    ShowTutorialText(9);
    Lock(Find("BottomBar/ButtonDoPrestige"));
    co_await engine::WaitUntil([] { return Open("Canvas/PanelPrestige"); });
    MainButtons(true);
    HeroSkills(true);
    Finish();
    Analytics::LogFunnel("Tutorial_Evacuation_End");
    CheckerOn();
}

// Two controls in turn under the same text. The buttons are not switched off, so the lock alone
// holds the player to the path.
engine::Task TutorialManager::HireArchaeologists() {
    Analytics::LogFunnel("Tutorial_Archaeologists_Start");
    ShowTutorialText(10);
    Lock(Find("BottomBar/ButtonPrestigeUpgrades"));
    co_await engine::WaitUntil([] { return Open("Canvas/PanelPrestigeUpgrades"); });
    // The hire button of the list leads on to the hiring panel.
    Lock(Find("PanelPrestigeUpgrades/Body/ButtonHire"));
    co_await engine::WaitUntil([] { return Open("PanelHireArchaeologists"); });
    Finish();
    Analytics::LogFunnel("Tutorial_Archaeologists_End");
}

// Points at the skins button and ends when the skins panel is open.
engine::Task TutorialManager::Skins() {
    CheckerOff();
    Analytics::LogFunnel("Tutorial_Skins_Start");
    MainButtons(false);
    HeroSkills(false);
    // Comes after MainButtons(false), because the skins button is in that list and would stay
    // switched off.
    SetShown("BottomBar/ButtonSkins", true);
    SetUsable("BottomBar/ButtonSkins", true);
    Progress::game().DoneTutSkins = true;
    ShowTutorialText(13);
    Lock(Find("BottomBar/ButtonSkins"));
    co_await engine::WaitUntil([] { return Open("Canvas/PanelSkins"); });
    MainButtons(true);
    HeroSkills(true);
    Finish();
    Analytics::LogFunnel("Tutorial_Skins_End");
    CheckerOn();
}

// Shows the mercenaries button, which the MainButtons list does not hold, and ends when its panel
// is open.
engine::Task TutorialManager::Mercenaries() {
    CheckerOff();
    Analytics::LogFunnel("Tutorial_Mercenaries_Start");
    MainButtons(false);
    HeroSkills(false);
    SetShown("BottomBar/ButtonSkins", false);
    SetShown("BottomBar/ButtonMercenaries", true);
    SetUsable("BottomBar/ButtonMercenaries", true);
    Progress::game().DoneTutMercenaries = true;
    // On a wide screen the text sits higher, clear of the mercenaries button.
    const engine::Vector2 size = GetWorld().State<engine::ScreenInfo>().CanvasSize;
    // A canvas of 1080 by 1920 has a ratio of 1.78 and keeps -250, while 1200 by 1600 gives 1.33
    // and uses -550. The width test comes first so that a zero width is never divided by.
    const bool wide = size.X > 0.0f && size.Y / size.X < 1.5f;
    ShowTutorialText(14, {0.0f, wide ? -550.0f : -250.0f});
    Lock(Find("BottomBar/ButtonMercenaries"));
    co_await engine::WaitUntil([] { return Open("Canvas/PanelMercenaries"); });
    MainButtons(true);
    HeroSkills(true);
    Finish();
    Analytics::LogFunnel("Tutorial_Mercenaries_End");
    CheckerOn();
}

// Has two stages, opening the panel and then closing it, and passes on to the shop lesson without
// waking the gate in between.
engine::Task TutorialManager::Achievements() {
    CheckerOff();
    Analytics::LogFunnel("Tutorial_Achievements_Start");
    SetShown("BottomBar/ButtonAchievements", true);
    SetUsable("BottomBar/ButtonAchievements", true);
    for (const char* path : {"HUD/ButtonSettings", "BottomBar/ButtonLeaderboard", "BottomBar/ButtonUpgrades"}) {
        SetUsable(path, false);
    }
    ShowTutorialText(12);
    Lock(Find("BottomBar/ButtonAchievements"));
    co_await engine::WaitUntil([] { return Open("Canvas/PanelAchievements"); });
    // The text goes before the second lock, which then has no overlap to resolve.
    HideTutorialText();
    for (const char* path : {"HUD/ButtonSettings", "BottomBar/ButtonLeaderboard", "BottomBar/ButtonUpgrades"}) {
        SetUsable(path, true);
    }
    // The player looks the panel over; the lock waits until it closes.
    Lock(Find("PanelAchievements/ButtonClose"));
    co_await engine::WaitUntil([] { return !Open("Canvas/PanelAchievements"); });
    // Must come before StartLesson, which would otherwise still find this lesson running and
    // refuse.
    Finish();
    Analytics::LogFunnel("Tutorial_Achievements_End");
    // The shop lesson follows at once, before the gate could start another.
    StartLesson("Shop");
    // Zero means the shop lesson did not start, for example because its flag is already set. If it
    // did start, it wakes the gate itself at its end.
    if (running == 0) {
        CheckerOn();
    }
}

// Reached from the gate or straight from Achievements, so it pauses the gate itself rather than
// rely on the caller.
engine::Task TutorialManager::Shop() {
    CheckerOff();
    Analytics::LogFunnel("Tutorial_Shop_Start");
    for (const char* path : {"HUD/ButtonSettings", "BottomBar/ButtonLeaderboard", "BottomBar/ButtonUpgrades",
                             "BottomBar/ButtonAchievements"}) {
        // These are the buttons switched back on after the wait; the two lists have to stay the
        // same.
        SetUsable(path, false);
    }
    SetShown("BottomBar/ButtonShop", true);
    SetUsable("BottomBar/ButtonShop", true);
    Progress::game().DoneTutShop = true;
    ShowTutorialText(11);
    Lock(Find("BottomBar/ButtonShop"));
    co_await engine::WaitUntil([] { return Open("Canvas/PanelShop"); });
    for (const char* path : {"HUD/ButtonSettings", "BottomBar/ButtonLeaderboard", "BottomBar/ButtonUpgrades",
                             "BottomBar/ButtonAchievements"}) {
        SetUsable(path, true);
    }
    Finish();
    Analytics::LogFunnel("Tutorial_Shop_End");
    CheckerOn();
}

// Returns true only when a coroutine was started. A lesson that is already done, a name that is
// not known and a busy or disabled manager all give false and change nothing.
bool TutorialManager::StartLesson(const std::string& lesson) {
    // One lesson at a time; the gate asks again on its next pass while the lesson's flag is still unset.
    if (running != 0 || !IsActiveAndEnabled()) {
        return false;
    }
    auto& g = Progress::game();
    // A player marked as having done every lesson gets none of those the record keeps no flag for either.
    const bool flagless = lesson == "BuyFirstHero" || lesson == "ArchaeologyFragment" || lesson == "HireArchaeologists";
    if (flagless && FinishedLessons::Get().LessonsWithoutFlags) {
        return false;
    }
    // Each branch joins the name with the lesson's own flag, so a finished lesson falls through to
    // the final return.
    engine::Task task;
    if (lesson == "Skills" && !g.DoneTutSkills) {
        task = Skills();
    } else if (lesson == "BuyFirstHero" && !tutorial_buy_miner_active) {
        task = BuyMiner();
    } else if (lesson == "ArchaeologyFragment") {
        task = ArchaeologyFragment();
    } else if (lesson == "Prestige" && !g.DoneTutEvacuation) {
        task = Evacuation();
    } else if (lesson == "HireArchaeologists") {
        task = HireArchaeologists();
    } else if (lesson == "Skins" && !g.DoneTutSkins) {
        task = Skins();
    } else if (lesson == "Mercenaries" && !g.DoneTutMercenaries) {
        task = Mercenaries();
    } else if (lesson == "Achievements") {
        task = Achievements();
    } else if (lesson == "Shop" && !g.DoneTutShop) {
        task = Shop();
    } else {
        return false;
    }
    // The stored value marks the manager as busy until the lesson clears it.
    running = StartCoroutine(std::move(task));
    return true;
}

// Connects the manager to the feature hooks and brings the screen to a known state before anything
// starts.
void TutorialManager::OnEnable() {
    auto& hooks = FeatureHooks::Get();
    // A starter already in place (a test's or a simulation's own) is left alone.
    if (!hooks.StartTutorial.Installed()) {
        // The handler captures this manager, so the token has to be released when the manager is
        // disabled. The result of StartLesson is dropped; the gate learns about progress from the
        // other hook.
        startToken = hooks.StartTutorial.Install([this](const std::string& lesson) { StartLesson(lesson); });
    }
    if (!hooks.TutorialDone.Installed()) {
        doneToken = hooks.TutorialDone.Install([this](const std::string& lesson) {
            // This lesson has its own answer: it has started, the player is marked as finished, or
            // the purchase was made without it.
            if (lesson == "BuyFirstHero") {
                const auto& upgrades = Progress::game().Upgrades;
                return tutorial_buy_miner_active || FinishedLessons::Get().LessonsWithoutFlags ||
                       (upgrades.size() > 2 && upgrades[2] > 0);
            }
            // For other names the answer depends only on the introduction, not on that lesson's
            // own flag.
            return Progress::game().TutorialStep >= IntroSteps;
        });
    }
    // Clears a text or lock that was still showing when the manager was last disabled.
    HideTutorialText();
    Unlock();
    if (Progress::game().TutorialStep >= IntroSteps) {
        // A player past the introduction sees the screen as it is; the gate starts the later lessons.
        CheckerOn();
        return;
    }
    // Because running is set, StartLesson refuses all lessons until the introduction ends.
    running = StartCoroutine(Intro());
}

// Gives back the hooks this manager holds and clears running, so that enabling it again can resume
// the introduction at the stored step or accept lessons.
void TutorialManager::OnDisable() {
    startToken.Release();
    doneToken.Release();
    running = 0;
}
