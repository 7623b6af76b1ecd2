/*
 * Constructors append to a shared list of raw pointers and destructors erase from it; the list
 * owns nothing.
 */
#include "engine/render/Volume.h"

#include <algorithm>

namespace engine::render {

namespace {
std::vector<Volume*>& Volumes() {
    static std::vector<Volume*> list;
    return list;
}
}  // namespace

Volume::Volume() { Volumes().push_back(this); }
Volume::~Volume() { std::erase(Volumes(), this); }
const std::vector<Volume*>& Volume::allVolumes() { return Volumes(); }

}  // namespace engine::render
