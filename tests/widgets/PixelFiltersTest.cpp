// Pixel raycast filters through the real event system, and the empty-mesh modifiers on
// rebuilt meshes.
#include <functional>

#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestSupport.h"
#include "widgets/raycast/PixelRaycastFilter.h"

namespace widgets_test {
namespace {

using namespace ui_test;
using engine::render::Texture2D;

// A texture whose alpha at each pixel is opaque(x, y).
Texture2D* AlphaTexture(int w, int h, const std::function<bool(int, int)>& opaque) {
    // Pixels are added row by row with x running fastest, which is the order SetPixels32 takes.
    // The colour is white throughout, so only alpha can decide a hit. The caller has to destroy
    // the texture, which the tests do by passing it to Own.
    auto* tex = Object::Create<Texture2D>(w, h);
    std::vector<Color32> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.emplace_back(255, 255, 255, opaque(x, y) ? 255 : 0);
    EXPECT_TRUE(tex->SetPixels32(std::move(pixels)));
    return tex;
}

// Puts one canvas and one event system in the scene and asks for hits the way a pointer would.
// Textures and sprites belong to no scene object, so each test registers its own with Own and the
// destructor destroys them. Most tests build a graphic with a filter, change its sprite, texture
// or size, and call Hit at screen points around (400, 300), where the graphic is centred.
class PixelFiltersTest : public UIFixture {
protected:
    GameObject* systemGo = GameObject::Create("EventSystem");
    // Members are initialised in the order they are declared, so systemGo has to stay above this
    // line.
    EventSystem* system = systemGo->AddComponent<EventSystem>();
    GameObject* canvas = MakeCanvas();
    std::vector<Object*> owned;

    ~PixelFiltersTest() override {
        for (Object* o : owned) Object::DestroyImmediate(o);
    }
    // Hands the same pointer back, so a texture or sprite can be registered in the very expression
    // that creates it.
    template <typename T>
    T* Own(T* o) {
        owned.push_back(o);
        return o;
    }
    // An image centred on (400, 300) with a filter.
    Image* FilteredImage(Sprite* sprite, Vector2 size) {
        GameObject* go = MakeRect("Icon", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* image = go->AddComponent<Image>();
        image->set_sprite(sprite);
        go->AddComponent<ImagePixelRaycastFilter>();
        return image;
    }
    // Only the filtered graphic can be found on the canvas, so an empty result means that the
    // filter turned the point down or that the point lies outside the rectangle.
    bool Hit(Vector2 at) {
        PointerEventData data(system);
        data.position = at;
        std::vector<RaycastResult> results;
        system->RaycastAll(data, results);
        return !results.empty();
    }
};

TEST_F(PixelFiltersTest, ImageHitsOnlyOnOpaquePixelsOneTexelPerUnit) {
    // A round icon: opaque within 3 pixels of the centre.
    auto* round = Own(AlphaTexture(8, 8, [](int x, int y) { return (x - 3.5f) * (x - 3.5f) + (y - 3.5f) * (y - 3.5f) < 9; }));
    Image* image = FilteredImage(Own(Sprite::Create(round, engine::Rect(0, 0, 8, 8))), {8, 8});
    // The icon covers 396 to 404, which puts this point at the middle of texel (0, 0). Its squared
    // distance from the centre is 3.5² + 3.5² = 24.5, well above 9.
    EXPECT_FALSE(Hit({396.5f, 296.5f}));  // transparent corner
    EXPECT_TRUE(Hit({400, 300}));

    // Stretched to twice the width, the sample moves twice as far: x = 3 units is texel 3.
    auto* leftBar = Own(AlphaTexture(8, 8, [](int x, int) { return x < 2; }));
    image->set_sprite(Own(Sprite::Create(leftBar, engine::Rect(0, 0, 8, 8))));
    Rect(image->gameObject())->set_sizeDelta({16, 8});
    EXPECT_TRUE(Hit({392 + 1.0f, 300}));
    // Three units from the left edge read texel 3, which is transparent, although the stretched
    // picture shows texel 1 of the opaque bar there.
    EXPECT_FALSE(Hit({392 + 3.0f, 300}));
}

TEST_F(PixelFiltersTest, AnOpaqueAtlasNeighbourNeverCounts) {
    // The sprite is the transparent left half of the atlas; the right half is opaque.
    auto* atlas = Own(AlphaTexture(8, 4, [](int x, int) { return x >= 4; }));
    Image* image = FilteredImage(Own(Sprite::Create(atlas, engine::Rect(0, 0, 4, 4))), {4, 4});
    struct Case {
        Vector2 size;
        Vector2 at;
        const char* what;
    };
    // In the first case the image covers 398 to 402, so 401.9 is 3.9 texels in and blends column 3
    // with column 4, the opaque neighbour. In the second it covers 396 to 404, so 401 is five
    // texels in, past the sprite's four columns. Neither may count the neighbour's alpha.
    for (const Case& c : {Case{{4, 4}, {401.9f, 300}, "bilinear tap across the sprite's edge"},
                          Case{{8, 4}, {401, 300}, "stretched: the sample lands inside the neighbour"}}) {
        Rect(image->gameObject())->set_sizeDelta(c.size);
        EXPECT_FALSE(Hit(c.at)) << c.what;
    }
    // Without a sprite of its own there is nothing to hit, even with an override.
    image->set_overrideSprite(image->sprite());
    image->set_sprite(nullptr);
    EXPECT_FALSE(Hit({400, 300}));
}

TEST_F(PixelFiltersTest, RawImageSamplesPlainTexturesOnly) {
    GameObject* go = MakeRect("Raw", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 4});
    auto* raw = go->AddComponent<RawImage>();
    go->AddComponent<RawImagePixelRaycastFilter>();
    EXPECT_FALSE(Hit({400, 300}));  // no texture
    raw->set_texture(Own(AlphaTexture(4, 4, [](int x, int) { return x == 0; })));
    // The image covers 398 to 402, so this point falls in column 0, the opaque one.
    EXPECT_TRUE(Hit({398.2f, 300}));
    // Next to the right edge the taps do not wrap round to the opaque left column.
    EXPECT_FALSE(Hit({401.9f, 300}));
    // A cube map is a texture but not a Texture2D, so there is no plain pixel to sample. The point
    // that was a hit a moment ago no longer is.
    raw->set_texture(Own(Object::Create<engine::render::Cubemap>(4, engine::render::TextureFormat::RGBA32, false)));
    EXPECT_FALSE(Hit({398.2f, 300}));
}

TEST_F(PixelFiltersTest, UnreadablePixelsCountAsHitsWithOneErrorPerTexture) {
    // No pixels are ever set, so the filter has no alpha to read. It then lets the pointer through
    // to the image, which keeps the control usable.
    auto* blind = Own(Object::Create<Texture2D>(4, 4));
    blind->set_name("blind");
    FilteredImage(Own(Sprite::Create(blind, engine::Rect(0, 0, 4, 4))), {4, 4});
    EXPECT_TRUE(Hit({400, 300}));
    EXPECT_TRUE(Hit({401, 301}));
    // Two raycasts have asked about the same texture by now, so the error is remembered per
    // texture and not logged per query.
    EXPECT_EQ(m_Player.log().Count("'blind' keeps no readable pixels"), 1u);
}

TEST_F(PixelFiltersTest, ARectangleWithoutExtentIsNoHit) {
    auto* solid = Own(AlphaTexture(4, 4, [](int, int) { return true; }));
    Image* image = FilteredImage(Own(Sprite::Create(solid, engine::Rect(0, 0, 4, 4))), {0, 4});
    auto* filter = image->GetComponent<ImagePixelRaycastFilter>();
    // The filter is asked directly, because an empty raycast result could also come from the
    // rectangle having no area. With a width of zero there is no position within the sprite to
    // work out.
    EXPECT_FALSE(filter->IsRaycastLocationValid({400, 300}, nullptr));
    Rect(image->gameObject())->set_sizeDelta({4, 4});
    EXPECT_TRUE(filter->IsRaycastLocationValid({400, 300}, nullptr));
}

TEST_F(PixelFiltersTest, EmptyMeshesClearWhileThereIsNothingToShow) {
    auto* tex = Own(AlphaTexture(4, 4, [](int, int) { return true; }));
    Sprite* sprite = Own(Sprite::Create(tex, engine::Rect(0, 0, 4, 4)));

    auto* image = MakeRect("Image", canvas)->AddComponent<Image>();
    auto* imageEmpty = image->gameObject()->AddComponent<ImageEmptyMesh>();
    auto* raw = MakeRect("Raw", canvas)->AddComponent<RawImage>();
    auto* rawEmpty = raw->gameObject()->AddComponent<RawImageEmptyMesh>();
    imageEmpty->set_enabled(false);  // runs whether or not it is enabled
    struct Case {
        const char* what;
        std::function<void()> change;
        Graphic* graphic;
        std::size_t vertices;
    };
    // The cases run in order and build on each other: the override case first removes the sprite
    // set before it, and the next one clears that override. An override alone is enough to keep
    // the mesh, unlike for the pixel filter.
    const Case cases[] = {
        {"image without sprite", [] {}, image, 0},
        {"image with a sprite", [&] { image->set_sprite(sprite); }, image, 4},
        {"image with only an override", [&] { image->set_sprite(nullptr), image->set_overrideSprite(sprite); }, image, 4},
        {"image cleared", [&] { image->set_overrideSprite(nullptr); }, image, 0},
        {"raw image without texture", [] {}, raw, 0},
        {"raw image with a texture", [&] { raw->set_texture(tex); }, raw, 4},
    };
    for (const Case& c : cases) {
        c.change();
        // Marks the mesh for rebuilding in the next frame, also for the cases whose change does
        // nothing.
        c.graphic->SetVerticesDirty();
        Step();
        EXPECT_EQ(c.graphic->mesh().vertices.size(), c.vertices) << c.what;
    }

    // The older hook clears a finished mesh under the same condition.
    raw->set_texture(nullptr);
    UIMesh mesh;
    mesh.vertices.resize(4);
    mesh.indices = {0, 1, 2};
    rawEmpty->ModifyMesh(mesh);
    // Both lists have to go, since indices left behind would point at vertices that no longer
    // exist.
    EXPECT_TRUE(mesh.vertices.empty() && mesh.indices.empty());

    auto* skeleton = MakeRect("Skeleton", canvas)->AddComponent<engine::skeleton::SkeletonGraphic>();
    auto* skeletonEmpty = skeleton->gameObject()->AddComponent<SkeletonGraphicEmptyMesh>();
    VertexHelper vh;
    // One vertex gives the modifier something to clear. The skeleton graphic has been given no
    // data to show.
    vh.AddVert(Vector3(0, 0, 0), Color32(255, 255, 255, 255), Vector4(0, 0, 0, 0));
    skeletonEmpty->ModifyMesh(vh);
    EXPECT_EQ(vh.currentVertCount(), 0);
}

}  // namespace
}  // namespace widgets_test
