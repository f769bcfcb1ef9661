// Layers (touch and key receivers) and colour layers.
#include "Layer.h"

#include "Director.h"

namespace lf {

// Builds layers the size of the Director's window and draws the colour ones as a single quad. Each
// create path runs new, then an init call, then autorelease(), so a caller that wants to keep the
// layer must see that something retains it. The shorter LayerColor overloads only fill in defaults
// and end in the one taking a width and height. The fill colour is held in the node's own colour
// and opacity, so later changes to those show at the next draw().
Layer* Layer::create() {
    Layer* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::touchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::touchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::touchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::touchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::didAccelerate(const Acceleration*) {}

LayerColor* LayerColor::create() {
    return create(Color4B{0, 0, 0, 0});
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size& win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // This sets the window size, so it has to come before setContentSize() below; in the other
    // order the requested width and height would be overwritten.
    Layer::init();
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer) {
    const Size& s = getContentSize();
    const Color3B& c = getColor();
    const Color4B color{c.r, c.g, c.b, getOpacity()};
    const Vertex quad[4] = {{Vec2(0, 0), color, {}},
                            {Vec2(s.width, 0), color, {}},
                            {Vec2(s.width, s.height), color, {}},
                            {Vec2(0, s.height), color, {}}};
    renderer->drawQuad(nullptr, quad, blend_);
}

}  // namespace lf
