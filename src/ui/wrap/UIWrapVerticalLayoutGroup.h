/*
 * Turns the linear wrap layout's true variant into a concrete, final type with its own type name.
 */
#pragma once
#include "ui/wrap/UIWrapHorizontalOrVerticalLayoutGroup.h"

namespace CV {

class UIWrapVerticalLayoutGroup final : public UIWrapLinearLayoutGroup<true> {
public:
    static constexpr const char* kTypeName = "CV.UIWrapVerticalLayoutGroup";
    const char* GetTypeName() const override { return kTypeName; }
};

}  // namespace CV
