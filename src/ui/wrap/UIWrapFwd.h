#pragma once
// The recycling list's content and item bases are the <> forms of their generic classes:
// UIWrapDataContent<> is the component the layout group talks to, UIWrapDataContent<TData,
// TItem> the one that owns an array of TData.
namespace CV {

template <typename TData = void, typename TItem = void>
class UIWrapDataContent;
template <typename T = void>
class UIWrapItem;
class UIWrapLayoutGroup;

}  // namespace CV
