#include "widgets/WidgetTypes.h"

#include "engine/content/ComponentTypes.h"
#include "widgets/layout/LayoutElements.h"
#include "widgets/layout/RadialLayouts.h"
#include "widgets/layout/SizeControllers.h"

namespace CV::Widgets {

namespace {
template <typename T>
void Component() {
    engine::content::ComponentTypes::Register<T>(T::kTypeName);
}
}  // namespace

void RegisterWidgetTypes() {
    Component<ContentSizeConstraint>();
    Component<UIContentSizeFitter>();
    Component<RectSizeLimiter>();
    Component<Corvane::UI::ContentMinMaxSizeLayout>();
    Component<LayoutElementReference>();
    Component<LayoutElementListener>();
    Component<RadialCenterLayout>();
    Component<RadialLayout>();
}

}  // namespace CV::Widgets
