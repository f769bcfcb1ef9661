// The drawing pass through a renderer that records what it is given: transforms, draw order, quads of
// sprites, bars and labels, fans with their blend function and colour mask, and render targets.
#include <cmath>
#include <map>
#include <optional>

#include "tests/engine/EngineTestSupport.h"

namespace lf::test {
namespace {

// Stands in for a real texture and keeps what the tests ask about. RecordingRenderer's two create
// methods make no other kind of handle, which is what lets the tests cast a TextureHandle pointer
// to this type.
struct Handle : TextureHandle {
    explicit Handle(int w, int h, bool target, uint8_t red = 0)
        : width(w), height(h), renderTarget(target), firstRed(red) {}
    int width, height;
    bool renderTarget;
    uint8_t firstRed;  // the red of the picture's first pixel
};

// Keeps what is submitted instead of drawing it. The current mask and target are copied into each
// batch as it is submitted, so a test can read them after the frame is over. Neither list is
// cleared between frames: a test that steps more than once sees the batches of all those frames.
class RecordingRenderer : public Renderer {
public:
    struct Batch {
        // Borrowed, and null for lines. It may be dereferenced only while the texture's handle
        // lives.
        const TextureHandle* texture;
        std::vector<Vertex> vertices;  // one per index, in target points
        BlendFunc blend;
        ColorMask mask;
        // Null while no render target is bound.
        const TextureHandle* target;
    };
    std::vector<Batch> batches;
    // Holds frame, clear and scissor calls in order. Draws go to `batches` instead, so their place
    // between these calls is not recorded.
    std::vector<std::string> calls;
    int texturesMade = 0;

    void setColorMask(const ColorMask& m) override { mask_ = m; }
    void enableScissor(const Rect& r) override {
        // Only x and width are kept, cut to whole numbers: Rect(10, 0, 100, 100) becomes "scissor
        // 10,100".
        calls.push_back("scissor " + std::to_string(int(r.origin.x)) + "," +
                        std::to_string(int(r.size.width)));
    }
    void disableScissor() override { calls.push_back("no scissor"); }
    // Only alpha is kept, scaled to 0..255, so an opaque clear reads "clear 255" whatever its
    // colour.
    void clear(const Color4F& c) override { calls.push_back("clear " + std::to_string(int(c.a * 255))); }
    std::unique_ptr<TextureHandle> createTexture(const Image& image) override {
        ++texturesMade;
        // The first byte is read only from a valid image; any other image gives 0.
        return std::make_unique<Handle>(image.width, image.height, false, image.valid() ? image.rgba[0] : 0);
    }
    std::unique_ptr<TextureHandle> createRenderTarget(int w, int h) override {
        return std::make_unique<Handle>(w, h, true);
    }
    void beginFrame() override { calls.push_back("begin"); }
    void endFrame() override { calls.push_back("end"); }

protected:
    void submitTriangles(const TextureHandle* texture, std::span<const Vertex> vertices,
                         std::span<const uint16_t> indices, const BlendFunc& blend) override {
        Batch b{texture, {}, blend, mask_, target_};
        // Indices are resolved here, so a vertex shared by two triangles appears twice: a quad of
        // two triangles gives six entries, not four. Counts in the tests are therefore three per
        // triangle.
        for (uint16_t i : indices) b.vertices.push_back(vertices[i]);
        batches.push_back(b);
    }
    // Vertices are copied as they come, two for a single line. The line width is dropped, so no
    // test can check it through a batch.
    void submitLines(std::span<const Vertex> vertices, float, const BlendFunc& blend) override {
        batches.push_back({nullptr, {vertices.begin(), vertices.end()}, blend, mask_, target_});
    }
    void bindRenderTarget(TextureHandle* target, int, int) override { target_ = target; }

private:
    ColorMask mask_;
    const TextureHandle* target_ = nullptr;
};

class Rendering : public EngineTest {
protected:
    Rendering() {
        engine.platform().setRenderer(&renderer);
        Platform::setCurrent(&engine.platform());
    }
    // This body runs before the `renderer` member is destroyed, so the reset can still release
    // textures against a living renderer. The platform's pointer is then cleared, because it would
    // otherwise outlast the object it points to.
    ~Rendering() override {
        engine.reset();  // textures go before the renderer
        engine.platform().setRenderer(nullptr);
        Platform::setCurrent(&engine.platform());
    }
    Rect boundsOf(const RecordingRenderer::Batch& b) {
        // The rectangle starts at the first vertex and not at a default Rect, which would pull the
        // point (0, 0) into the bounds. The batch must have at least one vertex.
        Rect r(b.vertices[0].position, Size());
        for (const Vertex& v : b.vertices) r = r.unionWithRect(Rect(v.position, Size()));
        return r;
    }
    RecordingRenderer renderer;
};

TEST_F(Rendering, SpritesAreDrawnWhereTheirBoundingBoxesAreInTreeOrder) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    scene->addChild(parent);
    Sprite* front = Sprite::create("box.png");  // 40 x 20
    // With its anchor in the middle, the 40 x 20 sprite at (20, 10) has its lower left corner at
    // the parent's origin, which is (100, 50) on the scene.
    front->setPosition(20, 10);
    parent->addChild(front, 1);
    Sprite* back = Sprite::create("frame1.png");  // 10 x 10
    back->setAnchorPoint(Vec2(0, 0));
    // The 10 x 10 picture becomes 20 x 20. With anchor (0, 0) it grows from the parent's origin,
    // so both sprites start at (100, 50) and only their sizes tell them apart.
    back->setScale(2);
    parent->addChild(back, -1);
    Sprite* hidden = Sprite::create("frame2.png");
    hidden->setVisible(false);
    parent->addChild(hidden);
    engine.step(1);
    // Three sprites were added and the invisible one must leave no batch at all, not an empty one.
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_EQ(boundsOf(renderer.batches[0]), Rect(100, 50, 20, 20)) << "z -1 first";
    EXPECT_EQ(boundsOf(renderer.batches[1]), Rect(100, 50, 40, 20));
    EXPECT_EQ(renderer.batches[1].blend, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(renderer.calls.front(), "begin");
    EXPECT_EQ(renderer.calls.back(), "end");
    // Each push during the pass was matched by a pop, leaving just the base matrix.
    EXPECT_EQ(renderer.matrixDepth(), 1u);
}

// The headless platform with a renderer of the test's choosing and a count of the pictures decoded.
class CountingPlatform : public Platform, public ImageCodec {
public:
    // Both arguments are borrowed: the base platform and the renderer must live as long as this
    // object.
    CountingPlatform(Platform& base, Renderer* renderer) : base_(base), renderer_(renderer) {}
    // Returning itself routes picture requests through decode and measure below, which count first
    // and then forward to the base codec. Fonts and audio go straight to the base.
    ImageCodec* imageCodec() override { return this; }
    FontService* fontService() override { return base_.fontService(); }
    AudioBackend* audioBackend() override { return base_.audioBackend(); }
    Renderer* renderer() override { return renderer_; }
    bool pumpEvents() override { return true; }
    std::optional<Image> decode(std::string_view bytes) override {
        ++decoded;
        return base_.imageCodec()->decode(bytes);
    }
    std::optional<Size> measure(std::string_view bytes) override {
        ++measured;
        return base_.imageCodec()->measure(bytes);
    }
    // Lookups here are not counted. Without an entry the answer is nullopt, and the size has to
    // come from measuring the file.
    std::optional<Size> knownSize(const std::string& path) override {
        const auto it = known.find(path);
        if (it == known.end()) return std::nullopt;
        return it->second;
    }
    int decoded = 0;
    int measured = 0;
    std::map<std::string, Size> known;  // by full path

private:
    Platform& base_;
    Renderer* renderer_;
};

// The batch draws box.png whole: 40 x 20, red.
void ExpectTheRedBox(const RecordingRenderer::Batch& batch) {
    // The cast holds only for a batch recorded by RecordingRenderer, and the batch must have a
    // texture: a batch of lines has none.
    const auto* handle = static_cast<const Handle*>(batch.texture);
    EXPECT_EQ(handle->width, 40);
    EXPECT_EQ(handle->height, 20);
    EXPECT_EQ(handle->firstRed, 255);
}

// While it lives, the texture cache keeps pictures by their size alone; then it keeps their pixels again
// and `restored` is the current platform.
struct SizesOnly {
    // The cache is a singleton, so the mode set here would reach into later tests. Undoing it in
    // the destructor covers a failed ASSERT as well, which returns from the test early.
    explicit SizesOnly(Platform& restored) : restored(restored) {
        TextureCache::getInstance()->setPixelsKept(false);
    }
    ~SizesOnly() {
        TextureCache::getInstance()->setPixelsKept(true);
        Platform::setCurrent(&restored);
    }
    Platform& restored;
};

TEST_F(Rendering, APictureFromAFileLeavesItsPixelsToTheRendererAndIsReadAgainWhenAsked) {
    // Puts the platform back on every way out of the test, including the early return of a failed
    // ASSERT.
    struct Restore {
        Platform& platform;
        ~Restore() { Platform::setCurrent(&platform); }
    } restore{engine.platform()};
    CountingPlatform counting(engine.platform(), &renderer);
    Platform::setCurrent(&counting);
    Sprite* box = Sprite::create("box.png");  // 40 x 20, red
    scene->addChild(box);
    // In the default mode the picture is decoded when the sprite is created.
    EXPECT_EQ(counting.decoded, 1);
    EXPECT_TRUE(box->getTexture()->getImage().valid());  // not drawn yet: still held
    engine.step(1);
    ASSERT_EQ(renderer.texturesMade, 1);
    // The draw used the pixels already held, so the file was not decoded a second time.
    EXPECT_EQ(counting.decoded, 1);
    // Drawn: the renderer holds the pixels, and asking for them reads the file again.
    ASSERT_TRUE(box->getTexture()->getImage().valid());
    EXPECT_EQ(counting.decoded, 2);
    EXPECT_EQ(box->getTexture()->getImage().rgba[0], 255);

    // Another renderer gets the whole picture too.
    RecordingRenderer second;
    CountingPlatform other(engine.platform(), &second);
    Platform::setCurrent(&other);
    // The frame asks the current platform for its renderer, so this one goes to `second`. That
    // renderer has no handle for the texture yet, and the pixels have to be supplied once more.
    engine.step(1);
    ASSERT_EQ(second.texturesMade, 1);
    ExpectTheRedBox(second.batches.at(0));
}

TEST_F(Rendering, APictureKeptBySizeAloneIsReadFromItsFileWhenDrawn) {
    SizesOnly restore(engine.platform());
    CountingPlatform counting(engine.platform(), &renderer);
    Platform::setCurrent(&counting);
    Sprite* box = Sprite::create("box.png");  // 40 x 20, red
    scene->addChild(box);
    EXPECT_EQ(box->getContentSize(), Size(40, 20));
    // The content size came from measuring alone. The pixels are not decoded until the step below
    // draws the sprite.
    EXPECT_EQ(counting.measured, 1);
    EXPECT_EQ(counting.decoded, 0);
    EXPECT_EQ(Sprite::create("nothing-here.png"), nullptr);
    EXPECT_EQ(counting.measured, 1) << "a missing file is not measured";

    engine.step(1);
    ASSERT_EQ(renderer.texturesMade, 1);
    EXPECT_EQ(counting.decoded, 1);
    ExpectTheRedBox(renderer.batches.at(0));
}

TEST_F(Rendering, APictureWhoseSizeTheCodecKnowsIsNotReadWhileNothingDraws) {
    SizesOnly restore(engine.platform());
    CountingPlatform counting(engine.platform(), &renderer);
    Platform::setCurrent(&counting);
    // Not its real 40 x 20: the size can only have come from the codec.
    counting.known[FileUtils::getInstance()->fullPathForFilename("box.png")] = Size(7, 9);
    EXPECT_EQ(Sprite::create("box.png")->getContentSize(), Size(7, 9));
    // Both counters only go up, so a sum of zero means that neither method was called.
    EXPECT_EQ(counting.measured + counting.decoded, 0);

    // The cache has to be emptied first: the entry made above would otherwise be found again with
    // its 7 x 9 size. The codec still claims 7 x 9 afterwards, so the 40 x 20 below shows that its
    // claim is not used once pixels are kept.
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->setPixelsKept(true);
    EXPECT_EQ(Sprite::create("box.png")->getContentSize(), Size(40, 20)) << "a picture that is drawn is read";
    EXPECT_EQ(counting.decoded, 1);
}

TEST_F(Rendering, BarsShowTheirSpriteFromTheLeftAndLabelsDrawTheirBox) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("box.png"));
    bar->setAnchorPoint(Vec2(0, 0));
    // A quarter of the 40 wide picture is 10, at full height. The largest u must be 0.25 as well:
    // a bar that squeezed the whole picture into 10 would have the right bounds but reach u = 1.
    bar->setPercentage(25);
    scene->addChild(bar);
    LabelTTF* label = LabelTTF::create("글자", "", 30);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(300, 300);
    scene->addChild(label);
    engine.step(1);
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_EQ(boundsOf(renderer.batches[0]), Rect(0, 0, 10, 20));
    float maxU = 0;
    for (const Vertex& v : renderer.batches[0].vertices) maxU = std::max(maxU, v.texCoord.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f);
    EXPECT_EQ(boundsOf(renderer.batches[1]), Rect(Vec2(300, 300), label->getContentSize()));
    auto* handle = static_cast<const Handle*>(renderer.batches[1].texture);
    // A texture has whole pixels, so the label's fractional width is rounded up and not cut.
    EXPECT_EQ(handle->width, int(std::ceil(label->getContentSize().width)));
}

class ClippedLayer : public Layer {
public:
    // The scissor has to be on before the base visit and off after it, since that visit draws the
    // children. Left on, it would also clip whatever is drawn after this layer.
    void visit(Renderer* r) override {
        r->pushMatrix();
        r->enableScissor(Rect(10, 0, 100, 100));
        Layer::visit(r);
        r->disableScissor();
        r->popMatrix();
    }
};

TEST_F(Rendering, CustomVisitClipsAndDrawHooksChooseBlendAndColourMask) {
    auto* layer = new ClippedLayer();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    DrawNode* draw = DrawNode::create();
    std::vector<ColorVertex> fan{{{50, 50}, {255, 255, 255, 155}}};
    // The step is a 43rd of a turn, so point 43 completes the circle and point 44 falls on point 1
    // again, which closes the rim. With the centre that makes 45 vertices, and a fan of n vertices
    // has n - 2 triangles: 43.
    for (int j = 1; j <= 44; ++j) {
        const double a = j * 2 * 3.14159265358979 / 43;
        fan.push_back({{float(50 + 30 * std::cos(a)), float(50 + 30 * std::sin(a))}, {0, 0, 0, 0}});
    }
    draw->drawTriangleFan(fan);
    draw->drawLine({0, 0}, {10, 10}, {255, 0, 0, 255}, 3);
    // Blend and mask are set after the shapes were added and still show up in the fan's batch:
    // they belong to the node and are read when it is drawn.
    draw->setBlendFunc({BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
    draw->setColorMask(ColorMask::alphaOnly());
    layer->addChild(draw);
    engine.step(1);
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{"begin", "clear 255", "scissor 10,100", "no scissor", "end"}));
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_EQ(renderer.batches[0].vertices.size(), 43u * 3) << "a fan of 45 vertices is 43 triangles";
    EXPECT_EQ(renderer.batches[0].blend, (BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(renderer.batches[0].mask, ColorMask::alphaOnly());
    EXPECT_EQ(renderer.batches[0].vertices[0].color.a, 155);
    EXPECT_EQ(renderer.batches[1].vertices.size(), 2u);
}

TEST_F(Rendering, DrawingIntoARenderTextureUsesItsOwnCoordinates) {
    RenderTexture* rt = RenderTexture::create(1280, 720);
    ASSERT_NE(rt, nullptr);
    rt->getSprite()->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    rt->setPosition(640, 360);
    scene->addChild(rt);
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(1280, 720));
    Node* mover = Node::create();
    mover->setPosition(500, 500);
    scene->addChild(mover);
    // The probe's call comes before the scene is drawn in the same frame. That is why the fan is
    // batch 0 and the sprite showing the target is batch 1.
    scene->addChild(Probe::create([&] {
        renderer.pushMatrix();
        renderer.multiplyMatrix(
            AffineTransform::translation(7, 7));  // the caller's transform does not leak in
        rt->beginWithClear(0, 0, 0, 1);
        EXPECT_TRUE(rt->isDrawing());
        // The four corners of the texture. Had the translation by (7, 7) carried over, the bounds
        // checked below would start at (7, 7) and not at (0, 0).
        DrawNode::drawTriangleFanNow({{{0, 0}, {}}, {{1280, 0}, {}}, {{1280, 720}, {}}, {{0, 720}, {}}},
                                     BlendFunc::DISABLE);
        rt->end();
        renderer.popMatrix();
    }));
    engine.step(1);
    ASSERT_EQ(renderer.batches.size(), 2u);
    const auto& drawn = renderer.batches[0];
    ASSERT_NE(drawn.target, nullptr);
    EXPECT_TRUE(static_cast<const Handle*>(drawn.target)->renderTarget);
    EXPECT_EQ(boundsOf(drawn), Rect(0, 0, 1280, 720));
    EXPECT_EQ(drawn.blend, BlendFunc::DISABLE);
    EXPECT_EQ(renderer.batches[1].texture, drawn.target) << "the sprite shows the target";
    // Ending the render texture unbound its target again, so the sprite went to the screen.
    EXPECT_EQ(renderer.batches[1].target, nullptr);
    EXPECT_EQ(renderer.matrixDepth(), 1u);
}

TEST_F(Rendering, FramesCanBeLeftUndrawnAndTexturesFollowANewRendererAtTheSameAddress) {
    Sprite* sprite = Sprite::create("box.png");
    scene->addChild(sprite);
    Director::getInstance()->setDrawsFrames(false);
    engine.step(3);
    // Not even "begin" was recorded: an undrawn frame does not touch the renderer. An explicit
    // drawScene still draws once.
    EXPECT_TRUE(renderer.calls.empty());
    Director::getInstance()->drawScene();
    EXPECT_EQ(renderer.batches.size(), 1u);

    std::optional<RecordingRenderer> other;
    other.emplace();
    EXPECT_NE(sprite->getTexture()->getHandle(&*other), nullptr);
    // An address cannot tell a new renderer from a destroyed one whose storage it took over, so
    // the id is what has to differ.
    const uint64_t firstId = other->id();
    other.reset();
    other.emplace();  // most likely at the same address
    EXPECT_NE(other->id(), firstId);
    EXPECT_NE(sprite->getTexture()->getHandle(&*other), nullptr);
    EXPECT_EQ(other->texturesMade, 1) << "the old renderer's handle is not reused";
    // Two requests for one renderer give the same handle, and the count below stays at 1: the
    // upload happens once per renderer.
    EXPECT_EQ(sprite->getTexture()->getHandle(&*other), sprite->getTexture()->getHandle(&*other));
    EXPECT_EQ(other->texturesMade, 1);
}

TEST(RenderingHeadless, WithoutARendererDrawingCallsDoNothingButSizesAreReal) {
    HeadlessEngine engine(FixtureOptions());
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    RenderTexture* rt = RenderTexture::create(64, 32);
    scene->addChild(rt);
    // With no renderer the begin does not take effect, and the matching end, the clear and the fan
    // must all be harmless.
    rt->begin();
    EXPECT_FALSE(rt->isDrawing());
    rt->end();
    rt->clear(1, 1, 1, 1);
    DrawNode::drawTriangleFanNow({{{0, 0}, {}}, {{1, 0}, {}}, {{1, 1}, {}}}, BlendFunc::DISABLE);
    EXPECT_EQ(rt->getContentSize(), Size(64, 32));
    // A size of zero is refused with null even though nothing could be drawn anyway.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    LayerColor* shade = LayerColor::create({0, 0, 0, 128});
    // Created without a size, the layer takes the whole 1280 x 720 design area, and its opacity is
    // the alpha of the colour.
    EXPECT_EQ(shade->getContentSize(), Size(1280, 720));
    EXPECT_EQ(shade->getOpacity(), 128);
    engine.step(1);
}

}  // namespace
}  // namespace lf::test
