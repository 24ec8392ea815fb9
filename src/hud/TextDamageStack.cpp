/*
 * Turns a tap into a damage number by one pass over the pool, which finds the newest number at the
 * tap's place, the oldest one alive and the first hidden one. The tap then joins the newest, or
 * takes the hidden one, or takes the oldest after retiring it. Nothing is remembered between
 * calls, as the numbers themselves carry their place, time and kind.
 */
#include "hud/TextDamageStack.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "hud/TextDamage.h"

namespace {

// Compares squares, so no root is taken, and the edge counts as inside: points 48 apart in X and
// 64 in Y give 2304 + 4096 = 6400, just the square of 80.
bool SamePlace(engine::Vector2 a, engine::Vector2 b) {
    const float dx = a.X - b.X;
    const float dy = a.Y - b.Y;
    return dx * dx + dy * dy <= TextDamageStack::SamePlaceRadius * TextDamageStack::SamePlaceRadius;
}

} // namespace

TextDamage* TextDamageStack::Show(const std::vector<TextDamage*>& pool, double value, bool crit, engine::Vector2 point,
                                  double now) {
    TextDamage* newestHere = nullptr;
    TextDamage* oldest = nullptr;
    TextDamage* free = nullptr;
    std::size_t alive = 0;
    for (TextDamage* number : pool) {
        if (!number) {
            continue;
        }
        if (!number->Shown()) {
            free = free ? free : number;
            continue;
        }
        ++alive;
        if (!oldest || number->ShownAt() < oldest->ShownAt()) {
            oldest = number;
        }
        if (SamePlace(number->Place(), point) && (!newestHere || number->ShownAt() > newestHere->ShownAt())) {
            newestHere = number;
        }
    }
    // A merge leaves ShownAt alone, so the window runs from the first tap: after one at 0 s, taps
    // at 0.1 and 0.2 join it and one at 0.25 does not.
    if (newestHere && newestHere->Crit() == crit && now - newestHere->ShownAt() < MergeSeconds) {
        newestHere->Merge(value);
        return newestHere;
    }
    // A pool smaller than MaxAlive runs out of hidden numbers first, and then reuses its oldest
    // too.
    if (alive >= MaxAlive || !free) {
        if (!oldest) {
            return nullptr;
        }
        oldest->Retire();
        free = oldest;
    }
    free->Show(point.X, point.Y, 0.0f, value, crit);
    MakeRoomAbove(pool, *free);
    return free;
}

void TextDamageStack::MakeRoomAbove(const std::vector<TextDamage*>& pool, TextDamage& shown) {
    // All numbers rise at one speed, so numbers apart stay apart: room is needed only where a new one appears.
    // The ones in its way move up just clear of it, and those they then meet just clear of them.
    // The numbers share a parent, which is laid out once for all of them.
    const engine::Rect canvas = shown.Object().GetWorld().State<engine::ScreenInfo>().CanvasRect();
    const engine::SceneObject* parent = nullptr;
    engine::LayoutFrame parentFrame;
    engine::Rect parentLocal;
    auto rectOf = [&](const engine::SceneObject& o) {
        const engine::SceneObject* p = o.Parent();
        if (!p) {
            return engine::RectTransform::WorldRect(o, canvas);
        }
        if (p != parent) {
            parent = p;
            engine::RectTransform::Resolve(*p, canvas, parentFrame, parentLocal);
        }
        return engine::RectTransform::WorldRectIn(o.GetTransform(), parentFrame, parentLocal);
    };
    const engine::Rect fresh = rectOf(shown.Object());
    std::vector<std::pair<engine::Rect, TextDamage*>> others;
    others.reserve(pool.size());
    for (TextDamage* number : pool) {
        if (!number || number == &shown || !number->Shown()) {
            continue;
        }
        const engine::Rect r = rectOf(number->Object());
        const bool sideBySide = r.Right() <= fresh.X || fresh.Right() <= r.X;
        if (!sideBySide && r.Y < fresh.Bottom()) {
            others.emplace_back(r, number);
        }
    }
    // Lowest first, since each top becomes the ceiling for the next. With fresh.Y at 300, a number
    // spanning 280 to 320 goes up 24 to clear 296, and one spanning 250 to 290 then goes up 38 to
    // clear 252.
    std::sort(others.begin(), others.end(),
              [](const auto& a, const auto& b) { return a.first.Bottom() > b.first.Bottom(); });
    float ceiling = fresh.Y;
    for (auto& [r, number] : others) {
        const float limit = ceiling - Gap;
        float top = r.Y;
        if (r.Bottom() > limit) {
            const float lift = r.Bottom() - limit;
            number->Lift(lift);
            top -= lift;
        }
        ceiling = std::min(ceiling, top);
    }
}
