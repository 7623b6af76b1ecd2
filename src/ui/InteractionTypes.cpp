#include "ui/InteractionTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/content/ComponentTypes.h"
#include "ui/drag/DragEdgeDetection.h"
#include "ui/drag/Draggable.h"
#include "ui/follow/UIFollow.h"
#include "ui/follow/UIFollowSorter.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/TlEventTrack.h"

namespace CV::UISystem {

namespace {

template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}

template <typename T, typename Base>
void Playable() {
    if (!engine::AssetTypes::IsKnown(T::kTypeName)) engine::AssetTypes::Register<T, Base>();
}

}  // namespace

void RegisterInteractionTypes() {
    engine::anim::RegisterAnimTypes();
    Component<UIFollow>();
    Component<UIFollowSorter>();
    Component<Draggable>();
    Component<DragEdgeDetection>();
    Component<CV::GuideMask>();
    Playable<CV::TlEventTrak, engine::anim::TrackAsset>();
    Playable<CV::TlEventClip, engine::anim::PlayableAsset>();
    Playable<CV::TlQteTrack, engine::anim::TrackAsset>();
    Playable<CV::TlQteClip, engine::anim::PlayableAsset>();
}

}  // namespace CV::UISystem
