/*
 * Binds the linear recycling list to the horizontal axis: the false argument makes axis 0 the main
 * one.
 */
#pragma once
#include "ui/wrap/UIWrapHorizontalOrVerticalLayoutGroup.h"

namespace CV {

class UIWrapHorizontalLayoutGroup final : public UIWrapLinearLayoutGroup<false> {
public:
    static constexpr const char* kTypeName = "CV.UIWrapHorizontalLayoutGroup";
    const char* GetTypeName() const override { return kTypeName; }
};

}  // namespace CV
