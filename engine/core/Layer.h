// Layers: nodes that can receive touches (every touch no menu swallows goes to every touch-enabled layer
// of the running scene) and the back key. LayerColor fills its rectangle with a colour.
#pragma once

#include <string>
#include <vector>

#include "Node.h"
#include "Renderer.h"
#include "Touch.h"

namespace lf {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    // Sets the content size to the window size.
    bool init() override;

    virtual void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setAccelerometerEnabled(bool enabled) { accelerometerEnabled_ = enabled; }
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

    // The set holds the one touch being dispatched.
    virtual void touchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void touchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void touchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void touchesCancelled(const std::vector<Touch*>& touches, Event* event);
    // Back key (Android back, Escape on the desktop), sent to keypad-enabled layers.
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // Any key, by its desktop name ("H", "F5", "Escape"), sent to keypad-enabled layers before the back
    // or menu key it may also be.
    virtual void keyPressed(const std::string& /*name*/) {}
    // Does nothing.
    virtual void didAccelerate(const Acceleration* acceleration);

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);  // window-sized
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void draw(Renderer* renderer) override;

private:
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace lf
