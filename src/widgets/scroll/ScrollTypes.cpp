/*
 * Registers the scroll components by name, so that template reading can find them; a new component
 * of this folder needs its line in RegisterScrollTypes.
 */
#include "widgets/scroll/ScrollTypes.h"

#include "engine/content/ComponentTypes.h"
#include "widgets/scroll/FrameRateScroll.h"
#include "widgets/scroll/LoopSnapToCenter.h"
#include "widgets/scroll/NestedScroll.h"
#include "widgets/scroll/PageSwiper.h"
#include "widgets/scroll/ScrollLuaEvents.h"
#include "widgets/scroll/ScrollRectPinching.h"
#include "widgets/scroll/ScrollViewExtra.h"

namespace CV::Widgets {

namespace {
// T must have a static kTypeName, which becomes the key it is registered under. Changing that
// string therefore breaks templates that use the old name.
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}
}  // namespace

// The relays are registered like the widgets they listen to, since they are components that a
// template can carry as well.
void RegisterScrollTypes() {
    Component<ScrollRectEx>();
    Component<ScrollDragEx>();
    Component<ChildScrollRect>();
    Component<ChildScrollRect2>();
    Component<ScrollDrag>();
    Component<ScrollRectWithAngle>();
    Component<FitDisableDrag>();
    Component<UIExtension::LoopSnapToCenter>();
    Component<UIExtension::LoopSnapToCenterItem>();
    Component<UIExtension::PageSwiper>();
    Component<ScrollViewExtra::ScrollViewExtra>();
    Component<ScrollViewNevigation>();
    Component<ScrollRectPinching>();
    Component<UILuaEvents::LoopSnapToCenterLuaEventHandler>();
    Component<UILuaEvents::LuaPageSwiperEventHandler>();
}

}  // namespace CV::Widgets
