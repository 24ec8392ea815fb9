/*
 * Walks the object tree depth first and hands the visitor a node for each active object, parents
 * before children. Each node starts from its parent's values and is adjusted by the object's own
 * transform, groups and scroll view, then serves as the parent for the next level. Nodes live on
 * the stack, so a visitor that needs one later must copy it.
 */
#include "engine/ui/CanvasWalker.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

void Visit(SceneObject& object, const CanvasNode& parent, const std::function<void(const CanvasNode&)>& visit) {
    // Skipping an object skips its whole subtree.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const Transform& t = object.GetTransform();
    CanvasNode node;
    node.Object = &object;
    // The order matters: the frame needs the local rectangle, and the world rectangle needs both.
    node.LocalRect = RectTransform::LocalRect(t, parent.LocalRect);
    node.Frame = RectTransform::OwnFrame(parent.Frame, t, node.LocalRect);
    node.WorldRect = node.Frame.Apply(node.LocalRect);
    node.Alpha = parent.Alpha;
    node.Interactable = parent.Interactable;
    node.BlocksRaycasts = parent.BlocksRaycasts;
    node.Clip = parent.Clip;
    node.Rotation = parent.Rotation;
    node.RotationDegrees = parent.RotationDegrees;
    bool clipsChildren = false;
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) {
            continue;
        }
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
            // With 0.5 inherited, a group alpha of 0.8 gives 0.8 here and 0.4 in the other branch.
            if (group->IgnoreParentGroups) {
                node.Alpha = group->Alpha;
                node.Interactable = group->Interactable;
                node.BlocksRaycasts = group->BlocksRaycasts;
            } else {
                node.Alpha *= group->Alpha;
                node.Interactable = node.Interactable && group->Interactable;
                node.BlocksRaycasts = node.BlocksRaycasts && group->BlocksRaycasts;
            }
        } else if (dynamic_cast<ScrollRect*>(c.get())) {
            clipsChildren = true;
        }
    }
    if (t.Rotation != 0.0f) {
        // The pivot is mapped by the parent's frame because LocalRect is in the parent's layout
        // space.
        Vector2 pivot = parent.Frame.Apply(RectTransform::PivotPoint(t, node.LocalRect));
        node.Rotation = parent.Rotation.Then(Rotation2D::About(t.Rotation, pivot));
        // A plain sum that isn't wrapped: 270 under 180 gives 450.
        node.RotationDegrees += t.Rotation;
    }
    visit(node);
    if (clipsChildren) {
        // Done after the visit, so a scroll view is clipped by its ancestors but not by itself.
        // Nested views leave only their common area.
        node.Clip = node.Clip ? node.Clip->Intersect(node.WorldRect) : node.WorldRect;
    }
    // Index loop: a visitor must not change the tree, but children are read fresh in case it does.
    for (std::size_t i = 0; i < object.Children().size(); ++i) {
        Visit(*object.Children()[i], node, visit);
    }
}

} // namespace

void CanvasWalker::Walk(World& world, const std::function<void(const CanvasNode&)>& visit) {
    // The defaults supply full alpha, interaction allowed and no clip.
    CanvasNode root;
    root.LocalRect = world.State<ScreenInfo>().CanvasRect();
    root.WorldRect = root.LocalRect;
    SceneManager& scenes = world.Scenes();
    // The active scene's objects are visited before the persistent ones. The two roots are never
    // passed to the visitor, and components on them have no effect on the nodes.
    for (SceneObject* top : {&scenes.ActiveRoot(), &scenes.PersistentRoot()}) {
        if (!top->ActiveSelf()) {
            continue;
        }
        root.Object = top;
        for (std::size_t i = 0; i < top->Children().size(); ++i) {
            Visit(*top->Children()[i], root, visit);
        }
    }
}

} // namespace engine
